/*
 * Keeps the table of players and the current choice in Etat consistent. Entries 1 to NbPlayers
 * stay contiguous, and ChoisirPlayer copies the chosen entry's name and path beside its index, so
 * a change to the current entry must go through it again. Typed texts are trimmed, then compared
 * exactly with the stored ones.
 */
#include "settings/players.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/demarrage.h"
#include "platform/sqlite/comparaison.h"

namespace {

QFileInfo FichierPlayer(const Etat& etat, const QString& chemin) {
  return QFileInfo(QDir(etat.CheminAppli), chemin);
}

bool Configure(const Etat& etat, int k) { return k >= 1 && k <= etat.NbPlayers; }

}  // namespace

QString SansBlancs(const QString& texte) {
  qsizetype debut = 0, fin = texte.size();
  while (debut < fin && texte[debut] == QLatin1Char(' ')) ++debut;
  while (fin > debut && texte[fin - 1] == QLatin1Char(' ')) --fin;
  return texte.mid(debut, fin - debut);
}

bool FichierPlayerValide(const Etat& etat, const QString& chemin) {
  if (chemin.isEmpty()) return false;
  const QFileInfo fichier = FichierPlayer(etat, chemin);
  return fichier.isFile() && fichier.isReadable() && fichier.isExecutable();
}

bool PlayerUtilisable(const Etat& etat) {
  return Configure(etat, etat.PlayerCourant) && FichierPlayerValide(etat, etat.CheminPlayerCourant);
}

void ChoisirPlayer(Etat& etat, int k) {
  etat.PlayerCourant = static_cast<int16_t>(k);
  etat.NomPlayerCourant = etat.Players[k][0];
  etat.CheminPlayerCourant = etat.Players[k][1];
}

// With 3 players, 2 gives 3, and 3 gives 4, past the end, hence 0. PlayerPrecedent goes the other
// way, from 0 through 4 to 3.
void PlayerSuivant(Etat& etat) {
  if (etat.NbPlayers == 0) return;
  int i = etat.PlayerCourant + 1;
  if (i > etat.NbPlayers) i = 0;
  ChoisirPlayer(etat, i);
}

void PlayerPrecedent(Etat& etat) {
  if (etat.NbPlayers == 0) return;
  int i = etat.PlayerCourant;
  if (i == 0) i = etat.NbPlayers + 1;
  ChoisirPlayer(etat, i - 1);
}

QList<LignePlayer> LignesPlayers(const Etat& etat) {
  QList<LignePlayer> lignes;
  // Names as UTF-8 in table order. The sort moves lignes but not noms, so a name is found from its
  // row's Index, less 1.
  QList<QByteArray> noms;
  for (int i = 1; i <= etat.NbPlayers; ++i) {
    lignes.append({etat.Players[i][0], i});
    noms.append(etat.Players[i][0].toUtf8());
  }
  std::stable_sort(lignes.begin(), lignes.end(), [&](const LignePlayer& a, const LignePlayer& b) {
    const QByteArray& na = noms[a.Index - 1];
    const QByteArray& nb = noms[b.Index - 1];
    return ComparerSansCasse({na.constData(), size_t(na.size())}, {nb.constData(), size_t(nb.size())}) < 0;
  });
  return lignes;
}

bool AjoutPossible(const QString& nom, const QString& chemin) {
  return !SansBlancs(nom).isEmpty() && !SansBlancs(chemin).isEmpty();
}

ResultatAjout AjouterPlayer(Etat& etat, const QString& nomSaisi, const QString& cheminSaisi) {
  QString nom = SansBlancs(nomSaisi);
  if (!nom.isEmpty()) nom[0] = nom[0].toUpper();
  const QString saisi = SansBlancs(cheminSaisi);
  if (!FichierPlayerValide(etat, saisi)) return ResultatAjout::FichierIncorrect;
  // The path that was checked is the one stored and run, wherever the program runs from.
  const QString chemin = FichierPlayer(etat, saisi).absoluteFilePath();

  // The first entry with either the path or the name wins. With 1 = (A, /a) and 2 = (B, /b),
  // adding A with /b rewrites entry 1 as (A, /b) and leaves entry 2 alone.
  int k = 0;
  for (int i = 1; i <= etat.NbPlayers && k == 0; ++i)
    if (etat.Players[i][1] == chemin || etat.Players[i][0] == nom) k = i;
  const bool nouveau = k == 0;
  if (nouveau) {
    if (etat.NbPlayers >= Etat::MaxPlayers) return ResultatAjout::TropDePlayers;
    k = ++etat.NbPlayers;
  }
  etat.Players[k] = {nom, chemin};
  // An edit of the current entry must refresh the copied name and path; a player added to an empty
  // table becomes current.
  if (k == etat.PlayerCourant || (nouveau && etat.NbPlayers == 1)) ChoisirPlayer(etat, k);
  return ResultatAjout::Ajoute;
}

bool SupprimerPlayer(Etat& etat, const QString& nomSaisi, const QString& cheminSaisi) {
  const QString nom = SansBlancs(nomSaisi);
  const QString chemin = SansBlancs(cheminSaisi);
  int k = 0;
  for (int i = 1; i <= etat.NbPlayers && k == 0; ++i)
    if (etat.Players[i][1] == chemin && etat.Players[i][0] == nom) k = i;
  if (k == 0) return false;

  for (int i = k; i < etat.NbPlayers; ++i) etat.Players[i] = etat.Players[i + 1];
  etat.Players[etat.NbPlayers] = {};
  --etat.NbPlayers;
  // Removing 1 of 3 while 3 is current gives 2: the same player, moved down, so its copied name
  // and path still hold. Removing the current 2 of 3 picks the new last entry, also 2; removing
  // the sole player while it is current picks 0.
  if (k < etat.PlayerCourant) --etat.PlayerCourant;
  else if (k == etat.PlayerCourant) ChoisirPlayer(etat, etat.NbPlayers);
  return true;
}
