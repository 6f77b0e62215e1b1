/*
 * Fills or rereads the track list from the window's choices, returning its counter text, and
 * maintains the search history.
 */
#include "mainwindow/actualiserliste.h"

#include "core/demarrage.h"
#include "core/modelemorceaux.h"

std::optional<QString> ActualiserListe(Etat& etat, const ChoixListe& choix, ModeleMorceaux& Data1) {
  // Cleared before the row test, so the list is disarmed even when nothing is returned.
  etat.ListeArmee = 0;
  if (choix.LigneCD == -1) return std::nullopt;
  Data1.Definir(*etat.BaseCatalogue, RequeteListeCatalogue(*etat.BaseCatalogue, choix, etat.Formats));
  return TexteCompteur(Data1.Nombre());
}

std::optional<QString> SuivreListe(Etat& etat, const ChoixListe& choix, ModeleMorceaux& Data1) {
  if (choix.LigneCD == -1) return std::nullopt;
  Data1.Relire(*etat.BaseCatalogue, RequeteListeCatalogue(*etat.BaseCatalogue, choix, etat.Formats));
  return TexteCompteur(Data1.Nombre());
}

QStringList MemoriserRecherche(const QString& texte, const QStringList& historique) {
  if (texte.trimmed().isEmpty()) return historique;
  QStringList nouvelle{texte};
  for (const QString& entree : historique)
    if (entree != texte) nouvelle << entree;
  // The new text stands first, so the cut drops the oldest entries.
  return nouvelle.mid(0, MaxRecherches);
}
