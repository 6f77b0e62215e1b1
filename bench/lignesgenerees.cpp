/*
 * Fills a catalogue with made-up rows for the benches. Each row takes its CD from its position and
 * its artist, words, type and size from a generator with a fixed seed. All the rows go through one
 * prepared adder inside one transaction, which is validated after the last of them.
 */
#include "bench/lignesgenerees.h"

#include <QRandomGenerator>
#include <QStringList>

#include "core/catalogue.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/transaction.h"

void AjouterLignesGenerees(BaseSqlite& base, qint64 lignes, int cds) {
  static const QStringList artistes = {"Miles Davis", "Édith Piaf", "The Clash", "Björk", "Nina Simone",
                                       "Daft Punk", "Léo Ferré", "Radiohead", "Ella Fitzgerald", "Sigur Rós"};
  static const QStringList mots = {"Nuit", "Blue", "Été", "Train", "Coeur", "Electric", "Silence", "Soleil",
                                   "Paris", "Dream", "Ocean", "Fever", "Lune", "Garden", "Fire", "Œil"};
  static const QStringList rocks = {"Rock", "rock", "ROCK", "Rocker"};
  static const QStringList types = {"MP3", "MP3", "MP3", "MP3", "MP3", "OGG", "FLAC", "WMA", "WAV", "MPC"};
  QRandomGenerator hasard(42);
  Transaction transaction(base);
  AjoutMorceaux ajout(base);
  for (qint64 i = 0; i < lignes; ++i) {
    // Cuts the rows into consecutive, nearly equal runs: with 1,000,000 rows and 3,000 CDs, row
    // 500,000 is on CD 1500 and the last on 2999. Zero rows never reach the division.
    const int cd = static_cast<int>(i * cds / lignes);
    const QString nomCd = QStringLiteral("%1 %2").arg(cd % 3 == 0 ? "compil" : cd % 3 == 1 ? "Album" : "CD").arg(cd, 4, 10, QChar('0'));
    QString titre = artistes[hasard.bounded(artistes.size())] + " - " + mots[hasard.bounded(mots.size())] + ' ' +
                    mots[hasard.bounded(mots.size())];
    if (hasard.bounded(8) == 0) titre += ' ' + rocks[hasard.bounded(rocks.size())];
    titre += QStringLiteral(" %1").arg(i);
    const QString type = types[hasard.bounded(types.size())];
    const QString fichier = QStringLiteral("[CD]\\Disque %1\\%2 piste.%3").arg(cd).arg(i % 40, 2, 10, QChar('0')).arg(type.toLower());
    ajout.Ajouter(NouveauMorceau(titre, fichier, 2'000'000 + hasard.bounded(8'000'000), nomCd, type));
  }
  transaction.Valider();
}
