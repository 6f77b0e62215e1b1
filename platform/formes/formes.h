#pragma once
#include <QMargins>
#include <QSize>
#include <QString>
#include <functional>
#include <QtGlobal>
#include <QtCore/qnamespace.h>

class QApplication;
class QMessageBox;
class QWidget;

// A fixed dialog has a title bar and a close box, and no minimise or maximise box.
inline constexpr Qt::WindowFlags DialogueFixe =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// The same without its close box, so that it is left only through its buttons.
inline constexpr Qt::WindowFlags DialogueSansFermeture = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// Window sizes are kept in twips: 15 twips a pixel at 96 dots per inch.
inline constexpr int TwipsParPixel = 15;
// A length in twips, in whole pixels (the nearest).
inline int EnPixels(double twips) { return qRound(twips / TwipsParPixel); }

// The standard buttons and dialogs speak French ("Oui", "Non", "Réessayer", "Annuler").
void ChargerTraductionFrancaise(QApplication& application);

// The outer (frame included) size of a window's normal geometry, in twips, and the same the
// other way. The outer size given is kept while the window's frame is not known yet, and
// given back while the window keeps the inner size it got for it.
int LargeurExterieureTwips(const QWidget& fenetre);
int HauteurExterieureTwips(const QWidget& fenetre);
void DonnerTailleExterieure(QWidget& fenetre, int largeurTwips, int hauteurTwips);
// The inner size a window has, or gets back when it is restored, once framed.
QSize TailleInterieureNormale(const QWidget& fenetre);
// The smallest outer size of a window: its inner minimum follows once its frame is known.
void DonnerMinimumExterieur(QWidget& fenetre, int largeurTwips, int hauteurTwips);
// The frame around a window: the one it has now (CadreActuel), or else the last one its watch
// saw (null: none known).
QMargins CadreFenetre(const QWidget& fenetre);
// Runs `action` each time the window's frame is seen: once some time after each show, and
// whenever the frame changes.
void QuandEncadree(QWidget& fenetre, std::function<void()> action);
// A window given to DonnerTailleExterieure, DonnerMinimumExterieur or QuandEncadree is watched
// from then on: shown again after it was hidden, it stands where it stood.

// Makes a message box a fixed dialog wide enough to show its whole title.
void PreparerBoite(QMessageBox& boite);

// The French error box: title "Erreur !", exclamation icon, one OK button.
void MontrerErreur(QWidget* parent, const QString& texte);
