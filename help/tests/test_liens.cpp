/*
 * Checks which shortcut files yield an address and that opening the site or writing a mail asks
 * the system for exactly the expected one. Each data row writes its bytes to the same file in a
 * temporary directory, reads them back through LireRaccourciInternet, then goes through
 * OuvrirSite. The requests are compared through systeme.ouvertes, which is shared by the tests and
 * so is emptied before each of them.
 */
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "help/liens.h"
#include "testsupport/systeme.h"

namespace {

// Schemes that the shortcut reader refuses are listed beside http and https; mailto is also needed
// by the mail test.
const QStringList Schemas = {"http", "https", "file", "mailto", "javascript", "ftp"};

// The file is closed on return, so the reader called next sees the whole content. A short write
// counts as a failure, since a cut file would test another case.
void Ecrire(const QString& chemin, const QByteArray& contenu) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(contenu) != contenu.size()) qFatal("cannot write");
}

}  // namespace

class TestLiens : public QObject {
  Q_OBJECT

  Systeme systeme;
  QTemporaryDir dossier;

  // The final slash is needed: OuvrirSite appends the shortcut's name directly to this path.
  QString Programme() const { return dossier.path() + "/"; }

 private slots:
  void initTestCase() {
    systeme.Remplacer(Schemas);
  }
  void cleanupTestCase() {
    systeme.Rendre();
  }
  // Qt Test runs this before every data row too, so a row sees only its own requests.
  void init() { systeme.ouvertes.clear(); }

  void raccourci_data() {
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QString>("attendue");  // empty: nothing to open
    const QString site = "https://www.pelicorn.example/tunevault/";
    QTest::newRow("https, CR LF") << QByteArray("[InternetShortcut]\r\nURL=https://www.pelicorn.example/tunevault/\r\n")
                                  << site;
    QTest::newRow("http, LF") << QByteArray("[InternetShortcut]\nURL=http://pelicorn.example/a?b=c\n")
                              << "http://pelicorn.example/a?b=c";
    // The expected address is in lower case because QUrl normalises the scheme and the host.
    QTest::newRow("case of the section and key")
        << QByteArray("[internetshortcut]\nurl=HTTPS://Pelicorn.example/\n") << "https://pelicorn.example/";
    QTest::newRow("blanks around") << QByteArray("  [InternetShortcut]  \n\t URL= https://pelicorn.example/ \n")
                                   << "https://pelicorn.example/";
    QTest::newRow("byte-order mark") << QByteArray(
                                            "\xEF\xBB\xBF[InternetShortcut]\r\nURL=https://pelicorn.example/\r\n")
                                     << "https://pelicorn.example/";
    // BASEURL= must not pass for URL=, and the file address in the last section must not replace
    // the one already found.
    QTest::newRow("other sections and keys")
        << QByteArray(
               "[DEFAULT]\r\nBASEURL=file:///etc/\r\n[InternetShortcut]\r\nIconIndex=0\r\nURL=https://pelicorn.example/"
               "\r\n"
               "[Autre]\r\nURL=file:///etc/passwd\r\n")
        << "https://pelicorn.example/";
    QTest::newRow("key in another section only") << QByteArray("[Autre]\nURL=https://pelicorn.example/\n") << "";
    QTest::newRow("key before any section") << QByteArray("URL=https://pelicorn.example/\n") << "";
    QTest::newRow("a local file") << QByteArray("[InternetShortcut]\nURL=file:///etc/passwd\n") << "";
    // A bare path has no scheme, so it fails the http or https test.
    QTest::newRow("a program") << QByteArray("[InternetShortcut]\nURL=/usr/bin/xterm\n") << "";
    QTest::newRow("javascript") << QByteArray("[InternetShortcut]\nURL=javascript:alert(1)\n") << "";
    QTest::newRow("mailto") << QByteArray("[InternetShortcut]\nURL=mailto:a@pelicorn.example\n") << "";
    QTest::newRow("ftp") << QByteArray("[InternetShortcut]\nURL=ftp://pelicorn.example/\n") << "";
    QTest::newRow("no host") << QByteArray("[InternetShortcut]\nURL=https:///etc/passwd\n") << "";
    QTest::newRow("not an address") << QByteArray("[InternetShortcut]\nURL=https://exa mple.example/%zz\n") << "";
    // A refused first address ends the matter: the valid one after it is not tried.
    QTest::newRow("the first key holds")
        << QByteArray("[InternetShortcut]\nURL=file:///etc/passwd\nURL=https://pelicorn.example/\n") << "";
    QTest::newRow("empty key") << QByteArray("[InternetShortcut]\nURL=\n") << "";
    QTest::newRow("empty file") << QByteArray() << "";
    // The limit is 64 KiB: a file that fills it is read whole, a longer one is no shortcut.
    const auto rempli = [](qsizetype taille, const QByteArray& fin) {
      // The padding is one long line of semicolons that brings the total to exactly taille bytes;
      // fin starts with a line feed so that its key begins a line.
      const QByteArray debut("[InternetShortcut]\r\n");
      return debut + QByteArray(taille - debut.size() - fin.size(), ';') + fin;
    };
    QTest::newRow("URL= last in 64 KiB") << rempli(65536, "\nURL=https://www.pelicorn.example/fin") << "https://www.pelicorn.example/fin";
    QTest::newRow("URL= across 64 KiB") << rempli(65561, "\nURL=https://www.pelicorn.example/tunevault/\r\n") << "";
    // The key is complete near the start, yet the file's size alone rules it out.
    QTest::newRow("URL= first, over 64 KiB") << QByteArray("[InternetShortcut]\nURL=https://pelicorn.example/\n") +
                                                    QByteArray(65536, ';')
                                             << "";
  }
  void raccourci() {
    QFETCH(QByteArray, contenu);
    QFETCH(QString, attendue);
    Ecrire(Programme() + NomRaccourciSite, contenu);
    const std::optional<QUrl> url = LireRaccourciInternet(Programme() + NomRaccourciSite);
    QCOMPARE(url.has_value(), !attendue.isEmpty());
    // The comparison is guarded because an absent address has no value to dereference; the check
    // above has already settled whether it should be absent.
    if (url) QCOMPARE(*url, QUrl(attendue));
    // Opening the site asks the system for that address, or for nothing at all.
    QCOMPARE(OuvrirSite(Programme()), !attendue.isEmpty());
    QCOMPARE(systeme.ouvertes, attendue.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(attendue)});
  }

  void missingShortcutOpensNothing() {
    // A directory of its own, since the shared one still holds the last row's shortcut.
    QTemporaryDir vide;
    QVERIFY(!LireRaccourciInternet(vide.filePath(NomRaccourciSite)));
    QVERIFY(!OuvrirSite(vide.path() + "/"));
    QVERIFY(systeme.ouvertes.isEmpty());
  }

  void shippedShortcut() {
    // DOSSIER_DATA must be defined by the build as a string literal, which the compiler joins to
    // the slash.
    const auto url = LireRaccourciInternet(QStringLiteral(DOSSIER_DATA "/") + NomRaccourciSite);
    QVERIFY(url);
    QCOMPARE(url->scheme(), QString("https"));
    QVERIFY(url->host().endsWith(".example"));
  }

  void mailGoesToTheMaker() {
    EcrireMail();
    QCOMPARE(systeme.ouvertes, QList<QUrl>{QUrl("mailto:tunevault@pelicorn.example")});
    QVERIFY(AdresseSite.endsWith(".example"));
  }
};

QTEST_MAIN(TestLiens)
#include "test_liens.moc"
