/*
 * Checks the total duration given by the tooltip of the track count. The catalogue is filled and
 * some durations stored before the program starts; the tests then change the list by clicks and
 * searches and wait for the tooltip, which is worked out after the list is shown. Tracks without a
 * stored duration are counted apart.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/selecteurformatsfenetre.h"
#include "mainwindow/frmmp3.h"
#include "platform/sqlite/basesqlite.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/programmefenetre.h"
#include "testsupport/proprietestest.h"

namespace {

// Tracks 03 and 05 get no duration in Demarrer, so each CD has one unknown track.
const QList<Morceau> Catalogue = Morceaux({{"Rock one", "[CD]\\01.mp3", 300, "Alpha", "MP3"},
                                           {"Rock two", "[CD]\\02.ogg", 300, "Alpha", "OGG"},
                                           {"Slow", "[CD]\\03.mp3", 300, "Alpha", "MP3"},
                                           {"Jazz", "C:\\Musique\\04.flac", 300, "Beta", "FLAC"},
                                           {"Rock three", "C:\\Musique\\05.mp3", 300, "Beta", "MP3"}});

constexpr int DelaiSuivi = 10000;  // ms: the window follows another program's change within it

}  // namespace

class TestFrmMP3Duree : public QObject {
  Q_OBJECT

  std::unique_ptr<DossierProgramme> dossier;
  // Members are destroyed in reverse order, so fenetre goes before etat, as in cleanup.
  std::unique_ptr<Etat> etat;
  std::unique_ptr<FrmMP3> fenetre;
  // Read when the object is built, before init moves the current folder.
  QString dossierInitial = QDir::currentPath();

  FrmMP3& Demarrer() {
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"), Catalogue);
    {
      // The inner scope destroys this connection before the program starts.
      BaseSqlite base(dossier->Fichier("Tunevault.mdb"));
      // The arguments are milliseconds, kbit/s, Hz and channels: 200000 is 3 min 20 s.
      PoserProprietes(base, "Alpha", "[CD]\\01.mp3", Proprietes(200000, 192, 44100, 2));
      PoserProprietes(base, "Alpha", "[CD]\\02.ogg", Proprietes(100000, 160, 44100, 2));
      PoserProprietes(base, "Beta", "C:\\Musique\\04.flac", Proprietes((3600 + 34 * 60) * 1000, 900, 96000, 2));
    }
    FrmMP3& f = DemarrerProgramme(etat, fenetre);
    // DernierFormat is the last index in use, hence <=. AfficherFormats then brings the boxes in
    // line with the table.
    for (int i = 0; i <= etat->Formats.DernierFormat; ++i) etat->Formats.SelFormat[i][0] = 1;
    f.Formats->AfficherFormats();
    return f;
  }
  void ChoisirCD(FrmMP3& f, const QString& nom) {
    const QList<QListWidgetItem*> lignes = f.List1->findItems(nom, Qt::MatchExactly);
    // An empty name stands for row 0, which shows the tracks of both CDs; another name must exist,
    // or first() below would have nothing to return.
    QVERIFY(!lignes.isEmpty() || nom.isEmpty());
    const QListWidgetItem* ligne = nom.isEmpty() ? f.List1->item(0) : lignes.first();
    QTest::mouseClick(f.List1->viewport(), Qt::LeftButton, {}, f.List1->visualItemRect(ligne).center());
  }
  void Chercher(FrmMP3& f, const QString& texte) {
    f.ComboRech->setEditText(texte);
    QTest::mouseClick(f.Command1, Qt::LeftButton);
  }

 private slots:
  void init() {
    dossier = std::make_unique<DossierProgramme>();
    QDir::setCurrent(dossier->Chemin());
  }
  void cleanup() {
    // The window goes before the state, and the current folder is left before dossier is released.
    fenetre.reset();
    etat.reset();
    QDir::setCurrent(dossierInitial);
    dossier.reset();
  }

  // The count's tooltip follows the list through a CD choice, a search, the format filter and
  // an empty list.
  void tooltipGivesTheTotalOfTheListShown() {
    FrmMP3& f = Demarrer();
    QCOMPARE(f.Label1->toolTip(), QString());
    ChoisirCD(f, {});
    QCOMPARE(f.Label1->text(), QString(" 5 morceaux."));
    // 200 + 100 + 5640 s = 5940 s, or 99 minutes. From one hour on, the seconds are not shown.
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 1 h 39 min (durée inconnue pour 2 morceaux)"));
    ChoisirCD(f, "Alpha");
    // Compared without waiting: the old total must be gone as soon as the click returns.
    QCOMPARE(f.Label1->toolTip(), QString("Durée totale : calcul en cours…"));
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 5 min 00 s (durée inconnue pour 1 morceau)"));
    ChoisirCD(f, "Beta");
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 1 h 34 min (durée inconnue pour 1 morceau)"));
    ChoisirCD(f, {});
    Chercher(f, "two");
    QCOMPARE(f.Label1->text(), QString(" 1 morceau."));
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 1 min 40 s"));
    Chercher(f, "rock");
    // Same text as for Alpha: 200 + 100 s, with "Rock three" unknown. The search for "two" came
    // between, so a stale tooltip cannot pass.
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 5 min 00 s (durée inconnue pour 1 morceau)"));
    // Without the MP3 box: the OGG and the FLAC tracks.
    QCheckBox* mp3 = nullptr;
    // The boxes show part of the formats, so the view moves one format at a time until MP3
    // appears. The bound ends the loop if it is not there.
    for (int pas = 0; !mp3 && pas <= etat->Formats.DernierFormat; ++pas) {
      for (QCheckBox* boite : f.Formats->CheckFormat)
        if (boite->text() == "MP3" && boite->isVisible()) mp3 = boite;
      if (!mp3) f.Formats->CommandExtPlus->click();
    }
    QVERIFY(mp3);
    QTest::mouseClick(mp3, Qt::LeftButton);
    // The list follows the boxes on its refresh.
    Chercher(f, "");
    QCOMPARE(f.Label1->text(), QString(" 2 morceaux."));
    // 100 + 5640 s = 95 min 40 s, rounded to 96 minutes.
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 1 h 36 min"));
    Chercher(f, "absent");
    QCOMPARE(f.Label1->text(), QString(AucunMorceau));
    QCOMPARE(f.Label1->toolTip(), QString());
    // Leaves time for a late total of the previous list, which must not show up on the empty one.
    QTest::qWait(200);
    QCOMPARE(f.Label1->toolTip(), QString());
  }

  // Another program's change, followed by the list, is followed by the total too.
  void tooltipFollowsARefresh() {
    FrmMP3& f = Demarrer();
    QTest::mouseClick(f.CheckAutoRefresh, Qt::LeftButton);
    ChoisirCD(f, "Alpha");
    QTRY_COMPARE(f.Label1->toolTip(), QString("Durée totale : 5 min 00 s (durée inconnue pour 1 morceau)"));
    // This adds to the catalogue in place: Alpha goes from 3 tracks to 4.
    RemplirCatalogue(dossier->Fichier("Tunevault.mdb"),
                     Morceaux({{"Rock four", "[CD]\\06.mp3", 300, "Alpha", "MP3"}}));
    {
      BaseSqlite autre(dossier->Fichier("Tunevault.mdb"));
      PoserProprietes(autre, "Alpha", "[CD]\\06.mp3", Proprietes(60000, 128, 44100, 2));
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.Label1->text(), QString(" 4 morceaux."), DelaiSuivi);
    // The row may be seen before its duration is stored, hence the second wait. 200 + 100 + 60 s
    // makes 6 minutes.
    QTRY_COMPARE_WITH_TIMEOUT(f.Label1->toolTip(), QString("Durée totale : 6 min 00 s (durée inconnue pour 1 morceau)"),
                              DelaiSuivi);
  }
};

QTEST_MAIN(TestFrmMP3Duree)
#include "test_frmmp3duree.moc"
