// The sound properties of files made here by the real encoders, held to what ffprobe reads of
// them; damaged headers that must give unknown values; formats that record nothing.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tags/lecteuroctets.h"
#include "tags/lecture.h"
#include "tags/liretitre.h"
#include "tags/proprietes.h"
#include "testsupport/octets.h"
#include "testsupport/referenceffprobe.h"

namespace {

// A source sine wave, by name: seconds, sample rate, channels.
struct Source {
  // File name inside the shared temporary folder; the rows of the data tables refer to a source by
  // this name.
  const char* Nom;
  double Secondes;
  int Frequence;
  int Canaux;
};
// The tables name these sources, so a change here changes what they expect. "s44.wav" feeds
// DerriereUnTag and EntetesAbimes, whose fixed values (44100 Hz, 2 channels, 1411 kbit/s as 16-bit
// PCM) follow from it: 44100 * 2 * 16 / 1000 = 1411.2.
const Source Sources[] = {
    {"s44.wav", 3.3, 44100, 2}, {"m22.wav", 3.3, 22050, 1}, {"s48.wav", 2.5, 48000, 2},
    {"m8.wav", 2.0, 8000, 1},   {"h96.wav", 2.0, 96000, 2}, {"c48.wav", 2.0, 48000, 6},
};

// Shorthand for an expected result, in the order length in ms, kbit/s, Hz, channels. `{}` in a
// place means that the reader must leave that value unknown, which is not the same as 0.
ProprietesAudio Valeurs(std::optional<qint64> duree, std::optional<int> debit, std::optional<int> frequence,
                        std::optional<int> canaux) {
  return ProprietesAudio{duree, debit, frequence, canaux};
}

// Stops the whole run when the file can't be read: QVERIFY can't be used in a function that
// returns a value, and an empty array would pass for a damaged file.
QByteArray Contenu(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(chemin));
  return fichier.readAll();
}

// Replaces what the path held. The file is closed, and so flushed, on return, and callers can read
// it back at once.
void EcrireFichier(const QString& chemin, const QByteArray& octets) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size()) qFatal("cannot write %s", qPrintable(chemin));
}

// Reads straight from memory, without a file. The extension is given with its dot and in capitals,
// as in the other direct calls of LireProprietes here.
ProprietesAudio DepuisOctets(const QByteArray& octets, const QString& extension) {
  LecteurOctets vue(octets);
  return LireProprietes(vue, extension);
}

// An ID3v2.3 tag of `remplissage` bytes of padding after a title frame.
QByteArray TagId3v2(int remplissage, bool pied = false) {
  // A 16-byte frame: identifier, size 6, two flag bytes, then a zero encoding byte and five
  // letters. The explicit length 6 is needed because the text starts with a zero byte, which would
  // otherwise end it.
  const QByteArray trame = "TIT2" + Be(6, 4) + Be(0, 2) + QByteArray("\0Titre", 6);
  const QByteArray corps = trame + QByteArray(remplissage, '\0');
  // Only ID3v2.4 defines a footer, so asking for one also changes the version.
  const int version = pied ? 4 : 3;
  // The size counts neither the 10-byte header nor the footer. TagId3v2(100, true) declares 116
  // bytes but takes 136, so a reader that goes by the size alone stops 10 bytes short, on the
  // footer.
  QByteArray tag = "ID3" + Octets({version, 0, pied ? 0x10 : 0}) + SyncSafe(corps.size()) + corps;
  if (pied) tag += "3DI" + Octets({version, 0, 0x10}) + SyncSafe(corps.size());
  return tag;
}

// Overwrites bytes without changing the length, so offsets computed before stay valid. It works on
// a copy: the caller has to assign the result.
QByteArray Poser(QByteArray octets, qsizetype position, const QByteArray& morceau) {
  octets.replace(position, morceau.size(), morceau);
  return octets;
}

// Ogg pages: "OggS", version, type, granule (8), serial (4), sequence (4), CRC (4), segments.
qsizetype FinPageOgg(const QByteArray& octets, qsizetype page) {
  // Byte 26 holds the number of segments and the table after it their lengths, whose sum is the
  // body. A first Vorbis page with one segment of 30 bytes ends at 27 + 1 + 30 = 58. The casts
  // keep lengths above 127 from turning negative where char is signed.
  const int segments = uint8_t(octets[page + 26]);
  qsizetype fin = page + 27 + segments;
  for (int s = 0; s < segments; ++s) fin += uint8_t(octets[page + 27 + s]);
  return fin;
}

}  // namespace

// Lets the properties be a column of the data tables. It has to stay at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(ProprietesAudio)

// How QCOMPARE shows the properties when they differ.
namespace QTest {
template <>
char* toString(const ProprietesAudio& p) {
  // Generic because the fields are optionals of different integer types; an unknown value shows as
  // "?" and can't be mistaken for 0.
  const auto texte = [](auto v) { return v ? QByteArray::number(*v) : QByteArray("?"); };
  // QtTest releases the returned string with delete[], which is why it must be a qstrdup copy and
  // not a pointer into the temporary array.
  return qstrdup(texte(p.DureeMs) + " ms, " + texte(p.DebitKbits) + " kbit/s, " + texte(p.FrequenceHz) + " Hz, " +
                 texte(p.Canaux) + " channels");
}
}  // namespace QTest

// The tests hold the readers either to ffprobe's view of a freshly encoded file or to fixed
// values. They share one temporary folder: initTestCase puts the sources there, and later tests
// add their files, so a name used twice means the same file.
class TestProprietes : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;

  QString Chemin(const QString& nom) const { return dossier.filePath(nom); }

  // Runs `programme` with %S for the source's path, %O for the file made and %D for the folder.
  bool Encoder(const QString& programme, const QStringList& arguments, const QString& source, const QString& sortie) {
    QStringList args;
    // Taken by value, since replace() changes the string in place and the table's arguments must
    // stay as they are.
    for (QString a : arguments)
      args << a.replace("%S", Chemin(source)).replace("%O", Chemin(sortie)).replace("%D", dossier.path());
    return LancerOutil(programme, args);
  }

 private slots:
  // QtTest runs this once before the other tests, and runs none of them if it fails; they all
  // count on the sources being there.
  void initTestCase() {
    QVERIFY(dossier.isValid());
    for (const Source& s : Sources) QVERIFY(FabriquerSinus(Chemin(s.Nom), s.Secondes, s.Frequence, s.Canaux));
    // A picture of some 75 KB, so that a tag pushes the first frame far beyond the file's head.
    QVERIFY(LancerOutil("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "mandelbrot=size=320x240",
                                   "-frames:v", "1", Chemin("image.png")}));
  }

  // Each file is read through LireTitre, as the cataloguing reads it.
  void SelonLesEncodeurs_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("source");
    const QStringList ffmpeg = {"-nostdin", "-v", "error", "-y", "-i", "%S"};
    // The order of the values must follow the order of the columns above.
    auto ligne = [](const char* nom, const char* fichier, const char* programme, const QStringList& arguments, const char* source) {
      QTest::newRow(nom) << QString(fichier) << QString(programme) << arguments << QString(source);
    };
    // At a constant rate LAME writes "Info" in the first frame: the length comes from the frame
    // count there, the bit rate from the frame's own header.
    ligne("lame CBR 128", "cbr128.mp3", "lame", {"--quiet", "-b", "128", "%S", "%O"}, "s44.wav");
    ligne("lame CBR 320", "cbr320.mp3", "lame", {"--quiet", "-b", "320", "%S", "%O"}, "s44.wav");
    ligne("lame VBR -V2", "vbr.mp3", "lame", {"--quiet", "-V2", "%S", "%O"}, "s44.wav");
    ligne("lame VBR -V6 48 kHz", "vbr48.mp3", "lame", {"--quiet", "-V6", "%S", "%O"}, "s48.wav");
    // MPEG 2 in mono: 576 samples a frame instead of 1152, and the Xing or Info mark at 4 + 9 = 13
    // instead of 4 + 32 = 36 as in MPEG 1 stereo.
    ligne("lame mono 22050 Hz", "mono22.mp3", "lame", {"--quiet", "-m", "m", "-b", "64", "%S", "%O"}, "m22.wav");
    // The lowest rate the header can express: 32000 shifted right by 2 for MPEG 2.5 gives 8000.
    ligne("lame mono 8000 Hz (MPEG 2.5)", "mono8.mp3", "lame", {"--quiet", "-m", "m", "-b", "16", "%S", "%O"}, "m8.wav");
    // With no header to count frames, the length is the sound's bytes times 8 over the bit rate:
    // 66000 bytes at 160 kbit/s would be 3300 ms.
    ligne("lame without Xing header", "sansxing.mp3", "lame", {"--quiet", "-t", "-b", "160", "%S", "%O"}, "s44.wav");
    // The picture alone is larger than the 64 KiB searched for a first frame, so the frame is
    // found only if the tag is stepped over by its size.
    ligne("lame with ID3v1 and ID3v2, picture", "tags.mp3", "lame",
          {"--quiet", "-b", "128", "--add-id3v2", "--tt", "Titre", "--ta", "Artiste", "--ti", "%D/image.png", "%S", "%O"},
          "s44.wav");
    ligne("lame VBR with ID3v2, picture", "tagsvbr.mp3", "lame",
          {"--quiet", "-V4", "--id3v2-only", "--tt", "Titre", "--ti", "%D/image.png", "%S", "%O"}, "s44.wav");
    // Layer II, whose frame size must be right for the next header to be found: 144 * 192000 /
    // 44100 gives 626 bytes, plus one when the padding bit is set.
    ligne("ffmpeg mp2 192k", "s.mp2", "ffmpeg", ffmpeg + QStringList{"-c:a", "mp2", "-b:a", "192k", "%O"}, "s44.wav");
    ligne("ffmpeg mp2 mono 48 kHz", "m48.mp2", "ffmpeg", ffmpeg + QStringList{"-ac", "1", "-c:a", "mp2", "-b:a", "96k", "%O"}, "s48.wav");
    ligne("flac 44100 stereo", "s44.flac", "flac", {"-s", "-f", "%S", "-o", "%O"}, "s44.wav");
    ligne("flac 22050 mono", "m22.flac", "flac", {"-s", "-f", "%S", "-o", "%O"}, "m22.wav");
    // 96000 does not fit in 16 bits, so this row exercises the whole 20-bit rate field: 0x17 << 12
    // | 0x70 << 4 makes 0x17700.
    ligne("flac 96000 stereo", "h96.flac", "flac", {"-s", "-f", "%S", "-o", "%O"}, "h96.wav");
    ligne("flac 48000 6 channels", "c48.flac", "flac", {"-s", "-f", "%S", "-o", "%O"}, "c48.wav");
    ligne("flac in Ogg", "s44.oga", "flac", {"-s", "-f", "--ogg", "%S", "-o", "%O"}, "s44.wav");
    ligne("oggenc quality 5", "q5.ogg", "oggenc", {"-Q", "-q", "5", "%S", "-o", "%O"}, "s44.wav");
    ligne("oggenc quality 0 48 kHz", "q0.ogg", "oggenc", {"-Q", "-q", "0", "%S", "-o", "%O"}, "s48.wav");
    ligne("oggenc mono 22050 Hz", "m22.ogg", "oggenc", {"-Q", "%S", "-o", "%O"}, "m22.wav");
    // The source is at 44100 Hz, but Opus is reported at its decoding rate, 48000 Hz.
    ligne("opusenc stereo", "s44.opus", "opusenc", {"--quiet", "%S", "%O"}, "s44.wav");
    ligne("opusenc mono 8000 Hz", "m8.opus", "opusenc", {"--quiet", "--bitrate", "24", "%S", "%O"}, "m8.wav");
    ligne("ffmpeg WAV 16-bit", "s16.wav", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s16le", "%O"}, "s44.wav");
    // The extensible form puts 0xFFFE in the format tag; the reader takes the real tag from the
    // sub-format, at offset 24 of the chunk.
    ligne("ffmpeg WAV 24-bit extensible", "s24.wav", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s24le", "%O"}, "s44.wav");
    ligne("ffmpeg WAV 6 channels", "c6.wav", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s16le", "%O"}, "c48.wav");
    ligne("ffmpeg WAV float mono", "f32.wav", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_f32le", "%O"}, "m22.wav");
    ligne("ffmpeg RF64", "rf64.wav", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s24le", "-rf64", "always", "%O"}, "s48.wav");
    ligne("ffmpeg AIFF 16-bit", "s16.aiff", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s16be", "%O"}, "s44.wav");
    ligne("ffmpeg AIFF 24-bit 96 kHz", "h96.aif", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_s24be", "%O"}, "h96.wav");
    ligne("ffmpeg AIFC float", "f32.aifc", "ffmpeg", ffmpeg + QStringList{"-c:a", "pcm_f32be", "-f", "aiff", "%O"}, "m22.wav");
  }
  void SelonLesEncodeurs() {
    QFETCH(QString, fichier);
    QFETCH(QString, programme);
    QFETCH(QStringList, arguments);
    QFETCH(QString, source);
    QVERIFY(Encoder(programme, arguments, source, fichier));
    // The first path is only a Windows-style name, at which this test creates nothing; the encoded
    // file is at the second.
    TitreEtTaille lu = LireTitre("D:\\Essais\\" + fichier, Chemin(fichier));
    // The title reader takes a WAV file only with "RIFF" first: RF64 is read on its own.
    if (fichier.startsWith("rf64")) {
      // Also holds the title reader to its refusal: should it come to accept RF64, this line fails
      // and the special case is no longer needed.
      QCOMPARE(lu.TitreLu, TitreErreur);
      lu.Proprietes = LireProprietes(*LecteurOctets::Ouvrir(Chemin(fichier)), ".WAV");
    } else {
      QVERIFY(lu.TitreLu != TitreErreur);
    }
    const ProprietesAudio reference = SelonFfprobe(Chemin(fichier));
    // Logged on success too, so that small gaps from ffprobe can be seen; -1 stands for unknown.
    qInfo("%s: %lld ms %d kbit/s %d Hz %d, ffprobe %lld ms %d kbit/s", qPrintable(fichier), lu.Proprietes.DureeMs.value_or(-1),
          lu.Proprietes.DebitKbits.value_or(-1), lu.Proprietes.FrequenceHz.value_or(-1), lu.Proprietes.Canaux.value_or(-1),
          reference.DureeMs.value_or(-1), reference.DebitKbits.value_or(-1));
    ComparerAReference(lu.Proprietes, reference);
  }

  // An ID3v2 tag (with a footer, or two of them) before the FLAC or MPEG stream, and junk
  // between the tag and the first frame: the same sound.
  void DerriereUnTag_data() {
    QTest::addColumn<QString>("fichier");
    QTest::addColumn<QString>("programme");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("devant");
    const QStringList flac = {"-s", "-f", "%S", "-o", "%O"};
    const QStringList lame = {"--quiet", "-V2", "%S", "%O"};
    // `-t` leaves out the Xing header, so this stream goes through the constant bit rate path,
    // while -V2 goes through the frame count.
    const QStringList lameCbr = {"--quiet", "-t", "-b", "192", "%S", "%O"};
    QTest::newRow("flac, ID3v2.3 of 6 KiB") << "id3.flac" << "flac" << flac << TagId3v2(6000);
    QTest::newRow("flac, ID3v2.4 with footer") << "pied.flac" << "flac" << flac << TagId3v2(100, true);
    // Both tags must be skipped, 5026 bytes and then 86 with the footer, before the search for a
    // frame starts at 5112.
    QTest::newRow("mp3 VBR, two ID3v2 tags") << "deux.mp3" << "lame" << lame << TagId3v2(5000) + TagId3v2(50, true);
    // Every junk byte looks like the start of a sync, but the byte two places on is 0xFF or 0xFB,
    // whose bit rate index of 15 is refused.
    QTest::newRow("mp3 VBR, junk after the tag") << "bruit.mp3" << "lame" << lame << TagId3v2(10) + QByteArray(700, '\xFF');
    // The junk opens with a header that decodes well: MPEG 1 layer III, 128 kbit/s, 44100 Hz, so
    // 417 bytes. The junk is 336 bytes long, so 417 falls inside the first real frame, where no
    // header follows, and the candidate is dropped.
    QTest::newRow("mp3 CBR, junk before the first frame") << "bruitcbr.mp3" << "lame" << lameCbr
                                                          << QByteArray("\xFF\xFB\x90") + QByteArray(333, '\x11');
  }
  void DerriereUnTag() {
    QFETCH(QString, fichier);
    QFETCH(QString, programme);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, devant);
    // The bare encoding is kept under its own name, as the reference for the same sound without
    // the added bytes.
    QVERIFY(Encoder(programme, arguments, "s44.wav", "nu-" + fichier));
    EcrireFichier(Chemin(fichier), devant + Contenu(Chemin("nu-" + fichier)));
    const std::unique_ptr<LecteurOctets> lecteur = LecteurOctets::Ouvrir(Chemin(fichier));
    QVERIFY(lecteur);
    const ProprietesAudio lu = LireProprietes(*lecteur, "." + QFileInfo(fichier).suffix().toUpper());
    const ProprietesAudio nu = SelonFfprobe(Chemin("nu-" + fichier));
    // ffprobe counts the tag's bytes in a FLAC file's bit rate, as the reader does.
    ComparerAReference(lu, fichier.endsWith(".flac") ? SelonFfprobe(Chemin(fichier)) : nu);
    QCOMPARE(lu.FrequenceHz, nu.FrequenceHz);
  }

  // Damaged or cut headers: unknown values, never a guess, never a crash.
  void EntetesAbimes_data() {
    QTest::addColumn<QString>("encodage");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("modification");  // how the encoded bytes are damaged, by name
    QTest::addColumn<ProprietesAudio>("attendu");
    const ProprietesAudio rien;
    const auto ligne = [](const char* nom, const char* encodage, const char* extension, const char* modification,
                          const ProprietesAudio& attendu) {
      // The explicit QByteArray matters: QtTest turns a bare literal into a QString, which would
      // not match the type of this column.
      QTest::newRow(nom) << QString(encodage) << QString(extension) << QByteArray(modification) << attendu;
    };
    // A header needs 4 bytes, so with 2 the search loop has no position to try.
    ligne("mp3 cut in its first header", "vbr.mp3", ".MP3", "couper:2", rien);
    // The tag claims everything after its 10-byte header, the frames included, which leaves no
    // stream to search.
    ligne("mp3 ID3v2 longer than the file", "vbr.mp3", ".MP3", "id3long", rien);
    ligne("mp3 ID3v2 size not synchsafe", "vbr.mp3", ".MP3", "id3faux", rien);
    // Only the length and the bit rate are lost: the sample rate and channels come from the frame
    // header, which is intact.
    ligne("mp3 Xing frame count 0", "vbr.mp3", ".MP3", "xing0", Valeurs({}, {}, 44100, 2));
    // The cut leaves the flags whole but only 2 of the count's 4 bytes. The first frame is still
    // accepted, as its end lies beyond the end of the file and no second header is asked for.
    ligne("mp3 Xing cut before its count", "vbr.mp3", ".MP3", "couperxing", Valeurs({}, {}, 44100, 2));
    ligne("mp3 of junk only", "vbr.mp3", ".MP3", "bruit", rien);
    ligne("flac cut in STREAMINFO", "s44.flac", ".FLAC", "couper:30", rien);
    ligne("flac zero sample rate", "s44.flac", ".FLAC", "flac0", rien);
    ligne("flac no total samples", "s44.flac", ".FLAC", "flacsans", Valeurs({}, {}, 44100, 2));
    ligne("flac STREAMINFO not first", "s44.flac", ".FLAC", "flactype", rien);
    ligne("ogg cut in its first page", "q5.ogg", ".OGG", "couper:40", rien);
    // The remaining pages carry no sound, hence no length, but the nominal bit rate stands in the
    // identification header. Opus has no such field, so its row below loses the bit rate as well.
    ligne("ogg without last page", "q5.ogg", ".OGG", "entetes", Valeurs({}, 160, 44100, 2));
    ligne("ogg zero sample rate", "q5.ogg", ".OGG", "vorbis0", rien);
    ligne("opus without last page", "s44.opus", ".OPUS", "entetes", Valeurs({}, {}, 48000, 2));
    ligne("opus last granule before the pre-skip", "s44.opus", ".OPUS", "granule:100", Valeurs({}, {}, 48000, 2));
    // The empty value is not what is compared: EntetesAbimes works out the expected one after
    // making the cut.
    ligne("opus last page cut", "s44.opus", ".OPUS", "couperfin:10", {});
    // 12 bytes of RIFF header and 8 of chunk header leave 4 bytes of the format, where 16 are
    // needed.
    ligne("wav cut in fmt", "s16.wav", ".WAV", "couper:24", rien);
    ligne("wav zero sample rate", "s16.wav", ".WAV", "wav0", rien);
    // The reader divides the data size by the block align, so a zero must be refused before that.
    ligne("wav zero block align", "s16.wav", ".WAV", "wavbloc0", rien);
    ligne("wav without data chunk", "s16.wav", ".WAV", "wavsansdata", Valeurs({}, 1411, 44100, 2));
    ligne("aiff zero sample rate", "s16.aiff", ".AIFF", "aiff0", rien);
    // An exponent of 16383 + 40 leaves a shift of 63 - 40 = 23, under the 32 that the reader
    // requires.
    ligne("aiff rate of 2^40", "s16.aiff", ".AIFF", "aiffgrand", rien);
    ligne("aiff no frames", "s16.aiff", ".AIFF", "aiffvide", Valeurs({}, 1411, 44100, 2));
    ligne("aiff cut in COMM", "s16.aiff", ".AIFF", "couper:30", rien);
  }
  void EntetesAbimes() {
    QFETCH(QString, encodage);
    QFETCH(QString, extension);
    QFETCH(QByteArray, modification);
    QFETCH(ProprietesAudio, attendu);
    const QString programme = encodage.endsWith(".mp3") ? "lame" : encodage.endsWith(".flac") ? "flac"
                            : encodage.endsWith(".ogg") ? "oggenc" : encodage.endsWith(".opus") ? "opusenc" : "ffmpeg";
    const QStringList arguments = programme == "lame" ? QStringList{"--quiet", "-V2", "%S", "%O"}
                                : programme == "flac" ? QStringList{"-s", "-f", "%S", "-o", "%O"}
                                : programme == "oggenc" ? QStringList{"-Q", "-q", "5", "%S", "-o", "%O"}
                                : programme == "opusenc" ? QStringList{"--quiet", "%S", "%O"}
                                : QStringList{"-nostdin", "-v", "error", "-y", "-i", "%S", "-c:a",
                                              encodage.endsWith(".wav") ? "pcm_s16le" : "pcm_s16be", "%O"};
    // Encoded once, then reused by the rows that name the same encoding. The damage is done to the
    // bytes in memory and saved under another name, so this file must stay whole.
    const QString nom = "abime-" + encodage;
    if (!QFile::exists(Chemin(nom))) QVERIFY(Encoder(programme, arguments, "s44.wav", nom));
    QByteArray o = Contenu(Chemin(nom));
    const QList<QByteArray> sorte = modification.split(':');
    // "couper:30" gives 30; a damage without a number gives 0 and does not use it.
    const int n = sorte.size() > 1 ? sorte[1].toInt() : 0;
    // Where the FLAC STREAMINFO, the WAV fmt and the AIFF COMM fields are in these encoders' files.
    const qsizetype fmt = o.indexOf("fmt ") + 8, comm = o.indexOf("COMM") + 8;
    // For FLAC, STREAMINFO starts at 8, after "fLaC" and the block header: its rate is at 18 and
    // its sample count at 21. The masks keep the neighbouring bits that share bytes 20 and 21, so
    // only the intended field changes.
    if (sorte[0] == "couper") o.truncate(n);
    else if (sorte[0] == "id3long") o = "ID3" + Octets({3, 0, 0}) + SyncSafe(o.size()) + o;
    else if (sorte[0] == "id3faux") o = "ID3" + Octets({3, 0, 0, 0, 0, 0x80, 0}) + o;
    else if (sorte[0] == "xing0") o = Poser(o, o.indexOf("Xing") + 8, Be(0, 4));
    else if (sorte[0] == "couperxing") o.truncate(o.indexOf("Xing") + 10);
    else if (sorte[0] == "bruit") o = QByteArray(20000, '\xFF');
    else if (sorte[0] == "flac0") o = Poser(o, 18, Octets({0, 0, uint8_t(o[20]) & 0x0F}));
    else if (sorte[0] == "flacsans") o = Poser(o, 21, Octets({uint8_t(o[21]) & 0xF0, 0, 0, 0, 0}));
    else if (sorte[0] == "flactype") o[4] = char(0x04);
    else if (sorte[0] == "entetes") {
      // The pages up to the first one of sound: the identification and comment headers.
      qsizetype fin = 0;
      for (int page = 0; page < 2; ++page) fin = FinPageOgg(o, fin);
      o.truncate(fin);
    } else if (sorte[0] == "vorbis0") o = Poser(o, o.indexOf("\x01vorbis") + 12, Le(0, 4));
    else if (sorte[0] == "granule") {
      // The reader does not check the CRC: the page is left as it is otherwise.
      o = Poser(o, o.lastIndexOf("OggS") + 6, Le(n, 8));
    } else if (sorte[0] == "couperfin") {
      // The last page now claims more bytes than the file holds, so the backward search passes it
      // over.
      o.truncate(o.size() - n);
      // The page before the last one then ends the stream: its granule gives a shorter length.
      attendu = DepuisOctets(o, extension);
      QVERIFY(attendu.DureeMs);
      const ProprietesAudio entier = SelonFfprobe(Chemin(nom));
      // As the expected value comes from the reader itself, this check against ffprobe is what
      // gives the row its worth: shorter than the whole file, but by less than 1.5 s.
      QVERIFY(*attendu.DureeMs < *entier.DureeMs && *attendu.DureeMs > *entier.DureeMs - 1500);
    } else if (sorte[0] == "wav0") o = Poser(o, fmt + 4, Le(0, 4));
    else if (sorte[0] == "wavbloc0") o = Poser(o, fmt + 12, Le(0, 2));
    else if (sorte[0] == "wavsansdata") o = Poser(o, o.indexOf("data"), "dat_");
    else if (sorte[0] == "aiff0") o = Poser(o, comm + 8, QByteArray(10, '\0'));
    else if (sorte[0] == "aiffgrand") o = Poser(o, comm + 8, Be(16383 + 40, 2));
    else if (sorte[0] == "aiffvide") o = Poser(o, comm + 2, Be(0, 4));
    else QFAIL("unknown damage");
    QCOMPARE(DepuisOctets(o, extension), attendu);
    // The same bytes on disk, through LireTitre, give the same.
    EcrireFichier(Chemin("copie" + extension.toLower()), o);
    // Only the length is compared here; the four values together were checked just above.
    QCOMPARE(LireTitre("D:\\copie" + extension.toLower(), Chemin("copie" + extension.toLower())).Proprietes.DureeMs,
             attendu.DureeMs);
  }

  // Tracker modules record no length; a YM file its frames and their rate; TwinVQ its rates.
  void SansLongueurDefinie_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<ProprietesAudio>("attendu");
    QByteArray mod = QByteArray("Module").leftJustified(20, '\0');
    for (int i = 0; i < 31; ++i) mod += QByteArray(30, '\0');
    // 20 bytes of title, 31 samples of 30 bytes, 2 bytes and 128 orders put the "M.K." mark at
    // offset 1080, where it belongs in a MOD file.
    mod += Octets({1, 127}) + QByteArray(128, '\0') + "M.K." + QByteArray(1024, '\0');
    const QByteArray s3m = QByteArray("S3M").leftJustified(28, '\0') + Octets({0x1A, 16, 0, 0}) + QByteArray(16, '\0') +
                           "SCRM" + QByteArray(300, '\0');
    const QByteArray xm = "Extended Module: " + QByteArray("XM").leftJustified(20, '\0') + Octets({0x1A}) +
                          QByteArray("FastTracker v2.00").leftJustified(20, ' ') + Le(0x104, 2) + Le(276, 4) +
                          Le(10, 2) + QByteArray(350, '\0');
    // The data is 14 * 16 bytes whatever `trames` says, so the right length can come only from the
    // header's count and rate. The explicit 16 keeps the zero bytes that end the strings.
    const auto ym = [](const char* marque, int trames, int frequence) {
      return QByteArray(marque) + "LeOnArd!" + Be(trames, 4) + Be(1, 4) + Be(0, 2) + Be(2000000, 4) +
             Be(frequence, 2) + Be(0, 4) + Be(0, 2) + QByteArray("Chanson\0Auteur\0\0", 16) + QByteArray(14 * 16, '\0') +
             "End!";
    };
    // The rate is in whole kilohertz, 22 and 44 meaning 22050 and 44100 Hz, and mode 0 is mono, 1
    // stereo. The length follows from the DATA bytes: 25000 * 8 / 20 = 10000 ms.
    const auto vqf = [](int mode, int debit, int kilohertz, int octets) {
      const QByteArray commun = "COMM" + Be(12, 4) + Be(mode, 4) + Be(debit, 4) + Be(kilohertz, 4) + Be(0, 4);
      return "TWIN97012000" + Be(commun.size(), 4) + commun + "DATA" + QByteArray(octets, '\x55');
    };
    QTest::newRow("MOD") << ".MOD" << mod << ProprietesAudio();
    QTest::newRow("S3M") << ".S3M" << s3m << ProprietesAudio();
    QTest::newRow("XM") << ".XM" << xm << ProprietesAudio();
    QTest::newRow("IT") << ".IT" << QByteArray("IMPM").leftJustified(400, '\0') << ProprietesAudio();
    QTest::newRow("669") << ".669" << QByteArray("if").leftJustified(600, ' ') << ProprietesAudio();
    QTest::newRow("MDL") << ".MDL" << QByteArray("DMDL\x10IN").leftJustified(400, '\0') << ProprietesAudio();
    QTest::newRow("YM5 3000 frames at 50 Hz") << ".YM" << ym("YM5!", 3000, 50) << Valeurs(60000, {}, {}, {});
    // 1234 / 60 = 20.5667 s: the expected 20567 ms also checks that the reader rounds to the
    // nearest instead of cutting off.
    QTest::newRow("YM6 1234 frames at 60 Hz") << ".YM" << ym("YM6!", 1234, 60) << Valeurs(20567, {}, {}, {});
    QTest::newRow("YM player frequency 0") << ".YM" << ym("YM5!", 3000, 0) << ProprietesAudio();
    // The frame count is inside the compressed data, so nothing is expected from a packed file.
    QTest::newRow("YM packed by LHA") << ".YM" << QByteArray("\x1F\xAB-lh5-").leftJustified(400, '\x42') << ProprietesAudio();
    QTest::newRow("VQF 20 kbit/s mono 22 kHz") << ".VQF" << vqf(0, 20, 22, 25000) << Valeurs(10000, 20, 22050, 1);
    QTest::newRow("VQF 48 kbit/s stereo 44 kHz") << ".VQF" << vqf(1, 48, 44, 6000) << Valeurs(1000, 48, 44100, 2);
    QTest::newRow("VQF bit rate 0") << ".VQF" << vqf(1, 0, 44, 6000) << ProprietesAudio();
    QTest::newRow("VQF channel mode 7") << ".VQF" << vqf(7, 48, 44, 6000) << ProprietesAudio();
  }
  void SansLongueurDefinie() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    QFETCH(ProprietesAudio, attendu);
    QCOMPARE(DepuisOctets(octets, extension), attendu);
  }

  // A known format's properties under an extension that has no reader: nothing.
  void ExtensionSansLecteur() { QCOMPARE(DepuisOctets(Contenu(Chemin("s44.wav")), ".MID"), ProprietesAudio()); }
};

// A core application is enough, so the tests run without a display.
QTEST_GUILESS_MAIN(TestProprietes)
#include "test_proprietes.moc"
