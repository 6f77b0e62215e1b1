/*
 * Checks the geometry of the main window without opening one. Each layout test takes the design
 * places, changes a few widths where needed, runs CalculerDisposition and compares the resulting
 * rectangles with sums worked out by hand. Ecarts and EcartsEgaux turn a row of items into its
 * gaps and check that they are even. The last tests cover the caption breaking and the splitter,
 * which are called directly.
 */
#include <QTest>

#include "mainwindow/disposition.h"

namespace {

QString Boite(int i) { return QString("CheckFormat(%1)").arg(i); }

// The gaps between the shown items of a row, and from the window edges.
QList<int> Ecarts(const Places& p, const QStringList& noms, int largeur) {
  // Uses left plus width because QRect::right() is one pixel less than that. A row of n items
  // gives n + 1 gaps, both window edges included; a negative last gap means that the row runs past
  // the window.
  QList<int> ecarts{p[noms.first()].left()};
  for (int i = 1; i < noms.size(); ++i) ecarts << p[noms[i]].left() - (p[noms[i - 1]].left() + p[noms[i - 1]].width());
  ecarts << largeur - (p[noms.last()].left() + p[noms.last()].width());
  return ecarts;
}

// One pixel of difference is allowed for positions rounded to whole pixels. A failed check leaves
// this helper only: the test is marked as failed but the caller goes on.
void EcartsEgaux(const QList<int>& ecarts) {
  for (int ecart : ecarts) QVERIFY2(std::abs(ecart - ecarts.first()) <= 1, qPrintable(QString::number(ecart)));
}

}  // namespace

class TestDisposition : public QObject {
  Q_OBJECT
 private slots:
  void designSize() {
    // The last argument is the index of the last format, so 26 stands for 27 formats.
    const Disposition d = CalculerDisposition({642, 434}, 7380, PlacesDeConception(), 26);
    const Places& p = d.Nouvelles;
    QVERIFY(d.IconesSeules);
    // The three rectangles touch: 129 + 152 = 281 starts the splitter, 281 + 16 = 297 starts the
    // track list, and 297 + 329 = 626 leaves 16 pixels to the right edge of 642.
    QCOMPARE(p["List1"], QRect(129, 32, 152, 304));
    QCOMPARE(p["DBList2"], QRect(297, 32, 329, 304));
    QCOMPARE(p["LabelReglage"], QRect(281, 32, 16, 304));
    QCOMPARE(p["Label4"].left(), 129);
    QCOMPARE(p["Label4"].width(), 152);
    QCOMPARE(p["Label5"].left(), 297);
    // The button column spans the CD list.
    QCOMPARE(p["Command1"].topLeft(), QPoint(16, 32));
    QVERIFY(std::abs(p["Comaide"].bottom() - p["List1"].bottom()) <= 1);
    // bottom() is one pixel above the real lower edge, so each of these differences is one too
    // large; they are only compared with one another, which cancels it.
    EcartsEgaux({p["ComNouveau"].top() - p["Command1"].bottom(), p["comcopier"].top() - p["ComNouveau"].bottom(),
                 p["comsave"].top() - p["comcopier"].bottom(), p["Comaide"].top() - p["comsave"].bottom()});
    // Rows below the lists.
    const int bas = 32 + 304;
    // With the lists ending at 336, the rows start at 350, 376 and 408; the labels and the image
    // of the middle row sit 3 and 1 pixels lower than its other items.
    for (const char* nom : {"Check1", "Check3", "Option1", "Option2", "Option3", "Label1"}) QCOMPARE(p[nom].top(), bas + 14);
    for (const char* nom : {"ComboRech", "CommandLecteurMoins", "CommandLecteurPlus"}) QCOMPARE(p[nom].top(), bas + 40);
    for (const char* nom : {"Label2", "Label3", "LabelLecteur"}) QCOMPARE(p[nom].top(), bas + 43);
    QCOMPARE(p["Image1"].top(), bas + 41);
    QCOMPARE(p[Boite(0)].top(), bas + 72);
    EcartsEgaux(Ecarts(p, {"Check1", "Check3", "Option1", "Option2", "Option3", "Label1"}, 642));
    // The lower row is laid out from the middle, 642 / 2 = 321: the search side runs right from
    // there, the drive side runs left.
    QCOMPARE(p["Label3"].left(), 321);
    QCOMPARE(p["ComboRech"].left(), 321 + 56 + 10);
    QCOMPARE(p["ComboRech"].right(), p["DBList2"].right());
    // Going left from the middle: the plus arrow starts at 258, the minus arrow ends where it
    // starts, and the label ends 10 pixels before the minus arrow.
    QCOMPARE(p["CommandLecteurPlus"].left(), 321 - 33 - 30);
    QCOMPARE(p["CommandLecteurMoins"].right() + 1, p["CommandLecteurPlus"].left());
    QCOMPARE(p["LabelLecteur"].right() + 1 + 10, p["CommandLecteurMoins"].left());
    QCOMPARE(p["Label2"].left(), 16 + 16 + 6);
  }

  void pictureButtonsAtTheThreshold_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<bool>("icones");
    QTest::addColumn<int>("haut");
    QTest::addColumn<int>("large");
    // The limit itself still gives pictures. The pixel size is the same in both rows, so only the
    // twips argument can make the difference.
    QTest::newRow("8000") << 8000 << true << 45 << 45;
    QTest::newRow("8001") << 8001 << false << 60 << 75;
  }
  void pictureButtonsAtTheThreshold() {
    QFETCH(int, twips);
    QFETCH(bool, icones);
    QFETCH(int, haut);
    QFETCH(int, large);
    const Disposition d = CalculerDisposition({642, 480}, twips, PlacesDeConception(), 26);
    QCOMPARE(d.IconesSeules, icones);
    // The two groups of buttons have the same height with pictures alone and differ once the texts
    // are shown: 60 against 75.
    for (const char* nom : {"Command1", "ComNouveau", "Comaide"}) QCOMPARE(d.Nouvelles[nom].height(), haut);
    for (const char* nom : {"comcopier", "comsave"}) QCOMPARE(d.Nouvelles[nom].height(), large);
  }

  void formatRow_data() {
    QTest::addColumn<int>("formats");
    QTest::addColumn<bool>("fleches");
    QTest::addColumn<int>("derniereBoite");
    QTest::newRow("4") << 4 << false << 3;
    QTest::newRow("10") << 10 << false << 9;
    // Ten formats fill the ten boxes without arrows; the eleventh brings the arrows in, and the
    // last box stays number 9 however many more there are.
    QTest::newRow("11") << 11 << true << 9;
    QTest::newRow("27") << 27 << true << 9;
  }
  void formatRow() {
    QFETCH(int, formats);
    QFETCH(bool, fleches);
    QFETCH(int, derniereBoite);
    const int largeur = 700;
    const Disposition d = CalculerDisposition({largeur, 434}, 7380, PlacesDeConception(), formats - 1);
    QCOMPARE(d.Fleches, fleches);
    QCOMPARE(d.DerniereBoite, derniereBoite);
    QStringList rangee;
    // The arrows count as items of the row: with them there are 12 items and 13 gaps, while four
    // boxes alone give 5 gaps.
    if (fleches) rangee << "CommandExtMoins";
    for (int i = 0; i <= derniereBoite; ++i) rangee << Boite(i);
    if (fleches) rangee << "CommandExtPlus";
    const QList<int> ecarts = Ecarts(d.Nouvelles, rangee, largeur);
    QCOMPARE(ecarts.size(), rangee.size() + 1);
    EcartsEgaux(ecarts);
    // Four boxes of 49 leave 700 - 196 = 504 pixels for five gaps, 100.8 each, so the first one
    // has to round up to 101.
    if (formats == 4) QVERIFY(ecarts.first() > 100);  // four boxes spread over the whole width
  }

  void listWidthsKeepTheirMinimums() {
    // A wide CD list: the track list holds at 120 and the CD list gives way, 16 pixels apart.
    Places large = PlacesDeConception();
    // Once the track list has its 120 pixels, it starts at 642 - 16 - 120 = 506. The CD list runs
    // from 129 to 490, 361 pixels wide instead of 400.
    large["List1"].setWidth(400);
    large["DBList2"].setWidth(120);
    Disposition d = CalculerDisposition({642, 434}, 7380, large, 26);
    QCOMPARE(d.Nouvelles["DBList2"].width(), 120);
    QCOMPARE(d.Nouvelles["DBList2"].left(), 642 - 16 - 120);
    QCOMPARE(d.Nouvelles["List1"].width(), 642 - 16 - 120 - (48 + 97));
    QCOMPARE(d.Nouvelles["DBList2"].left() - d.Nouvelles["List1"].right() - 1, 16);
    // The proportional rule never makes the CD list narrower than 80.
    Places etroite = PlacesDeConception();
    // Shared out as 20 to 700, the CD list would get far less than 80. It is held at 80, from 129
    // to 209, and the track list takes 401, from 225 to 626.
    etroite["List1"].setWidth(20);
    etroite["DBList2"].setWidth(700);
    d = CalculerDisposition({642, 434}, 7380, etroite, 26);
    QCOMPARE(d.Nouvelles["List1"].width(), 80);
    QCOMPARE(d.Nouvelles["DBList2"].width(), 642 - (80 + 64 + 97));
  }

  // Equal gaps while they are not below the smallest; else the smallest gaps, and the
  // overflow is told so that the texts can shrink.
  void firstRowShrinksItsGapsFirst_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<int>("depassement");
    const int rangee = 127 + 134 + 80 + 96 + 82 + 94;  // 613, the stand-in font's widths
    QTest::newRow("wide") << 700 << 0;
    // Six items have seven gaps, the two at the window edges included.
    QTest::newRow("smallest gaps exactly") << rangee + 7 * EcartMinPremiereRangee << 0;
    QTest::newRow("one pixel short") << rangee + 7 * EcartMinPremiereRangee - 1 << 1;
    // The overflow is what the row needs beyond the window, here 17 pixels of texts plus the seven
    // smallest gaps.
    QTest::newRow("smallest window") << 596 << rangee + 7 * EcartMinPremiereRangee - 596;
  }
  void firstRowShrinksItsGapsFirst() {
    QFETCH(int, largeur);
    QFETCH(int, depassement);
    const QStringList noms = {"Check1", "Check3", "Option1", "Option2", "Option3", "Label1"};
    const QList<int> largeurs = {127, 134, 80, 96, 82, 94};
    Places p = PlacesDeConception();
    for (int i = 0; i < noms.size(); ++i) p[noms[i]].setWidth(largeurs[i]);
    const Disposition d = CalculerDisposition({largeur, 434}, 7380, p, 26);
    QCOMPARE(d.DepassementPremiereRangee, depassement);
    const QList<int> ecarts = Ecarts(d.Nouvelles, noms, largeur);
    if (depassement == 0) {
      EcartsEgaux(ecarts);
      QVERIFY(ecarts.first() >= EcartMinPremiereRangee);
    } else {
      // The first six gaps stay at the smallest and the last one absorbs the whole overflow. In
      // the 596 case it is negative: Label1 runs past the edge.
      QCOMPARE(ecarts.mid(0, 6), QList<int>(6, EcartMinPremiereRangee));
      QCOMPARE(ecarts.last(), EcartMinPremiereRangee - depassement);
    }
  }

  // The boxes get the widths their captions want, never below the design's 49, while the
  // row keeps gaps of EcartMinFormats; else the widest give way down to a common width.
  void formatBoxesTakeTheWidthsTheirCaptionsWant_data() {
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QList<int>>("voulues");
    QTest::addColumn<QList<int>>("attendues");
    const QList<int> courantes{49, 49, 49, 49, 53, 49, 49, 51, 49, 52};  // 669 to MOD in the stand-in font
    QTest::newRow("design widths") << 642 << QList<int>(10, 49) << QList<int>(10, 49);
    QTest::newRow("short captions keep 49") << 642 << QList<int>(10, 30) << QList<int>(10, 49);
    // These widths add up to 499. Of 600 pixels, 66 go to the arrows and 26 to the smallest gaps,
    // which leaves 508: nothing has to give way.
    QTest::newRow("wider captions, smallest window") << 600 << courantes << courantes;
    QList<int> large = courantes, cedee = courantes;
    large[2] = 66;
    // The nine other boxes take 450 of the 508 pixels available, so the wide one drops from 66 to
    // 58 and they keep their widths.
    cedee[2] = 58;  // what the others leave of 600 - 13 * 2 - 2 * 33
    QTest::newRow("one too wide gives way") << 600 << large << cedee;
    // Ten times 66 does not go into 508; the common width is 508 / 10 cut to 50, and the 8 pixels
    // left over go to the gaps.
    QTest::newRow("all too wide share the row") << 600 << QList<int>(10, 66) << QList<int>(10, 50);
    QTest::newRow("wide window holds them all") << 900 << QList<int>(10, 66) << QList<int>(10, 66);
  }
  void formatBoxesTakeTheWidthsTheirCaptionsWant() {
    QFETCH(int, largeur);
    QFETCH(QList<int>, voulues);
    QFETCH(QList<int>, attendues);
    Places p = PlacesDeConception();
    QStringList rangee{"CommandExtMoins"};
    for (int i = 0; i < 10; ++i) {
      p[Boite(i)].setWidth(voulues[i]);
      rangee << Boite(i);
    }
    rangee << "CommandExtPlus";
    const Disposition d = CalculerDisposition({largeur, 434}, 7380, p, 26);
    QList<int> largeurs;
    for (int i = 0; i < 10; ++i) largeurs << d.Nouvelles[Boite(i)].width();
    QCOMPARE(largeurs, attendues);
    const QList<int> ecarts = Ecarts(d.Nouvelles, rangee, largeur);
    EcartsEgaux(ecarts);
    for (int ecart : ecarts) QVERIFY(ecart >= EcartMinFormats);
  }

  // LabelLecteur, as wide as its text, ends 10 pixels before the arrows; a wider text is cut
  // EcartMinLabelLecteur short of Label2.
  void labelLecteurKeepsShortOfLabel2_data() {
    QTest::addColumn<int>("texte");
    QTest::addColumn<int>("largeur");
    // At 600: the arrows from 300 - 33 - 30 - 33 = 204, the label up to 194; Label2 ends at 63.
    QTest::newRow("short") << 30 << 30;
    // Label2 starts at 38 and is 25 wide, hence its end at 63. From there to 194 are 131 pixels,
    // of which 121 can hold text; the rest is the gap kept between the two labels.
    QTest::newRow("room exactly") << 121 << 121;
    QTest::newRow("one pixel more") << 122 << 121;
    QTest::newRow("long") << 500 << 121;
  }
  void labelLecteurKeepsShortOfLabel2() {
    QFETCH(int, texte);
    QFETCH(int, largeur);
    Places p = PlacesDeConception();
    p["Label2"].setWidth(25);
    p["LabelLecteur"].setWidth(texte);
    const Places n = CalculerDisposition({600, 434}, 7380, p, 26).Nouvelles;
    QCOMPARE(n["LabelLecteur"].width(), largeur);
    QCOMPARE(n["LabelLecteur"].right() + 1 + 10, n["CommandLecteurMoins"].left());
    QCOMPARE(n["CommandLecteurMoins"].left(), 204);
    QVERIFY(n["LabelLecteur"].left() >= n["Label2"].right() + 1 + EcartMinLabelLecteur);
    // Computing the label's place again from the finished places must change nothing, even when
    // its text has been cut.
    QCOMPARE(PlaceLabelLecteur(n), n["LabelLecteur"]);
  }

  // Six pixels a character: lines of at most largeur / 6 characters.
  void captionBreaksAtTheBestBlank_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("largeur");
    QTest::addColumn<QString>("legende");
    // Ten characters make exactly 60 pixels: a caption as wide as the room is left whole.
    QTest::newRow("fits") << "Nouveau CD" << 60 << "Nouveau CD";
    // Lines hold 15 characters here. Breaking one blank earlier would leave 17 on the second line;
    // this break gives 14 and 14.
    QTest::newRow("balanced") << "Copier vers le presse-papiers" << 90 << "Copier vers le\npresse-papiers";
    // Lines hold 17 characters, just what "Enregistrer liste" takes. Breaking at the first blank
    // would leave 18 on the second line.
    QTest::newRow("longer first line") << "Enregistrer liste des morceaux" << 102 << "Enregistrer liste\ndes morceaux";
    // Without a blank to break at, the caption comes back whole although its 60 pixels exceed the
    // 30 allowed.
    QTest::newRow("no blank") << "Actualiser" << 30 << "Actualiser";
  }
  void captionBreaksAtTheBestBlank() {
    QFETCH(QString, tag);
    QFETCH(int, largeur);
    QFETCH(QString, legende);
    QCOMPARE(CouperLegende(tag, largeur, [](const QString& t) { return 6 * static_cast<int>(t.size()); }), legende);
  }

  void splitterRefusesTooNarrowLists_data() {
    // A positive d moves the splitter left: the CD list goes from 100 to 100 - d and the track
    // list from 150 to 150 + d. So -31 leaves the track list 119, and 21 leaves the CD list 79.
    QTest::addColumn<int>("d");
    QTest::addColumn<bool>("accepte");
    QTest::newRow("track list 119") << -31 << false;
    QTest::newRow("track list 120") << -30 << true;
    QTest::newRow("CD list 79") << 21 << false;
    QTest::newRow("CD list 80") << 20 << true;
  }
  void splitterRefusesTooNarrowLists() {
    QFETCH(int, d);
    QFETCH(bool, accepte);
    Places p = PlacesDeConception();
    p["List1"] = {129, 32, 100, 300};
    p["LabelReglage"] = {229, 32, 16, 300};
    p["DBList2"] = {245, 32, 150, 300};
    const Places avant = p;
    QCOMPARE(DeplacerReglage(p, d), accepte);
    // A refused move must leave the places untouched, not moved part of the way.
    if (!accepte) {
      QCOMPARE(p, avant);
      return;
    }
    QCOMPARE(p["List1"].width(), 100 - d);
    QCOMPARE(p["DBList2"].width(), 150 + d);
    QCOMPARE(p["DBList2"].right(), avant["DBList2"].right());
    QCOMPARE(p["LabelReglage"].left(), 229 - d);
    // The two labels above the lists follow them, in width or in position.
    QCOMPARE(p["Label4"].width(), p["List1"].width());
    QCOMPARE(p["Label5"].left(), p["DBList2"].left());
  }
};

QTEST_GUILESS_MAIN(TestDisposition)
#include "test_disposition.moc"
