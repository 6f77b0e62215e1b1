#pragma once
#include <QString>

class QApplication;
class QWidget;

// Window sizes are kept in twips: 15 twips a pixel at 96 dots per inch.
inline constexpr int TwipsParPixel = 15;

// The standard buttons and dialogs speak French ("Oui", "Non", "Réessayer", "Annuler").
void ChargerTraductionFrancaise(QApplication& application);

// The outer (frame included) size of a window, in twips, and the same the other way.
int LargeurExterieureTwips(const QWidget& fenetre);
int HauteurExterieureTwips(const QWidget& fenetre);
void DonnerTailleExterieure(QWidget& fenetre, int largeurTwips, int hauteurTwips);

// The French error box: title "Erreur !", exclamation icon, one OK button.
void MontrerErreur(QWidget* parent, const QString& texte);
