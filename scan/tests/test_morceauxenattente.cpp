#include <QTemporaryDir>
#include <QTest>

#include "core/catalogue.h"
#include "core/morceau.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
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
    QStringList attendus;
    {
      MorceauxEnAttente enAttente(*base, Cd, plafond);
      for (int n = 0; n < nombre; ++n) {
        const Entree e = Genere(n, longueurTitre);
        enAttente.Ajouter(e.Titre, e.Fichier, e.Taille, e.Type);
        attendus << Texte(NouveauMorceau(e.Titre, e.Fichier, e.Taille, Cd, e.Type));
      }
      QCOMPARE(enAttente.Deborde(), deborde);
      Transaction transaction(*base);
      enAttente.Inserer();
      transaction.Valider();
    }
    QCOMPARE(Stockes(), attendus);
    QVERIFY(!TableTemporaire());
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
