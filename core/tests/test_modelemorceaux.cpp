#include <QSignalSpy>
#include <QTest>

#include "core/catalogue.h"
#include "core/modelemorceaux.h"
#include "core/requeteliste.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/erreursqlite.h"
#include "platform/sqlite/requete.h"
#include "platform/sqlite/transaction.h"
#include "testsupport/dossierprogramme.h"

namespace {

TableFormats MP3EtOGG() {
  TableFormats formats;
  for (const char* extension : {"MP3", "OGG"}) {
    ++formats.DernierFormat;
    formats.ExtFormat[formats.DernierFormat] = QString::fromLatin1(extension);
    formats.SelFormat[formats.DernierFormat][0] = 1;
  }
  return formats;
}

// Rows of equal keys in every letter case, of each type, and rows whose keys are null:
// a slice border falls among each of them. Given the types of the catalogue, the format
// filter is left out and the rows without type come too.
void RemplirEgaux(BaseSqlite& base) {
  const char* const titres[] = {"Été", "ÉTÉ", "été", "Rock"};
  const char* const types[] = {"MP3", "OGG", "mp3"};
  const char* const fichiers[] = {"D:\\Été.mp3", "d:\\été.MP3", "D:\\b.ogg"};
  Transaction transaction(base);
  for (int i = 0; i < 36; ++i) {
    const QVariant rien;
    Requete(base, QStringLiteral("INSERT INTO Listdonnees (Nom, Fichier, Taille, Compilation, Type, NomCompil, FichierCompil) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {i % 7 == 5 ? rien : QString::fromUtf8(titres[i % 4]), i % 11 == 3 ? rien : QString::fromUtf8(fichiers[i % 3]),
             i % 5 == 4 ? rien : QVariant(100 + 100 * (i % 2)), i % 2 ? QStringLiteral("Alpha") : QStringLiteral("Beta"),
             i % 13 == 6 ? rien : QString::fromLatin1(types[i % 3]), QStringLiteral("n%1").arg(i), QStringLiteral("f%1").arg(i)});
  }
  transaction.Valider();
}

void AjouterTitres(BaseSqlite& base, const QString& modele, int premier, int nombre) {
  Transaction transaction(base);
  for (int i = premier; i < premier + nombre; ++i)
    Requete(base, QStringLiteral("INSERT INTO Listdonnees (Nom, Fichier, Taille, Compilation, Type) VALUES (?, ?, ?, 'Alpha', 'MP3')"),
            {modele.arg(i, 4, 10, QChar('0')), QStringLiteral("D:\\%1.mp3").arg(i), i});
  transaction.Valider();
}

QList<qint64> RowidsRequete(BaseSqlite& base, const RequeteListe& requete) {
  QList<qint64> rowids;
  for (Requete r(base, requete.Selection(QStringLiteral("rowid")), requete.Valeurs); !r.Fin(); r.Suivant()) rowids << r.Entier(0);
  return rowids;
}

QList<qint64> RowidsModele(const ModeleMorceaux& modele) {
  QList<qint64> rowids;
  for (int i = 0; i < modele.Nombre(); ++i) rowids << modele.Rowid(i).value_or(-1);
  return rowids;
}

RequeteListe ToutParTitre() {
  ChoixListe choix;
  choix.LigneCD = 0;
  return ConstruireRequeteListe(choix, MP3EtOGG(), QStringList{"MP3", "OGG"});
}

}  // namespace

// The track list's model walks its query in slices, each a statement of its own: the rows
// come in the query's order whatever the slice borders, and no read outlives its moment.
class TestModeleMorceaux : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  std::unique_ptr<BaseSqlite> base;

  // Another program writes a row, then asks the whole log back into the file at once: it
  // can only when no reader holds an older state of the catalogue.
  bool AutreProgrammeRangeLeJournal() {
    BaseSqlite autre(dossier->Fichier(NomFichierCatalogue));
    autre.ChoisirAttenteVerrou(0);
    Requete(autre, QStringLiteral("INSERT INTO Listdonnees (Nom, Type, Compilation) VALUES ('Zz', 'MP3', 'Autre')"));
    return Requete(autre, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).Entier(0) == 0;
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    base = std::make_unique<BaseSqlite>(dossier->Fichier(NomFichierCatalogue));
    PreparerCatalogue(*base, dossier->Fichier(NomFichierCatalogue));
  }
  void cleanup() { base.reset(); }

  void walkInSlicesKeepsTheQueryOrder_data() {
    QTest::addColumn<int>("ligneCD");
    QTest::addColumn<QString>("recherche");
    QTest::addColumn<int>("tri");
    QTest::addColumn<int>("lignesParTranche");
    for (int tri = 0; tri <= 3; ++tri)
      for (int lignes : {1, 2, 3, 0}) {
        const QByteArray nom = QByteArray("tri ") + QByteArray::number(tri) + ", " + QByteArray::number(lignes) + " a slice";
        QTest::newRow(nom + ", whole catalogue") << 0 << "" << tri << lignes;
        QTest::newRow(nom + ", one CD") << 1 << "" << tri << lignes;
        QTest::newRow(nom + ", search") << 0 << "é" << tri << lignes;
      }
  }
  void walkInSlicesKeepsTheQueryOrder() {
    QFETCH(int, ligneCD);
    QFETCH(QString, recherche);
    QFETCH(int, tri);
    QFETCH(int, lignesParTranche);
    RemplirEgaux(*base);
    ChoixListe choix;
    choix.LigneCD = ligneCD;
    choix.NomCD = QStringLiteral("alpha");
    choix.Recherche = recherche;
    choix.Tri = tri;
    choix.Chemin = true;
    const RequeteListe requete = ConstruireRequeteListe(choix, MP3EtOGG(), QStringList{"MP3", "OGG"});
    ModeleMorceaux modele;
    modele.ChoisirLignesParTranche(lignesParTranche);
    modele.Definir(*base, requete);
    modele.AttendreChargement();
    const QList<qint64> attendus = RowidsRequete(*base, requete);
    QVERIFY(attendus.size() >= 4);
    QCOMPARE(RowidsModele(modele), attendus);
    QStringList textes, fichiers;
    for (int i = 0; i < modele.Nombre(); ++i) textes << modele.Texte(i);
    for (Requete r(*base, requete.Selection(QStringLiteral("Fichier")), requete.Valeurs); !r.Fin(); r.Suivant()) fichiers << r.Texte(0);
    QCOMPARE(textes, fichiers);
  }

  // Between slices, after texts are shown and once the walk is over.
  void noReadOutlivesItsMoment() {
    AjouterTitres(*base, QStringLiteral("Titre %1"), 0, 300);
    ModeleMorceaux modele;
    modele.ChoisirLignesParTranche(50);
    modele.Definir(*base, ToutParTitre());
    QVERIFY(!modele.ChargementTermine());
    for (int i = 0; i < 50; ++i) QCOMPARE(modele.index(i).data().toString(), QString("Titre %1").arg(i, 4, 10, QChar('0')));
    QVERIFY(AutreProgrammeRangeLeJournal());
    QCoreApplication::processEvents();
    QVERIFY(!modele.ChargementTermine());
    QVERIFY(AutreProgrammeRangeLeJournal());
    modele.AttendreChargement();
    QCOMPARE(modele.Nombre(), 302);
    QVERIFY(modele.AJour());
    QVERIFY(!modele.index(301).data().toString().isEmpty());
    QVERIFY(AutreProgrammeRangeLeJournal());
    QVERIFY(!modele.AJour());
  }

  // Rows that another program adds before the place reached, and rows it deletes after it:
  // the walk begins again and ends on the catalogue as it is, once.
  void aChangeDuringTheWalkBeginsItAgain() {
    AjouterTitres(*base, QStringLiteral("Titre %1"), 0, 300);
    ModeleMorceaux modele;
    QSignalSpy fini(&modele, &ModeleMorceaux::ChargementFini);
    modele.ChoisirLignesParTranche(50);
    const RequeteListe requete = ToutParTitre();
    modele.Definir(*base, requete);
    QCoreApplication::processEvents();
    QVERIFY(!modele.ChargementTermine());
    {
      BaseSqlite autre(dossier->Fichier(NomFichierCatalogue));
      Requete(autre, QStringLiteral("DELETE FROM Listdonnees WHERE Nom >= 'Titre 0200'"));
      AjouterTitres(autre, QStringLiteral("Avant %1"), 0, 7);
    }
    modele.AttendreChargement();
    QCOMPARE(fini.count(), 1);
    QCOMPARE(modele.Nombre(), 207);
    QCOMPARE(RowidsModele(modele), RowidsRequete(*base, requete));
    QCOMPARE(modele.Texte(0), QString("Avant 0000"));
    QVERIFY(modele.AJour());
  }

  // Read again in place, the rows keep their tracks until the walk reaches them, and only
  // the rows whose track changed are shown again.
  void readingAgainKeepsEveryRowInItsPlace() {
    AjouterTitres(*base, QStringLiteral("Titre %1"), 0, 300);
    ModeleMorceaux modele;
    const RequeteListe requete = ToutParTitre();
    modele.Definir(*base, requete);
    modele.AttendreChargement();
    const QList<qint64> avant = RowidsModele(modele);
    {
      BaseSqlite autre(dossier->Fichier(NomFichierCatalogue));
      AjouterTitres(autre, QStringLiteral("Zz %1"), 0, 1);
    }
    QSignalSpy remises(&modele, &QAbstractItemModel::modelReset);
    QSignalSpy changees(&modele, &QAbstractItemModel::dataChanged);
    QSignalSpy relectures(&modele, &ModeleMorceaux::RelectureCommencee);
    modele.ChoisirLignesParTranche(50);
    modele.Relire(*base, requete);
    QCOMPARE(relectures.count(), 1);
    QCOMPARE(modele.Nombre(), 301);
    QVERIFY(!modele.ChargementTermine());
    for (int i = 50; i < 300; ++i) QCOMPARE(modele.Rowid(i), std::optional<qint64>(avant[i]));
    QCOMPARE(modele.Texte(299), QString("Titre 0299"));
    modele.AttendreChargement();
    QCOMPARE(remises.count(), 0);
    QCOMPARE(RowidsModele(modele), RowidsRequete(*base, requete));
    // Every row once as the reading begins (texts may change in place), then the new one.
    QCOMPARE(changees.first().at(0).toModelIndex().row(), 0);
    QCOMPARE(changees.first().at(1).toModelIndex().row(), 300);
    for (qsizetype i = 1; i < changees.size(); ++i) {
      QCOMPARE(changees[i].at(0).toModelIndex().row(), 300);
      QCOMPARE(changees[i].at(1).toModelIndex().row(), 300);
    }
  }

  void failingQueryLeavesTheList() {
    AjouterTitres(*base, QStringLiteral("Titre %1"), 0, 3);
    ModeleMorceaux modele;
    modele.Definir(*base, ToutParTitre());
    RequeteListe fautive = ToutParTitre();
    fautive.Conditions = fautive.ConditionsCompte = QStringLiteral("Inconnue = 1");
    QVERIFY_THROWS_EXCEPTION(ErreurSqlite, modele.Definir(*base, fautive));
    QCOMPARE(modele.Nombre(), 3);
    QCOMPARE(modele.Texte(2), QString("Titre 0002"));
    QCOMPARE(modele.RequeteCourante().Conditions, ToutParTitre().Conditions);
  }
};

QTEST_GUILESS_MAIN(TestModeleMorceaux)
#include "test_modelemorceaux.moc"
