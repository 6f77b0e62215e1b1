#include "platform/formes/formes.h"

#include "core/utilisateur.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

void ChargerTraductionFrancaise(QApplication& application) {
  auto* traduction = new QTranslator(&application);
  if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(traduction);
}

namespace {
// The frame is known only once the window is shown; before that it counts as none.
QSize Cadre(const QWidget& fenetre) { return fenetre.frameGeometry().size() - fenetre.geometry().size(); }
}  // namespace

int LargeurExterieureTwips(const QWidget& fenetre) {
  return (fenetre.normalGeometry().width() + Cadre(fenetre).width()) * TwipsParPixel;
}

int HauteurExterieureTwips(const QWidget& fenetre) {
  return (fenetre.normalGeometry().height() + Cadre(fenetre).height()) * TwipsParPixel;
}

void DonnerTailleExterieure(QWidget& fenetre, int largeurTwips, int hauteurTwips) {
  const QSize cadre = Cadre(fenetre);
  fenetre.resize(largeurTwips / TwipsParPixel - cadre.width(), hauteurTwips / TwipsParPixel - cadre.height());
}

void MontrerErreur(QWidget* parent, const QString& texte) {
  QMessageBox boite(QMessageBox::Warning, TitreBoiteErreur, texte, QMessageBox::Ok, parent);
  boite.exec();
}
