/*
 * Puts a long operation's questions to the user through message boxes or windows handed in as
 * callbacks, and shows its progress in a label and a bar. Progression and Attendre both pass
 * through Afficher, which sets the pointer, paints, then runs the pending events; a press on the
 * wait button arrives there and is left in attenteAbandonnee for Attendre to read. The widgets are
 * held by QPointer, so one that has been deleted reads as null and is skipped. Terminer puts the
 * button and the pointers back at the end.
 */
#include "platform/formes/utilisateurfenetre.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/formes/boite.h"

bool UtilisateurFenetre::Question(const QString& texte, const QString& titre, SorteQuestion sorte) {
  // Both warnings get the warning icon, but only Avertissement has Yes as its default button; the
  // graver one and a plain confirmation default to No.
  const bool avertissement = sorte == SorteQuestion::Avertissement;
  const bool exclamation = avertissement || sorte == SorteQuestion::AvertissementGrave;
  const int reponse = MontrerBoite(proprietaire, exclamation ? QMessageBox::Warning : QMessageBox::Question, titre,
                                   texte, QMessageBox::Yes | QMessageBox::No,
                                   avertissement ? QMessageBox::Yes : QMessageBox::No);
  return reponse == QMessageBox::Yes;
}

bool UtilisateurFenetre::ErreurReessayer(const QString& texte, const QString& titre) {
  return MontrerBoite(proprietaire, QMessageBox::Warning, titre, texte, QMessageBox::Retry | QMessageBox::Cancel,
                      QMessageBox::Retry) == QMessageBox::Retry;
}

void UtilisateurFenetre::Information(const QString& texte, const QString& titre) {
  MontrerBoite(proprietaire, QMessageBox::Information, titre, texte);
}

Utilisateur::ReponseNomLong UtilisateurFenetre::ChoisirNomLong(const QString& cheminLong, const QString& prefixe,
                                                               const QString& propose) {
  if (!fenetreNomLong) return {};
  // The walk is over once names are decided; the window shows the normal pointer.
  Occuper(false);
  return fenetreNomLong(cheminLong, prefixe, propose);
}

Utilisateur::ReponseNomExistant UtilisateurFenetre::NomExistant(const QString& ancien, const QString& propose) {
  if (!fenetreNomExistant) return Utilisateur::NomExistant(ancien, propose);
  Occuper(false);
  return fenetreNomExistant(ancien, propose);
}

void UtilisateurFenetre::Progression(const QString& texte, int pourcentage) {
  // Plain progress means no wait is going on, so its button goes away.
  MontrerBoutonAttente(false);
  Afficher(texte, pourcentage);
}

void UtilisateurFenetre::Afficher(const QString& texte, int pourcentage) {
  // A negative percentage stands for a walk of unknown length: -1 gives the busy pointer and hides
  // the bar, 40 gives the normal pointer and a bar at 40.
  Occuper(pourcentage < 0);
  if (texteProgression) {
    texteProgression->setText(texte);
    texteProgression->show();
  }
  if (barreProgression) {
    if (pourcentage >= 0) barreProgression->setValue(pourcentage);
    barreProgression->setVisible(pourcentage >= 0);
  }
  // Painted now, whatever the events below do.
  if (texteProgression) texteProgression->repaint();
  if (barreProgression && pourcentage >= 0) barreProgression->repaint();
  // Slots run inside this call, so attenteAbandonnee may have changed by the time it returns.
  QCoreApplication::processEvents();
}

bool UtilisateurFenetre::Attendre(const QString& texte, qint64 attenteMs) {
  // With no button to give the wait up, the base class decides; attenteMs counts only there.
  if (!boutonAttente) return Utilisateur::Attendre(texte, attenteMs);
  MontrerBoutonAttente(true);
  Afficher(texte, -1);
  // One call shows the text and runs the events once; true means the user has not given up.
  if (!attenteAbandonnee) return true;
  MontrerBoutonAttente(false);
  // Cleared once reported, or the next wait would end at its first call.
  attenteAbandonnee = false;
  return false;
}

void UtilisateurFenetre::ChoisirBoutonAttente(QAbstractButton* bouton) {
  // Done while boutonAttente is still the old button, which would otherwise stay on show. The old
  // connection goes too, so that a press on that button no longer counts.
  MontrerBoutonAttente(false);
  QObject::disconnect(abandonAttente);
  attenteAbandonnee = false;
  boutonAttente = bouton;
  if (bouton) abandonAttente = QObject::connect(bouton, &QAbstractButton::clicked, [this] { attenteAbandonnee = true; });
}

void UtilisateurFenetre::MontrerBoutonAttente(bool montre) {
  // Acts only on a change: a button already shown has isHidden() false, which differs from
  // `montre` true, and returns. isHidden() is the button's own state, whereas isVisible() would
  // also depend on its window being shown.
  if (!boutonAttente || boutonAttente->isHidden() != montre) return;
  boutonAttente->setVisible(montre);
  boutonAttente->setEnabled(montre);
}

void UtilisateurFenetre::ChoisirProprietaire(QWidget* fenetre) { proprietaire = fenetre; }

void UtilisateurFenetre::ChoisirProgression(QLabel* texte, QProgressBar* barre) {
  texteProgression = texte;
  barreProgression = barre;
}

void UtilisateurFenetre::ChoisirFenetresOccupees(const QList<QWidget*>& fenetres) {
  // The old windows get their pointer back before the list forgets them.
  Occuper(false);
  fenetresOccupees.clear();
  for (QWidget* fenetre : fenetres) fenetresOccupees << fenetre;
}

void UtilisateurFenetre::ChoisirFenetreNomLong(FenetreNomLong fenetre) { fenetreNomLong = std::move(fenetre); }

void UtilisateurFenetre::ChoisirFenetreNomExistant(FenetreNomExistant fenetre) {
  fenetreNomExistant = std::move(fenetre);
}

bool UtilisateurFenetre::CorrigerPlayer() { return fenetrePlayers && fenetrePlayers(); }

void UtilisateurFenetre::ChoisirFenetrePlayers(std::function<bool()> fenetre) { fenetrePlayers = std::move(fenetre); }

void UtilisateurFenetre::Terminer() {
  MontrerBoutonAttente(false);
  Occuper(false);
}

void UtilisateurFenetre::Occuper(bool oui) {
  // `occupe` changes with the pointers, so repeated progress calls in the same state leave the
  // cursors alone.
  if (oui == occupe) return;
  occupe = oui;
  for (const QPointer<QWidget>& fenetre : fenetresOccupees) {
    if (!fenetre) continue;
    if (oui) fenetre->setCursor(Qt::WaitCursor);
    else fenetre->unsetCursor();
  }
}
