#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "tags/proprietes.h"
#include "scan/morceauxenattente.h"

namespace {

const QString Cd = QStringLiteral("Mon CD é");

struct Entree {
  QString Titre, Fichier;
  qint64 Taille;
  QString Type;
};

// Row n of every kind the cataloguing meets: plain and accented texts, a title too long for
// its field, one whose " [CD]" form must be cut, a path at the limit, a lone surrogate,
// several types one after the other.
Entree Genere(int n, int longueurTitre) {
  const QString numero = QString::number(n);
  QString titre;
  switch (n % 5) {
    case 0: titre = "Artiste - Titre " + numero; break;
    case 1: titre = "Édith Piaf - Déjà vu " + numero + " 🎵"; break;
    case 2: titre = QString(300, QChar(u'é')) + numero; break;
    case 3: titre = QString(250, 'x') + numero; break;
    default: titre = "Seul " + QString(QChar(0xD800)) + numero; break;
  }
  if (longueurTitre > 0) titre = titre.left(20) + QString(longueurTitre, 'a') + numero;
  const QString fichier = n % 7 == 0 ? "C:\\" + QString(250 - numero.size(), 'p') + numero
                                     : "C:\\Album " + QString::number(n / 10) + "\\" + numero + ".mp3";
  static const QStringList types = {"MP3", "MP3", "OGG", "FLAC"};
  return {titre, fichier, 1000 + n, types[n % types.size()]};
}

// Row n's modification time and sound properties, some of them unknown.
qint64 ModificationDe(int n) { return n % 4 == 3 ? -1 : 1700000000000000000 + qint64(n) * 1000000007; }
ProprietesAudio ProprietesDe(int n) {
  ProprietesAudio p;
  if (n % 3 != 2) p.DureeMs = 180000 + n;
  if (n % 5 != 4) p.DebitKbits = 128 + n % 200;
  if (n % 6 != 5) p.FrequenceHz = n % 2 ? 44100 : 48000;
  if (n % 7 != 6) p.Canaux = 1 + n % 2;
  return p;
}
QString Valeur(qint64 v) { return v < 0 ? "NULL" : QString::number(v); }
// The side row Ajouter's values must give, "NULL" for an unknown value.
QString TexteProprietes(const Entree& e, int n) {
  const ProprietesAudio p = ProprietesDe(n);
  return QString::fromUtf8(QStringList{Cd, e.Fichier, QString::number(e.Taille), Valeur(ModificationDe(n)),
                                       Valeur(p.DureeMs.value_or(-1)), Valeur(p.DebitKbits.value_or(-1)),
                                       Valeur(p.FrequenceHz.value_or(-1)), Valeur(p.Canaux.value_or(-1))}
                               .join(" | ")
                               .toUtf8());
}

// The row as the engine gives it back: UTF-8 as toUtf8 writes it (a lone surrogate is "?").
QString Texte(const Morceau& m) {
  const QString texte =
      QStringList{m.Nom, m.Fichier, QString::number(m.Taille), m.Compilation, m.Type, m.NomCompil, m.FichierCompil}.join(" | ");
  return QString::fromUtf8(texte.toUtf8());
}

}  // namespace

// The rows waiting to replace a CD reach the catalogue as NouveauMorceau makes them, in the
// order they came, from memory and from the temporary table alike.
class TestMorceauxEnAttente : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;
  std::unique_ptr<BaseSqlite> base;

  QStringList Stockes() {
    QStringList lignes;
    for (Requete r(*base, QStringLiteral("SELECT Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil "
                                         "FROM Listdonnees ORDER BY rowid"));
         !r.Fin(); r.Suivant())
      lignes << QStringList{r.Texte(0), r.Texte(1), QString::number(r.Entier(2)), r.Texte(3), r.Texte(4), r.Texte(5), r.Texte(6)}
                    .join(" | ");
    return lignes;
  }
  // Each row's side row in the rows' order, "sans" where it has none.
  QStringList ProprietesStockees() {
    QStringList lignes;
    for (Requete r(*base, QStringLiteral("SELECT p.Compilation, p.Fichier, p.Taille, p.Modification, p.Duree, p.Debit,"
                                         " p.Frequence, p.Canaux FROM Listdonnees l LEFT JOIN ProprietesAudio p"
                                         " ON p.Compilation = l.Compilation AND p.Fichier = l.Fichier ORDER BY l.rowid"));
         !r.Fin(); r.Suivant()) {
      if (r.Champ(0).isNull()) {
        lignes << "sans";
        continue;
      }
      QStringList champs{r.Texte(0), r.Texte(1)};
      for (int c = 2; c < 8; ++c) champs << (r.Champ(c).isNull() ? QString("NULL") : QString::number(r.Entier(c)));
      lignes << champs.join(" | ");
    }
    return lignes;
  }
  bool TableTemporaire() {
    return Requete(*base, QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE name = 'MorceauxLus'")).Entier(0) > 0;
  }

 private slots:
  void init() {
    const QString chemin = dossier.filePath("Tunevault.mdb");
    QFile::remove(chemin);
    base = std::make_unique<BaseSqlite>(chemin);
    PreparerCatalogue(*base, chemin);
  }
  void cleanup() { base.reset(); }

  void storesWhatNouveauMorceauMakes_data() {
    QTest::addColumn<int>("nombre");
    QTest::addColumn<int>("longueurTitre");
    QTest::addColumn<qint64>("plafond");
    QTest::addColumn<bool>("deborde");
    QTest::newRow("a few rows") << 12 << 0 << qint64(MorceauxEnAttente::PlafondParDefaut) << false;
    // About 500 bytes a row: more than one block of the arena, all in memory.
    QTest::newRow("several blocks") << 6000 << 200 << qint64(MorceauxEnAttente::PlafondParDefaut) << false;
    QTest::newRow("overflowing every few rows") << 3000 << 0 << qint64(10000) << true;
    QTest::newRow("overflowing every row") << 300 << 0 << qint64(1) << true;
  }
  void storesWhatNouveauMorceauMakes() {
    QFETCH(int, nombre);
    QFETCH(int, longueurTitre);
    QFETCH(qint64, plafond);
    QFETCH(bool, deborde);
    QStringList attendus, proprietes;
    {
      MorceauxEnAttente enAttente(*base, Cd, plafond);
      for (int n = 0; n < nombre; ++n) {
        const Entree e = Genere(n, longueurTitre);
        enAttente.Ajouter(e.Titre, e.Fichier, e.Taille, e.Type, ModificationDe(n), ProprietesDe(n));
        attendus << Texte(NouveauMorceau(e.Titre, e.Fichier, e.Taille, Cd, e.Type));
        proprietes << TexteProprietes(e, n);
      }
      QCOMPARE(enAttente.Deborde(), deborde);
      Transaction transaction(*base);
      enAttente.Inserer();
      transaction.Valider();
    }
    QCOMPARE(Stockes(), attendus);
    QCOMPARE(ProprietesStockees(), proprietes);
    QCOMPARE(Requete(*base, "SELECT count(*) FROM ProprietesAudio").Entier(0), qint64(nombre));
    QVERIFY(!TableTemporaire());
  }

  // A catalogue without the side table (opened by an older program's rules) still takes the rows.
  void rowsWithoutTheSideTable() {
    base->Executer("DROP TABLE ProprietesAudio");
    {
      MorceauxEnAttente enAttente(*base, Cd, 1);
      enAttente.Ajouter("Titre", "C:\\a.mp3", 10, "MP3", 5, ProprietesDe(1));
      Transaction transaction(*base);
      enAttente.Inserer();
      transaction.Valider();
    }
    QCOMPARE(Stockes().size(), 1);
  }

  // A reading started again forgets what the first gave; a write rolled back can be made
  // again from the same rows.
  void forgetsAndWritesAgain() {
    MorceauxEnAttente enAttente(*base, Cd, 2000);
    for (int n = 0; n < 100; ++n) enAttente.Ajouter("Ancien " + QString::number(n), "C:\\a.mp3", n, "MP3");
    QVERIFY(enAttente.Deborde());
    enAttente.Vider();
    QVERIFY(!TableTemporaire());
    QStringList attendus;
    for (int n = 0; n < 50; ++n) {
      const Entree e = Genere(n, 0);
      enAttente.Ajouter(e.Titre, e.Fichier, e.Taille, e.Type);
      attendus << Texte(NouveauMorceau(e.Titre, e.Fichier, e.Taille, Cd, e.Type));
    }
    {
      Transaction annulee(*base);
      enAttente.Inserer();
    }
    QCOMPARE(Stockes(), QStringList());
    Transaction transaction(*base);
    enAttente.Inserer();
    transaction.Valider();
    QCOMPARE(Stockes(), attendus);
  }
};

QTEST_GUILESS_MAIN(TestMorceauxEnAttente)
#include "test_morceauxenattente.moc"
