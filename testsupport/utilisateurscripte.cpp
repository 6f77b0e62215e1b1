/*
 * Answers the program's requests to its user from what the test prepared, without opening a
 * window. Questions, error boxes and name choices are recorded, then take the first answer left in
 * their own queue; waits and the player correction call a function the test has set. A request
 * with nothing prepared for it ends the test through qFatal, so an unplanned one cannot pass
 * unnoticed.
 */
#include "testsupport/utilisateurscripte.h"

#include <QTest>

bool UtilisateurScripte::Question(const QString& texte, const QString& titre, SorteQuestion sorte) {
  Demandes << titre + QStringLiteral(" | ") + texte;
  SortesQuestions << sorte;
  if (Questions.isEmpty()) qFatal("unexpected question: %s", qPrintable(texte));
  return Questions.takeFirst();
}

bool UtilisateurScripte::ErreurReessayer(const QString& texte, const QString& titre) {
  Demandes << titre + QStringLiteral(" | ") + texte;
  if (Erreurs.isEmpty()) qFatal("unexpected error box: %s", qPrintable(texte));
  return Erreurs.takeFirst();
}

void UtilisateurScripte::Information(const QString& texte, const QString& titre) {
  Informations << titre + QStringLiteral(" | ") + texte;
}

Utilisateur::ReponseNomLong UtilisateurScripte::ChoisirNomLong(const QString& cheminLong, const QString& prefixe,
                                                                const QString& propose) {
  NomsLongsVus << cheminLong;
  if (NomsLongs.isEmpty()) qFatal("unexpected long name: %s", qPrintable(cheminLong));
  ReponseNomLong reponse = NomsLongs.takeFirst();
  // A null name accepts the proposed one, but only with the Memoriser choice; other choices are
  // returned as scripted.
  if (reponse.Choix == ChoixNomLong::Memoriser && reponse.Nom.isNull()) reponse.Nom = propose;
  Q_UNUSED(prefixe);
  return reponse;
}

void UtilisateurScripte::Progression(const QString& texte, int pourcentage) {
  // A text repeated in a row is kept once, but every percentage is kept: A 10, A 20, B 30 leave
  // two texts and three percentages.
  if (Progressions.isEmpty() || Progressions.last() != texte) Progressions << texte;
  Pourcentages << pourcentage;
  if (SurProgression) SurProgression(texte, pourcentage);
}

bool UtilisateurScripte::Attendre(const QString& texte, qint64 attenteMs) {
  // A wait is also recorded as progress, with -1 as its percentage, and SurProgression runs before
  // Attente gives the answer.
  Progression(texte, -1);
  ++Attentes;
  if (!Attente) qFatal("unexpected wait: %s", qPrintable(texte));
  return Attente(attenteMs);
}

bool UtilisateurScripte::CorrigerPlayer() {
  ++CorrectionsPlayer;
  if (!CorrectionPlayer) qFatal("unexpected players window");
  return CorrectionPlayer();
}

Utilisateur::ReponseNomExistant UtilisateurScripte::NomExistant(const QString& ancien, const QString& propose) {
  NomsExistantsVus << ancien + QStringLiteral(" -> ") + propose;
  if (NomsExistants.isEmpty()) qFatal("unexpected name clash: %s", qPrintable(ancien));
  ReponseNomExistant reponse = NomsExistants.takeFirst();
  // Here a null name takes the proposed one whatever the rest of the answer holds.
  if (reponse.Nom.isNull()) reponse.Nom = propose;
  return reponse;
}
