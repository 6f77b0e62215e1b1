/*
 * Converts between the outer sizes in twips that callers use and the inner pixel sizes Qt works
 * with, and prepares message boxes. Requests for a size, a minimum or a frame callback go through
 * the window's SuiviFenetre; the reading functions only look for one, and without it work from the
 * frame or geometry at hand.
 */
#include "platform/formes/formes.h"

#include "core/utilisateur.h"
#include "platform/formes/boite.h"
#include "platform/formes/cadreactuel.h"
#include "platform/formes/suivifenetre.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

void ChargerTraductionFrancaise(QApplication& application) {
  // Owned by the application, so it lives as long as its texts are needed. If the load fails it is
  // not installed.
  auto* traduction = new QTranslator(&application);
  if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(traduction);
}

namespace {

QSize Epaisseur(QMargins cadre) { return {cadre.left() + cadre.right(), cadre.top() + cadre.bottom()}; }

QSize Exterieure(const QWidget& fenetre) {
  const QSize normale = fenetre.normalGeometry().size();
  // A watched window answers through its watch; otherwise the frame is added: 800 pixels with
  // sides of 4 make 808, or 12120 twips.
  if (const SuiviFenetre* suivi = SuiviFenetre::Trouver(fenetre)) return suivi->Taille.Exterieure(normale);
  return normale + Epaisseur(CadreActuel(fenetre));
}

}  // namespace

int LargeurExterieureTwips(const QWidget& fenetre) { return Exterieure(fenetre).width() * TwipsParPixel; }

int HauteurExterieureTwips(const QWidget& fenetre) { return Exterieure(fenetre).height() * TwipsParPixel; }

QSize TailleInterieureNormale(const QWidget& fenetre) {
  const QSize normale = fenetre.normalGeometry().size();
  const SuiviFenetre* suivi = SuiviFenetre::Trouver(fenetre);
  return suivi ? suivi->Taille.InterieureEncadree(normale, Epaisseur(CadreActuel(fenetre))) : normale;
}

void DonnerTailleExterieure(QWidget& fenetre, int largeurTwips, int hauteurTwips) {
  // Sizes read with LargeurExterieureTwips are multiples of 15, so the division is exact for them:
  // 12120 gives 808.
  SuiviFenetre::De(fenetre).DemanderTaille({largeurTwips / TwipsParPixel, hauteurTwips / TwipsParPixel});
}

void DonnerMinimumExterieur(QWidget& fenetre, int largeurTwips, int hauteurTwips) {
  // Rounded to the nearest pixel: 1000 twips make 67.
  SuiviFenetre::De(fenetre).DemanderMinimum({EnPixels(largeurTwips), EnPixels(hauteurTwips)});
}

QMargins CadreFenetre(const QWidget& fenetre) {
  const QMargins cadre = CadreActuel(fenetre);
  if (!cadre.isNull()) return cadre;
  const SuiviFenetre* suivi = SuiviFenetre::Trouver(fenetre);
  return suivi ? suivi->Cadre() : cadre;
}

void QuandEncadree(QWidget& fenetre, std::function<void()> action) {
  SuiviFenetre::De(fenetre).QuandCadreVu(std::move(action));
}

void PreparerBoite(QMessageBox& boite) {
  boite.setWindowFlags(DialogueFixe | Qt::MSWindowsFixedSizeDialogHint);
  // The title bar's font is larger than the box's, and its close box takes room beside the
  // title: a box only as wide as its text cuts its title.
  QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  police.setBold(true);
  constexpr int PlaceBoutonsTitre = 96;
  const int largeur = QFontMetrics(police).horizontalAdvance(boite.windowTitle()) + PlaceBoutonsTitre;
  // The spacer has no height of its own and spans every column of a new last row, so it sets a
  // least width. With another kind of layout the box keeps its own width.
  if (auto* grille = qobject_cast<QGridLayout*>(boite.layout()))
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grille->rowCount(), 0, 1,
                    grille->columnCount());
}

void MontrerErreur(QWidget* parent, const QString& texte) {
  MontrerBoite(parent, QMessageBox::Warning, TitreBoiteErreur, texte);
}
