/*
 * Shows the drives as rows of text and finds a row again by its first two characters, the letter
 * and colon that TexteLecteur puts there, so the two must change together.
 */
#include "scan/lecteurslist.h"

QString TexteLecteur(const Lecteur& lecteur) {
  QString texte = QString(lecteur.Lettre.toLower()) + QLatin1Char(':');
  if (lecteur.Type != LecteurCdrom && !lecteur.NomVolume.isEmpty())
    texte += QStringLiteral(" [") + lecteur.NomVolume + QLatin1Char(']');
  return texte;
}

ListeLecteurs::ListeLecteurs(QWidget* parent) : QComboBox(parent) {}

void ListeLecteurs::Remplir(ServiceLecteurs& service) {
  clear();
  for (const Lecteur& lecteur : service.Lecteurs()) addItem(TexteLecteur(lecteur));
  if (count() > 0) setCurrentIndex(0);
}

bool ListeLecteurs::ChoisirLecteur(const QString& texte) {
  // "D: [OLD]" becomes "D:" and matches "d: [NEW]": labels are ignored.
  const QString debut = texte.left(2);
  for (int i = 0; i < count(); ++i) {
    if (itemText(i).left(2).compare(debut, Qt::CaseInsensitive) != 0) continue;
    setCurrentIndex(i);
    return true;
  }
  return false;
}

QString ListeLecteurs::LecteurChoisi() const { return currentIndex() < 0 ? QString() : currentText().toUpper(); }
