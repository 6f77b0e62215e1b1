// Renaming and deleting a CD of 20,000 tracks (or as many as the first argument says) among a
// million rows: tunevault-cli renommer and supprimer, process start included, beside the same
// UPDATE or DELETE in one transaction through the sqlite3 C API on the file. The big CD's rows
// have their side rows, as a cataloguing writes them. Each run has a fresh copy, read once
// beforehand so the page cache holds it. Run in a directory holding generer_catalogue's
// Tunevault.mdb; BENCH_CLI names another build's tunevault-cli to time instead.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

#include "core/catalogue.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/comparaison.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"

namespace {

int nombreGrand = 20000;
constexpr int Essais = 5;
const QString Grand = QStringLiteral("Grand CD");
const QString Dossier = QStringLiteral("cdmanage");

QTextStream sortie(stdout);

// The generated catalogue with the big CD added, made once for each size.
QString Maitre() {
  const QString maitre = Dossier + QStringLiteral("/maitre-%1.mdb").arg(nombreGrand);
  if (QFile::exists(maitre)) return maitre;
  QDir().mkpath(Dossier);
  if (!QFile::copy(QStringLiteral("Tunevault.mdb"), maitre)) qFatal("no Tunevault.mdb here: run generer_catalogue");
  BaseSqlite base(maitre);
  // A catalogue generated under an older order of texts is sorted anew once, here, not in
  // every timed run.
  PreparerCatalogue(base, maitre);
  Transaction transaction(base);
  AjoutMorceaux ajout(base);
  for (int i = 0; i < nombreGrand; ++i)
    ajout.Ajouter(NouveauMorceau(QStringLiteral("Artiste %1 - Titre %2").arg(i % 97).arg(i),
                                 QStringLiteral("[CD]\\Dossier %1\\Piste %2.mp3").arg(i / 100).arg(i), 4'000'000 + i,
                                 Grand, QStringLiteral("MP3")));
  Requete(base,
          QStringLiteral("INSERT OR IGNORE INTO ProprietesAudio (Compilation, Fichier, Taille, Modification, Duree, Debit,"
                         " Frequence, Canaux) SELECT Compilation, Fichier, Taille, 1700000000000000000 + rowid, 240000, 192,"
                         " 44100, 2 FROM Listdonnees WHERE Compilation = ? ORDER BY Fichier COLLATE BINARY"),
          {Grand});
  transaction.Valider();
  return maitre;
}

// A fresh copy in its own directory, read once so it is in the page cache.
QString Copie(const QString& maitre) {
  const QString essai = Dossier + QStringLiteral("/essai");
  QDir(essai).removeRecursively();
  QDir().mkpath(essai);
  const QString fichier = essai + QStringLiteral("/Tunevault.mdb");
  if (!QFile::copy(maitre, fichier)) qFatal("copy failed");
  QFile lu(fichier);
  lu.open(QIODevice::ReadOnly);
  while (!lu.read(1 << 20).isEmpty()) {
  }
  return essai;
}

qint64 Commande(const QString& essai, const QStringList& arguments, const QByteArray& attendu) {
  QProcess processus;
  processus.setWorkingDirectory(essai);
  QElapsedTimer chrono;
  chrono.start();
  processus.start(qEnvironmentVariable("BENCH_CLI", QStringLiteral(CHEMIN_CLI)), arguments);
  processus.waitForFinished(-1);
  const qint64 ms = chrono.elapsed();
  const QByteArray ecrit = processus.readAllStandardOutput();
  if (processus.exitCode() != 0 || ecrit != attendu)
    qFatal("tunevault-cli %s gave %s", qPrintable(arguments.join(' ')), ecrit.constData());
  return ms;
}

// The same change through the C API alone: open, one transaction, one bound statement.
qint64 Brut(const QString& essai, const char* sql, const QList<QByteArray>& valeurs) {
  QElapsedTimer chrono;
  chrono.start();
  sqlite3* connexion = nullptr;
  sqlite3_open_v2(QFile::encodeName(essai + QStringLiteral("/Tunevault.mdb")).constData(), &connexion,
                  SQLITE_OPEN_READWRITE, nullptr);
  // The file's indexes are sorted by our collation: no connection can write them without it.
  EnregistrerComparaisons(connexion);
  sqlite3_exec(connexion, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* instruction = nullptr;
  sqlite3_prepare_v2(connexion, sql, -1, &instruction, nullptr);
  for (int i = 0; i < valeurs.size(); ++i)
    sqlite3_bind_text(instruction, i + 1, valeurs[i].constData(), int(valeurs[i].size()), SQLITE_TRANSIENT);
  if (sqlite3_step(instruction) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(connexion));
  sqlite3_finalize(instruction);
  if (sqlite3_exec(connexion, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) qFatal("%s", sqlite3_errmsg(connexion));
  sqlite3_close_v2(connexion);
  return chrono.elapsed();
}

qint64 Meilleur(const QString& maitre, const std::function<qint64(const QString&)>& mesure) {
  qint64 meilleur = -1;
  for (int i = 0; i < Essais; ++i) {
    const qint64 ms = mesure(Copie(maitre));
    if (meilleur < 0 || ms < meilleur) meilleur = ms;
  }
  return meilleur;
}

void Comparer(const QString& nom, qint64 commande, qint64 brut) {
  sortie << "  " << nom << " : tunevault-cli " << commande << " ms, sqlite3 " << brut << " ms, rapport "
         << QString::number(double(commande) / std::max<qint64>(brut, 1), 'f', 2) << " (plafond 2)\n";
  sortie.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc > 1) nombreGrand = QByteArray(argv[1]).toInt();
  const QString maitre = Maitre();
  const QByteArray nombre = QByteArray::number(nombreGrand) + '\n';
  QByteArray total;
  {
    BaseSqlite base(maitre);
    total = QByteArray::number(Requete(base, QStringLiteral("SELECT COUNT(*) FROM Listdonnees")).Entier(0)) + '\n';
  }
  sortie << "  best of " << Essais << ", a fresh copy per run, " << nombreGrand << " rows of the CD\n";

  Comparer("renommer",
           Meilleur(maitre, [&](const QString& e) { return Commande(e, {"renommer", Grand, "Grand CD 2"}, nombre); }),
           Meilleur(maitre, [&](const QString& e) {
             return Brut(e,
                         "UPDATE Listdonnees SET NomCompil = Nom || ' [' || ?1 || ']', "
                         "FichierCompil = Fichier || ' [' || ?1 || ']', Compilation = ?1 WHERE Compilation = ?2",
                         {"Grand CD 2", Grand.toUtf8()});
           }));
  Comparer("supprimer",
           Meilleur(maitre, [&](const QString& e) { return Commande(e, {"supprimer", Grand}, nombre); }),
           Meilleur(maitre, [&](const QString& e) {
             return Brut(e, "DELETE FROM Listdonnees WHERE Compilation = ?1", {Grand.toUtf8()});
           }));
  Comparer("supprimer --tous",
           Meilleur(maitre, [&](const QString& e) { return Commande(e, {"supprimer", "--tous"}, total); }),
           Meilleur(maitre, [&](const QString& e) { return Brut(e, "DELETE FROM Listdonnees", {}); }));
  QDir(Dossier + QStringLiteral("/essai")).removeRecursively();
  return 0;
}
