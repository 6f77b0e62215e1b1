/*
 * Builds a titled group box whose layout starts with a wrapped label.
 */
#include "platform/formes/cadretexte.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/formes/nommer.h"
#include "platform/formes/textefixe.h"

CadreTexte CadreAvecTexte(QWidget* parent, const char* nomCadre, const char* titre, const char* nomTexte,
                          const char* texte, int largeur) {
  auto* cadre = Nommer(new QGroupBox(QString::fromUtf8(titre), parent), nomCadre);
  QLabel* label = TexteFixe(cadre, nomTexte, texte, largeur);
  auto* pile = new QVBoxLayout(cadre);
  // Added first, so that what the caller adds to the pile later goes below it.
  pile->addWidget(label);
  return {cadre, label, pile};
}
