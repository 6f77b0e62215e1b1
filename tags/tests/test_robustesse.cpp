// Every reader under AddressSanitizer and UBSan: each valid fixture, every truncation of it,
// every tail of it, mutated copies, random bytes under every extension and hostile lengths.
// Every run must end with a title or "@//erreur", and the same bytes go through every
// properties' reader; a sanitizer report aborts the run and the death callback names the case.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <random>

#include "tags/lecteuroctets.h"
#include "tags/liretitre.h"
#include "tags/proprietes.h"
#include "tags/texte.h"
#include "testsupport/gardecas.h"
#include "testsupport/octets.h"

// Builds small audio files byte by byte, writes each under one temporary directory and runs
// LireTitre on it, then hands the same bytes to LireProprietes under each extension it knows.
// Builders at the top feed three lists: Sons, Fixtures, which ends with Sons, and Adversaires,
// whose files have no expected title. Each run needs Cas to name it and the bytes on disk to match
// ecrits before Executer is called. Executer does not stop at a wrong result: Noter gathers faults
// in fautes, and VerifierFautes fails the data row at its end.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:halt_on_error=1"; }
// The sanitizer runtime looks these hooks up by their C names. UBSan by default prints a report
// and goes on, so halt_on_error is what turns a report into a failed run.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

// Little builders of bytes (Le, Be, SyncSafe, Octets, Utf16Le and Utf16Be come from testsupport).
QByteArray Zeros(int n) { return QByteArray(n, '\0'); }
QByteArray Latin1(const QString& t) { return t.toLatin1(); }
QByteArray Utf8(const QString& t) { return t.toUtf8(); }
// The result has exactly n bytes: a short text is padded with zeros, and the last argument of
// leftJustified makes a long one be cut. The fixed-width fields below rely on this for their
// offsets.
QByteArray Remplir(QByteArray b, int n) { return b.leftJustified(n, '\0', true); }
// Bytes that look like nothing in particular.
QByteArray Bruit(int n, uint32_t graine) {
  // The standard fixes the sequence of mt19937 for a given seed, so the same n and graine give the
  // same bytes and a failing case can be run again.
  std::mt19937 alea(graine);
  QByteArray b(n, '\0');
  for (auto& c : b) c = char(alea() & 0xFF);
  return b;
}

// ID3.
QByteArray TrameV23(const char* id, const QByteArray& donnees, int drapeaux = 0) {
  // Version 2.3 writes the frame size as a plain 32-bit big-endian number; the 10-byte frame
  // header is not counted.
  return QByteArray(id) + Be(donnees.size(), 4) + Be(drapeaux, 2) + donnees;
}
QByteArray TrameV24(const char* id, const QByteArray& donnees, int drapeaux = 0) {
  // In version 2.4 the size holds seven bits per byte: 200 is written 00 00 01 48, since 200 = 1 *
  // 128 + 72. Using TrameV23 here would give the same bytes only for frames under 128 bytes.
  return QByteArray(id) + SyncSafe(donnees.size()) + Be(drapeaux, 2) + donnees;
}
QByteArray TrameV22(const char* id, const QByteArray& donnees) {
  // Version 2.2 has three-letter identifiers, a three-byte size and no flags, hence a 6-byte
  // header.
  return QByteArray(id) + Be(donnees.size(), 3) + donnees;
}
QByteArray TagId3v2(int version, const QByteArray& corps, int drapeaux = 0) {
  // The size leaves out the 10-byte header and is syncsafe for every version, unlike the frame
  // sizes inside.
  return "ID3" + Octets({version, 0, drapeaux}) + SyncSafe(corps.size()) + corps;
}
QByteArray TagId3v1(const QByteArray& titre, const QByteArray& artiste) {
  // 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes, the fixed length a reader steps back from the end
  // of the file.
  return "TAG" + Remplir(titre, 30) + Remplir(artiste, 30) + Remplir("Album", 30) + "2001" +
         Zeros(30) + Octets({12});
}
QByteArray AudioMp3(int n) {
  // Each frame is 4 header bytes and 413 zeros, 417 in all, which is what 128 kbit/s at 44.1 kHz
  // gives. The last frame is cut when n is not a multiple of 417.
  QByteArray b;
  while (b.size() < n) b += Octets({0xFF, 0xFB, 0x90, 0x64}) + Zeros(413);
  return b.left(n);
}
// Unsynchronisation: a zero after every 0xFF that precedes 0xE0 or more, or a zero.
QByteArray Desynchroniser(const QByteArray& b) {
  QByteArray r;
  for (qsizetype i = 0; i < b.size(); ++i) {
    r += b[i];
    const bool ff = uint8_t(b[i]) == 0xFF;
    // The test for the last byte comes first, so b[i + 1] is not read past the end. FF FE 4E
    // becomes FF 00 FE 4E, and a final FF gets its zero too.
    if (ff && (i + 1 == b.size() || uint8_t(b[i + 1]) >= 0xE0 || b[i + 1] == 0)) r += '\0';
  }
  return r;
}

// FLAC.
QByteArray BlocFlac(int type, const QByteArray& donnees, bool dernier) {
  // The high bit of the first byte marks the last metadata block: type 4 as the last block gives
  // 0x84.
  return Octets({(dernier ? 0x80 : 0) | type}) + Be(donnees.size(), 3) + donnees;
}
QByteArray CommentairesVorbis(const QByteArray& vendeur, const QList<QByteArray>& commentaires) {
  // Lengths here are little-endian, although the FLAC block around them uses big-endian ones. The
  // result carries no framing byte; the Ogg Vorbis callers append Octets({1}) themselves.
  QByteArray b = Le(vendeur.size(), 4) + vendeur + Le(commentaires.size(), 4);
  for (const auto& c : commentaires) b += Le(c.size(), 4) + c;
  return b;
}
QByteArray ImageFlac(int taille) {
  // The 9 is the length of "image/png" and the first Be(0, 4) an empty description; both must
  // follow any change to those texts, or the fields behind them shift.
  return Be(3, 4) + Be(9, 4) + "image/png" + Be(0, 4) + Be(16, 4) + Be(16, 4) + Be(24, 4) +
         Be(0, 4) + Be(taille, 4) + Bruit(taille, 7);
}

// Ogg: pages with their CRC; a packet is split into 255-byte lacing values.
QByteArray PageOgg(int type, int sequence, const QByteArray& segments, const QByteArray& corps, uint64_t granule = 0) {
  // The segment count is a single byte, so segments may hold at most 255 values, and their sum
  // should be the size of corps unless a test wants otherwise.
  QByteArray p = "OggS" + Octets({0, type}) + Le(granule, 8) + Le(0x1234, 4) + Le(sequence, 4) + Le(0, 4) +
                 Octets({int(segments.size())}) + segments + corps;
  const QByteArray crc = Le(CrcOgg(p), 4);
  // The CRC is computed with its own field at zero, then written over it. The field sits at offset
  // 22: 4 for "OggS", 2, 8 for the granule, 4 for the serial and 4 for the sequence.
  p.replace(22, 4, crc);
  return p;
}
QByteArray Lacage(int longueur) {
  // A value under 255 ends the packet, so a length that is a multiple of 255 needs a closing zero:
  // 300 gives FF 2D, 510 gives FF FF 00 and an empty packet gives 00.
  QByteArray s(longueur / 255, char(0xFF));
  return s + Octets({longueur % 255});
}
// The packets laid on pages of at most `parPage` lacing values each.
QByteArray FluxOgg(const QList<QByteArray>& paquets, int parPage) {
  // All lacing values and all bodies are joined first, then dealt out page by page, so a packet
  // may break at any lacing value. parPage must lie between 1 and 255: with 0 no value would be
  // taken, and the page's count is one byte.
  QByteArray lacages, corps;
  for (const auto& p : paquets) lacages += Lacage(p.size()), corps += p;
  QByteArray flux;
  qsizetype position = 0;
  bool suite = false;
  for (int sequence = 0; !lacages.isEmpty(); ++sequence) {
    // The first page takes a single lacing value, which keeps the identification packet alone on
    // it. That packet must therefore be shorter than 255 bytes.
    const QByteArray segments = lacages.left(sequence == 0 ? 1 : parPage);
    lacages.remove(0, segments.size());
    qsizetype longueur = 0;
    for (char s : segments) longueur += uint8_t(s);
    // Flag 1 says the page continues a packet, flag 2 that it opens the stream. The granule stays
    // at its default of 0, so these pages give no duration.
    flux += PageOgg((suite ? 1 : 0) | (sequence == 0 ? 2 : 0), sequence, segments, corps.mid(position, longueur));
    position += longueur;
    // A page whose last value is 255 leaves its packet open, even if the next page only brings the
    // closing zero.
    suite = uint8_t(segments.back()) == 255;
  }
  return flux;
}
QByteArray IdentificationVorbis() {
  // The packet is 30 bytes long, a number the hostile file with the endless comment packet repeats
  // in its own Lacage(30).
  return "\x01vorbis" + Le(0, 4) + Octets({1}) + Le(8000, 4) + Le(0, 4) + Le(16000, 4) + Le(0, 4) +
         Octets({0xB8, 1});
}

// APEv2: items, then the 32-byte footer (a header of the same shape before them when asked).
QByteArray ItemApe(const QByteArray& cle, const QByteArray& valeur, int drapeaux = 0) {
  // The size counts the value alone, not the key nor its closing zero. The key is joined with a
  // char because a string literal would stop at the zero.
  return Le(valeur.size(), 4) + Le(drapeaux, 4) + cle + '\0' + valeur;
}
QByteArray TagApe(const QList<QByteArray>& items, bool entete) {
  QByteArray corps;
  for (const auto& i : items) corps += i;
  // Header and footer share one shape and differ by the flag 0x20000000, set in the header only;
  // 0x80000000 is set in both when a header exists. The size counts the items and the 32-byte
  // footer but not the header, so it is the same in both.
  auto bord = [&](bool estEntete) {
    const uint32_t drapeaux = (entete ? 0x80000000u : 0) | (estEntete ? 0x20000000u : 0);
    return "APETAGEX" + Le(2000, 4) + Le(corps.size() + 32, 4) + Le(items.size(), 4) +
           Le(drapeaux, 4) + Zeros(8);
  };
  return (entete ? bord(true) : QByteArray()) + corps + bord(false);
}

// ASF objects: a GUID, a 64-bit size, the data.
QByteArray Guid(std::initializer_list<int> octets) { return Octets(octets); }
const QByteArray GuidEntete = Guid({0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
// Differs from GuidEntete in its first byte only, as does GuidDonnees, so a comparison has to
// cover that byte to tell the three apart.
const QByteArray GuidDescription = Guid({0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
const QByteArray GuidProprietes = Guid({0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11, 0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65});
const QByteArray GuidEtendue = Guid({0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50});
const QByteArray GuidDonnees = Guid({0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C});
QByteArray ObjetAsf(const QByteArray& guid, const QByteArray& donnees) {
  // The size includes the object's own head of 24 bytes, 16 for the GUID and 8 for the size: an
  // empty object says 24, and anything less is malformed.
  return guid + Le(24 + donnees.size(), 8) + donnees;
}
QByteArray DescriptionAsf(const QByteArray& titre, const QByteArray& auteur) {
  // All five lengths come first, in bytes, then the texts in the same order. Asf16("Titre") counts
  // 12: five characters and the final zero, two bytes each.
  return ObjetAsf(GuidDescription, Le(titre.size(), 2) + Le(auteur.size(), 2) + Le(0, 2) + Le(0, 2) +
                                       Le(0, 2) + titre + auteur);
}
QByteArray Asf(const QList<QByteArray>& enfants) {
  QByteArray corps;
  for (const auto& e : enfants) corps += e;
  // 30 is 16 + 8 + 4 + 2, the head of the header object. Its size covers the children but not the
  // data object that follows.
  const QByteArray entete = GuidEntete + Le(30 + corps.size(), 8) + Le(enfants.size(), 4) + Octets({1, 2});
  return entete + corps + ObjetAsf(GuidDonnees, Zeros(26) + Zeros(400));
}
QByteArray Asf16(const QString& t) { return Utf16Le(t) + Zeros(2); }

// TwinVQ chunks: identifier, 32-bit big-endian size, data.
QByteArray MorceauVqf(const char* id, const QByteArray& donnees) { return QByteArray(id) + Be(donnees.size(), 4) + donnees; }
QByteArray Vqf(const QByteArray& morceaux) {
  const QByteArray commun = MorceauVqf("COMM", Be(0, 4) + Be(20, 4) + Be(22, 4) + Be(0, 4));
  // The 32-bit size covers the chunks before "DATA", which itself has no size here. Chunks start
  // at offset 16, after the 12-byte signature and that size.
  return "TWIN97012000" + Be(commun.size() + morceaux.size(), 4) + commun + morceaux + "DATA" + Zeros(300);
}

// Tracker modules and the rest.
QByteArray Mod() {
  // 20 bytes of title, 31 samples of 30 bytes, 2 bytes and 128 orders put "M.K." at offset 1080,
  // the only place where this format can be recognised.
  QByteArray b = Remplir("Module MOD", 20);
  for (int i = 0; i < 31; ++i) b += Remplir("echantillon", 22) + Zeros(8);
  b += Octets({1, 127}) + Zeros(128) + "M.K." + Zeros(1024);
  return b;
}
QByteArray S3m() {
  // 28 + 4 + 2 + 10 puts "SCRM" at offset 44; the title comes first in the file, so there is no
  // signature at its start.
  return Remplir("Titre S3M", 28) + Octets({0x1A, 16, 0, 0}) + Le(1, 2) + Zeros(10) + "SCRM" + Zeros(300);
}
QByteArray It() { return "IMPM" + Remplir("Titre IT", 26) + Zeros(300); }
QByteArray Xm() {
  // The signature is 17 bytes with its final blank, so the title fills offsets 17 to 36 and 0x1A
  // follows at 37.
  return "Extended Module: " + Remplir("Titre XM", 20) + Octets({0x1A}) + Remplir("FastTracker v2.00", 20) +
         Le(0x104, 2) + Le(276, 4) + Zeros(350);
}
// The title begins with a blank on purpose: the fixture expects "Titre 669" without it.
QByteArray Module669() { return "if" + Remplir(" Titre 669", 108) + Octets({1, 1}) + Zeros(400); }
QByteArray Mdl() {
  return "DMDL" + Octets({0x10}) + "IN" + Le(91, 4) + Remplir("Titre MDL", 32) + Remplir("Compositeur", 20) +
         Zeros(300);
}
QByteArray Ym() {
  // The fixed fields end at offset 34, where three zero-terminated texts begin: title, author,
  // comment. 100 frames at 50 per second last 2 seconds, and 16 bytes per frame make the 1600
  // zeros.
  return "YM5!LeOnArd!" + Be(100, 4) + Be(1, 4) + Be(0, 2) + Be(2000000, 4) + Be(50, 2) + Be(0, 4) +
         Be(0, 2) + "Chanson YM" + '\0' + "Auteur YM" + '\0' + "Commentaire" + '\0' + Zeros(1600) + "End!";
}
QByteArray Wav() {
  // The RIFF size counts what follows its first 8 bytes: 4 + 24 + 8 + 800 = 836. At 16000 bytes
  // per second the 800 bytes of sound last 50 ms.
  return "RIFF" + Le(36 + 800, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) +
         Le(16000, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(800, 4) + Zeros(800);
}

// One file of the tests. nom becomes the tag of its data row and so appears in every fault;
// extension is written without its dot.
struct Fixture {
  const char* nom;
  const char* extension;
  QByteArray octets;
  QString attendu;  // the title of the whole file
};
// Sound headers whose properties are read: an MPEG frame (MPEG 1 layer III, 128 kbit/s,
// 44.1 kHz, stereo: 417 bytes), STREAMINFO, Ogg identification packets, RIFF and IFF chunks.
QByteArray TrameXing(int trames, int octets) {
  // "Xing" sits at offset 36, after the 4-byte header and 32 bytes of side information. The 15
  // sets four flags, saying that the frame count, byte count, 100-byte table and quality all
  // follow. The callers pass 20 frames but 21 * 417 bytes, because the byte count includes this
  // frame.
  return Remplir(Octets({0xFF, 0xFB, 0x90, 0x64}) + Zeros(32) + "Xing" + Be(15, 4) + Be(trames, 4) + Be(octets, 4) +
                     Bruit(100, 5) + Be(50, 4) + "LAME3.100",
                 417);
}
QByteArray TrameVbri(int trames, int octets) {
  // Same offset as "Xing", but the byte count comes before the frame count here.
  return Remplir(Octets({0xFF, 0xFB, 0x90, 0x64}) + Zeros(32) + "VBRI" + Be(1, 2) + Be(576, 2) + Be(75, 2) +
                     Be(octets, 4) + Be(trames, 4) + Be(10, 2) + Be(1, 2) + Be(2, 2) + Be(1, 2),
                 417);
}
QByteArray StreamInfo(int frequence, int canaux, uint64_t echantillons) {
  // Eight bytes pack the rate on 20 bits, channels less one on 3, bits per sample less one on 5
  // and the samples on 36. 15 thus means 16 bits, and 441000 samples at 44100 Hz make 10 seconds.
  // With the 10 bytes before and 16 after, the block has its 34 bytes.
  return Be(4096, 2) + Be(4096, 2) + Be(14, 3) + Be(9000, 3) +
         Be(uint64_t(frequence) << 44 | uint64_t(canaux - 1) << 41 | uint64_t(15) << 36 | echantillons, 8) + Bruit(16, 9);
}
// 312 is the number of samples to skip at the start. Opus granules always count at 48 kHz, so the
// 96312 of the fixture leaves 96000 samples, exactly 2 seconds.
QByteArray TeteOpus(int canaux) { return "OpusHead" + Octets({1, canaux}) + Le(312, 2) + Le(44100, 4) + Le(0, 2) + Octets({0}); }
// The header packets on their pages, then a last page of sound with its granule position.
QByteArray OggAvecFin(const QList<QByteArray>& entetes, uint64_t granule) {
  // The sound page has flag 4, the end of the stream, and the only granule that is not left at 0.
  // Its number 50 does not follow the header pages, whose count varies; its 700 bytes make three
  // lacing values.
  const QByteArray son = Bruit(700, 11);
  return FluxOgg(entetes, 255) + PageOgg(4, 50, Lacage(son.size()), son, granule);
}
QByteArray FormatWav(int tag, int canaux, int frequence, int bits) {
  // Bytes per sample of all channels together: 2 channels of 24 bits give 6, hence 288000 bytes
  // per second at 48 kHz.
  const int bloc = canaux * bits / 8;
  QByteArray f = Le(tag, 2) + Le(canaux, 2) + Le(frequence, 4) + Le(frequence * bloc, 4) + Le(bloc, 2) + Le(bits, 2);
  // The extensible form adds 2 + 22 bytes, the last 16 being an identifier that starts with the
  // real format, 1. The chunk then takes 8 + 40 = 48 bytes, the 48 counted in the RIFF size of the
  // "wav extensible" fixture.
  if (tag == 0xFFFE) f += Le(22, 2) + Le(bits, 2) + Le(0x3F, 4) + Le(1, 2) + Octets({0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
  return "fmt " + Le(f.size(), 4) + f;
}
// compression is empty for AIFF, which leaves COMM at 18 bytes. AIFC passes the four letters of
// its codec and two zeros, an empty name kept at an even length, which makes 24.
QByteArray Aiff(const char* forme, const QByteArray& compression) {
  // 44100 as an 80-bit extended number.
  const QByteArray commun = Be(2, 2) + Be(1000, 4) + Be(16, 2) + Be(0x400E, 2) + Be(0xAC44000000000000, 8) + compression;
  // SSND holds 8 bytes of offset and block size, then 1000 samples of 2 channels on 2 bytes: 4008.
  const QByteArray corps = QByteArray(forme) + "COMM" + Be(commun.size(), 4) + commun + "SSND" + Be(4008, 4) + Zeros(4008);
  return "FORM" + Be(corps.size(), 4) + corps;
}

QList<Fixture> Sons() {
  // Most of these expect "Essai", the name of the file on disk with a capital, because no title is
  // read from them. This holds for the MP3 with an APEv2 title too. RF64 expects the error title,
  // yet its properties must still be read.
  return {
      {"mp3 xing", "mp3", TrameXing(20, 21 * 417) + AudioMp3(20 * 417), QStringLiteral("Essai")},
      {"mp3 vbri", "mp3", TrameVbri(20, 21 * 417) + AudioMp3(20 * 417), QStringLiteral("Essai")},
      {"mp3 cbr with apev2", "mp3", AudioMp3(30 * 417) + TagApe({ItemApe("Title", "x")}, true), QStringLiteral("Essai")},
      {"flac streaminfo", "flac", "fLaC" + BlocFlac(0, StreamInfo(44100, 2, 441000), true) + Bruit(3000, 4),
       QStringLiteral("Essai")},
      {"ogg opus with its last page", "ogg", OggAvecFin({TeteOpus(2), "OpusTags" + CommentairesVorbis("v", {})}, 96312),
       QStringLiteral("Essai")},
      {"ogg vorbis with its last page", "ogg",
       OggAvecFin({IdentificationVorbis(), "\x03vorbis" + CommentairesVorbis("v", {}) + Octets({1}), "\x05vorbis" + Zeros(60)}, 16000),
       QStringLiteral("Essai")},
      {"ogg flac", "ogg", OggAvecFin({"\x7F" "FLAC" + Octets({1, 0}) + Be(1, 2) + "fLaC" + BlocFlac(0, StreamInfo(8000, 1, 0), true)}, 24000),
       QStringLiteral("Essai")},
      {"wav extensible", "wav", "RIFF" + Le(4 + 48 + 8 + 1200, 4) + "WAVE" + FormatWav(0xFFFE, 2, 48000, 24) + "data" + Le(1200, 4) + Zeros(1200),
       QStringLiteral("Essai")},
      {"wav rf64", "wav", "RF64" + Le(0xFFFFFFFF, 4) + "WAVE" + "ds64" + Le(28, 4) + Le(1300, 8) + Le(1200, 8) + Le(200, 8) + Le(0, 4) +
                              FormatWav(1, 2, 8000, 16) + "data" + Le(0xFFFFFFFF, 4) + Zeros(1200),
       QStringLiteral("@//erreur")},
      {"aiff", "aiff", Aiff("AIFF", {}), QStringLiteral("Essai")},
      {"aifc sowt", "aifc", Aiff("AIFC", "sowt" + Octets({0, 0})), QStringLiteral("Essai")},
      {"aifc ima4", "aif", Aiff("AIFC", "ima4" + Octets({0, 0})), QStringLiteral("Essai")},
  };
}


QList<Fixture> Fixtures() {
  // Accented on purpose: the same three words go through Latin-1, UTF-8 and both UTF-16 orders,
  // and a wrong decoding shows in the expected title, always written artist first.
  const QString e = QStringLiteral("Été"), n = QStringLiteral("Noël"), z = QStringLiteral("Zoé");
  QList<Fixture> f;

  // ID3v2.3: a value holding "TIT2", a 5000-byte picture before the title, UTF-16 title, and an
  // ID3v1 tag whose texts are shorter (ID3v2 wins).
  const QByteArray apic = Octets({0}) + "image/png" + '\0' + Octets({3}) + "Pochette" + '\0' + Bruit(5000, 3);
  // The ID3v1 texts "Ete" and "N" differ from the ID3v2 ones, so the result tells which tag was
  // used.
  f.append({"mp3 id3v2.3 apic + id3v1", "mp3",
            TagId3v2(3, TrameV23("TXXX", Octets({0}) + "note" + '\0' + "TIT2 pas ici") + TrameV23("APIC", apic) +
                            TrameV23("TIT2", Octets({1, 0xFF, 0xFE}) + Utf16Le(e) + Zeros(2)) +
                            TrameV23("TPE1", Octets({0}) + Latin1(n)) + Zeros(200)) +
                AudioMp3(1500) + TagId3v1("Ete", "N"),
            n + " - " + e});
  // ID3v2.4: extended header, a data-length indicator, UTF-8 and UTF-16BE.
  f.append({"mp3 id3v2.4", "mp3",
            TagId3v2(4, SyncSafe(6) + Octets({1, 0}) +
                            TrameV24("TIT2", SyncSafe(7) + Octets({3}) + Utf8(QStringLiteral("Ça va")), 0x0001) +
                            TrameV24("TPE1", Octets({2}) + Utf16Be(z)) + Zeros(64),
                     0x40) +
                AudioMp3(1200),
            z + " - " + QStringLiteral("Ça va")});
  // ID3v2.4 with the tag-level unsynchronisation flag: every frame is unsynchronised.
  f.append({"mp3 id3v2.4 unsync", "mp3",
            TagId3v2(4,
                     TrameV24("TIT2", Desynchroniser(Octets({1, 0xFF, 0xFE}) + Utf16Le(n)), 0x0002) +
                         TrameV24("TPE1", Octets({0}) + "Abc"),
                     0x80) +
                AudioMp3(800),
            "Abc - " + n});
  // TOA comes after TP1 with another name, and must not replace the artist.
  f.append({"mp3 id3v2.2", "mp3",
            TagId3v2(2, TrameV22("TT2", Octets({0}) + "Titre deux") + TrameV22("TP1", Octets({0}) + "Artiste deux") +
                            TrameV22("TOA", Octets({0}) + "Autre") + Zeros(30)) +
                AudioMp3(800),
            QStringLiteral("Artiste deux - Titre deux")});
  f.append({"mp3 id3v1 only", "mp2", AudioMp3(900) + TagId3v1("Seul titre", "Seul artiste"),
            QStringLiteral("Seul artiste - Seul titre")});

  // FLAC: a picture before the comments, names in mixed case.
  f.append({"flac picture + comment", "flac",
            "fLaC" + BlocFlac(0, Zeros(34), false) + BlocFlac(6, ImageFlac(5000), false) +
                BlocFlac(4, CommentairesVorbis("essai", {"title=" + Utf8(n), "ALBUM=Disque", "Artist=" + Utf8(z)}), false) +
                BlocFlac(1, Zeros(100), true) + Zeros(500),
            z + " - " + n});

  // Ogg Vorbis: the comment packet runs over two pages; ALBUM between TITLE and ARTIST.
  const QByteArray commentaires = "\x03vorbis" +
                                  CommentairesVorbis("Xiph.Org libVorbis", {"DESCRIPTION=" + QByteArray(300, 'd'),
                                                                            "TITLE=" + Utf8(e), "ALBUM=Disque",
                                                                            "ARTIST=" + Utf8(n)}) +
                                  Octets({1});
  // With one lacing value per page the 397-byte comment packet breaks after 255 bytes, inside
  // DESCRIPTION, so TITLE and ARTIST are only found by joining both pages.
  f.append({"ogg vorbis two pages", "ogg",
            FluxOgg({IdentificationVorbis(), commentaires, "\x05vorbis" + Zeros(200), Zeros(300)}, 1),
            n + " - " + e});
  // The identification packet has 19 bytes and fits the single lacing value of the first page.
  f.append({"ogg opus", "ogg",
            FluxOgg({"OpusHead" + Octets({1, 1}) + Le(312, 2) + Le(48000, 4) + Le(0, 2) + Octets({0}),
                     "OpusTags" + CommentairesVorbis("libopus", {"artist=" + Utf8(z), "title=" + Utf8(e)}), Zeros(100)},
                    4),
            z + " - " + e});

  // APEv2, keys in capitals, then ID3v1; the ID3v1 texts differ, so the APE ones must win.
  f.append({"ape apev2 + id3v1", "ape",
            "MAC " + Le(3990, 2) + Zeros(700) +
                TagApe({ItemApe("TITLE", Utf8(e)), ItemApe("ARTIST", Utf8(n)), ItemApe("Album", "Disque")}, true) +
                TagId3v1("Autre titre", "Autre artiste"),
            n + " - " + e});
  // No header before the items here, so the tag can only be found from its footer at the end of
  // the file.
  f.append({"mpc sv8 apev2", "mpc", "MPCK" + Zeros(600) + TagApe({ItemApe("Title", "Titre"), ItemApe("Artist", "Artiste")}, false),
            QStringLiteral("Artiste - Titre")});
  f.append({"mp+ sv7 id3v1", "mp+", "MP+" + Octets({0x17}) + Zeros(600) + TagId3v1("Sept", "Musepack"),
            QStringLiteral("Musepack - Sept")});
  f.append({"wv apev2", "wv", "wvpk" + Le(1000, 4) + Zeros(700) + TagApe({ItemApe("Artist", Utf8(z)), ItemApe("Title", Utf8(n))}, false),
            z + " - " + n});
  f.append({"ofr id3v1", "ofr", "OFR " + Zeros(500) + TagId3v1("Optim", "Frog"), QStringLiteral("Frog - Optim")});
  // A title without an artist still gives both parts: "Artiste inconnu" fills the gap.
  f.append({"pac apev2", "pac", "LPAC" + Zeros(500) + TagApe({ItemApe("Title", "Lpac")}, false),
            QStringLiteral("Artiste inconnu - Lpac")});
  // The two tags are not merged: APEv2 has no title, and the "x" of ID3v1 is not borrowed, so
  // "Titre inconnu" is expected.
  f.append({"rka apev2 + id3v1", "rka", "RKA7" + Zeros(500) + TagApe({ItemApe("Artist", "Rkau")}, true) + TagId3v1("x", "y"),
            QStringLiteral("Rkau - Titre inconnu")});
  f.append({"shn apev2", "shn", "ajkg" + Zeros(500) + TagApe({ItemApe("Title", "Shorten"), ItemApe("Artist", "Tony")}, false),
            QStringLiteral("Tony - Shorten")});
  f.append({"la apev2", "la", "LA04" + Zeros(500) + TagApe({ItemApe("Title", "Lossless"), ItemApe("Artist", "Audio")}, false),
            QStringLiteral("Audio - Lossless")});
  f.append({"aac apev2", "aac", "AAC" + Zeros(500) + TagApe({ItemApe("Title", "Aac"), ItemApe("Artist", "Advanced")}, false),
            QStringLiteral("Advanced - Aac")});

  // ASF: file properties, content description, extended description, data.
  f.append({"wma content description", "wma",
            Asf({ObjetAsf(GuidProprietes, Zeros(80)), DescriptionAsf(Asf16(e), Asf16(n)),
                 ObjetAsf(GuidEtendue, Le(1, 2) + Le(28, 2) + Asf16("WM/AlbumTitle") + Le(0, 2) + Le(10, 2) + Asf16("Disq"))}),
            n + " - " + e});
  // The description is the first and only child here, without file properties before it.
  f.append({"asf content description", "asf", Asf({DescriptionAsf(Asf16("Titre"), Asf16("Auteur"))}),
            QStringLiteral("Auteur - Titre")});

  // The same readers where their fields lie past the first 4 KiB (positioned reads).
  f.append({"ape tag over 4 KiB", "ape",
            "MAC " + Le(3990, 2) + Zeros(3000) +
                TagApe({ItemApe("Cover Art (Front)", "cover.jpg" + QByteArray(1, '\0') + Bruit(5000, 5), 2),
                        ItemApe("Title", Utf8(n)), ItemApe("Artist", Utf8(e))},
                       true) +
                TagId3v1("Autre", "Autre"),
            e + " - " + n});
  // The 6000-byte picture comes in an extended description placed before the content description,
  // which pushes the title beyond offset 4096. The 22 is the size in bytes of "WM/Picture" with
  // its final zero.
  f.append({"wma picture before the description", "wma",
            Asf({ObjetAsf(GuidProprietes, Zeros(80)),
                 ObjetAsf(GuidEtendue, Le(1, 2) + Le(22, 2) + Asf16("WM/Picture") + Le(1, 2) + Le(6000, 2) + Bruit(6000, 6)),
                 DescriptionAsf(Asf16(n), Asf16(z))}),
            z + " - " + n});
  // 6000 bytes become 8000 characters of base64, and the comment packet 8092 bytes: 32 lacing
  // values, eight pages of four. TITLE starts at byte 8060, on the last of them.
  f.append({"ogg picture comment before the title", "ogg",
            FluxOgg({IdentificationVorbis(),
                     "\x03vorbis" +
                         CommentairesVorbis("Xiph.Org libVorbis", {"METADATA_BLOCK_PICTURE=" + Bruit(6000, 8).toBase64(),
                                                                   "TITLE=" + Utf8(n), "ARTIST=" + Utf8(e)}) +
                         Octets({1}),
                     "\x05vorbis" + Zeros(200)},
                    4),
            e + " - " + n});

  f.append({"vqf name + auth", "vqf", Vqf(MorceauVqf("NAME", "Nom VQF") + MorceauVqf("AUTH", "Auteur VQF") + MorceauVqf("FILE", "a.vqf")),
            QStringLiteral("Auteur VQF - Nom VQF")});

  f.append({"mod", "mod", Mod(), QStringLiteral("Module MOD")});
  f.append({"s3m", "s3m", S3m(), QStringLiteral("Titre S3M")});
  f.append({"it", "it", It(), QStringLiteral("Titre IT")});
  f.append({"xm", "xm", Xm(), QStringLiteral("Titre XM")});
  // The same bytes as the line above under another extension: the format has to come from the
  // signature.
  f.append({"xm named .it", "it", Xm(), QStringLiteral("Titre XM")});
  f.append({"669", "669", Module669(), QStringLiteral("Titre 669")});
  f.append({"mdl", "mdl", Mdl(), QStringLiteral("Titre MDL")});
  f.append({"ym", "ym", Ym(), QStringLiteral("Auteur YM - Chanson YM")});
  // A WAV and a MIDI file without any title fall back on the file name.
  f.append({"wav", "wav", Wav(), QStringLiteral("Essai")});
  f.append({"mid", "mid", "MThd" + Be(6, 4) + Zeros(200), QStringLiteral("Essai")});
  // The sound files join the list, so truncations, tails and mutations run on them as well.
  return f + Sons();
}

// Hostile lengths: each file must still give a title or "@//erreur".
QList<Fixture> Adversaires() {
  QList<Fixture> f;
  // A valid tag at the end of many hostile files, leaving the reader something to fall back on
  // after the damaged part.
  const QByteArray v1 = TagId3v1("Titre v1", "Artiste v1");
  // The expected title is left empty: no test compares it for these files, only the validity of
  // what comes back.
  auto ajouter = [&](const char* nom, const char* ext, QByteArray octets) { f.append({nom, ext, octets, {}}); };

  // Adding a 10-byte header to 0x7FFFFFFF overflows a signed 32-bit integer, which UBSan reports.
  ajouter("id3v2.3 frame size 0x7FFFFFFF", "mp3",
          TagId3v2(3, QByteArray("TIT2") + Be(0x7FFFFFFF, 4) + Zeros(2) + Octets({0}) + "abc" + Zeros(50)) + AudioMp3(400) + v1);
  // A valid frame comes first, so the bad size is met in the middle of the walk. Read as a signed
  // 32-bit number it would be -1.
  ajouter("id3v2.3 frame size 0xFFFFFFFF", "mp3",
          TagId3v2(3, TrameV23("TPE1", Octets({0}) + "A") + QByteArray("TIT2") + Be(0xFFFFFFFF, 4) + Zeros(60)) + v1);
  // The largest syncsafe value, 0x0FFFFFFF or about 268 million, over 60 bytes of data.
  ajouter("id3v2.4 frame size 0x7F7F7F7F", "mp3", TagId3v2(4, QByteArray("TIT2") + Octets({0x7F, 0x7F, 0x7F, 0x7F}) + Zeros(60)) + v1);
  // Syncsafe bytes have their high bit clear; these do not, so this size is not a legal one.
  ajouter("id3v2.4 frame size not syncsafe", "mp3", TagId3v2(4, QByteArray("TIT2") + Octets({0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(60)) + v1);
  ajouter("id3v2.2 frame size 0xFFFFFF", "mp3", TagId3v2(2, QByteArray("TT2") + Be(0xFFFFFF, 3) + Zeros(40)) + v1);
  ajouter("id3v2 tag size max", "mp3", "ID3" + Octets({3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}) + Zeros(100) + v1);
  ajouter("id3v2 tag size bytes 0xFF", "mp3", "ID3" + Octets({3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) + Zeros(100) + v1);
  ajouter("id3v2.3 extended header 0xFFFFFFFF", "mp3", TagId3v2(3, Be(0xFFFFFFFF, 4) + Zeros(60), 0x40) + v1);
  ajouter("id3v2.4 extended header 0x7F7F7F7F", "mp3", TagId3v2(4, Octets({0x7F, 0x7F, 0x7F, 0x7F}) + Zeros(60), 0x40) + v1);
  // The extended header claims no length at all, and a real frame follows directly.
  ajouter("id3v2.4 extended header size 0", "mp3", TagId3v2(4, Be(0, 4) + TrameV24("TIT2", Octets({0}) + "x"), 0x40) + v1);
  // Flag 0x0001 announces a 4-byte length in front of the text, but the frame holds 2 bytes:
  // taking 4 away from the size would go below zero.
  ajouter("id3v2.4 data length on a 2-byte frame", "mp3", TagId3v2(4, TrameV24("TIT2", Octets({3, 0x41}), 0x0001) + Zeros(20)) + v1);
  ajouter("id3v2.4 data length 0x7F7F7F7F", "mp3",
          TagId3v2(4, TrameV24("TIT2", Octets({0x7F, 0x7F, 0x7F, 0x7F, 0, 0x41}), 0x0001) + Zeros(20)));
  ajouter("id3v2.4 unsync frame of 0xFF", "mp3", TagId3v2(4, TrameV24("TIT2", QByteArray(40, char(0xFF)), 0x0002) + Zeros(8), 0x80));
  // Both the frame and the tag end on 0xFF, where undoing the unsynchronisation has to look at a
  // next byte that does not exist.
  ajouter("id3v2.3 unsync tag ending on 0xFF", "mp3", TagId3v2(3, TrameV23("TIT2", Octets({0, 0x41, 0xFF})) + Octets({0xFF}), 0x80));
  // One byte is left after the byte-order mark, and the other frame has a single byte after its
  // encoding: half a UTF-16 unit in each.
  ajouter("id3v2 utf-16 odd length", "mp3", TagId3v2(3, TrameV23("TIT2", Octets({1, 0xFF, 0xFE, 0x41})) + TrameV23("TPE1", Octets({2, 0xD8}))));
  // The units are D800, the letter A and DC00: a high and a low surrogate that do not form a pair.
  ajouter("id3v2 utf-16 lone surrogates", "mp3",
          TagId3v2(3, TrameV23("TIT2", Octets({1, 0xFF, 0xFE, 0x00, 0xD8, 0x41, 0x00, 0x00, 0xDC}))));
  // Empty frames lack even the encoding byte, so reading it first would leave the frame. A good
  // title follows them.
  ajouter("id3v2 frame of zero size", "mp3", TagId3v2(3, TrameV23("TIT2", {}) + TrameV23("TPE1", {}) + TrameV23("TIT2", Octets({0}) + "t")));
  // 30000 bytes of 10-byte frames, which makes this file longer than 16384 bytes and so subject to
  // the stride of Longueurs.
  ajouter("id3v2 thousands of empty frames", "mp3", TagId3v2(3, [] {
            QByteArray b;
            for (int i = 0; i < 3000; ++i) b += TrameV23("TXXX", {});
            return b;
          }()) + v1);
  ajouter("id3v2 unknown version 255", "mp3", TagId3v2(255, TrameV23("TIT2", Octets({0}) + "t")) + v1);

  ajouter("flac block length 0xFFFFFF", "flac", "fLaC" + Octets({0x06, 0xFF, 0xFF, 0xFF}) + Zeros(100));
  // 0x84 is a comment block marked as the last. The comments in it are valid; only the block's
  // length goes beyond the file.
  ajouter("flac comment block 0xFFFFFF", "flac", "fLaC" + BlocFlac(0, Zeros(34), false) + Octets({0x84, 0xFF, 0xFF, 0xFF}) +
                                                  CommentairesVorbis("v", {"TITLE=t"}));
  ajouter("flac vendor length 0xFFFFFFFF", "flac", "fLaC" + BlocFlac(4, Le(0xFFFFFFFF, 4) + Zeros(20), true));
  // Two lies of different kinds: the first comment is sound, but a loop trusting the count would
  // go round four billion times.
  ajouter("flac comment count 0xFFFFFFFF", "flac", "fLaC" + BlocFlac(4, Le(1, 4) + "v" + Le(0xFFFFFFFF, 4) + Le(7, 4) + "TITLE=t", true));
  ajouter("flac comment length 0xFFFFFFFF", "flac", "fLaC" + BlocFlac(4, Le(1, 4) + "v" + Le(2, 4) + Le(0xFFFFFFFF, 4) + "TITLE=t", true));
  // The block has 20 bytes, and the 40 claimed stay inside the file thanks to the block behind it:
  // only a check against the block itself notices.
  ajouter("flac comment length past block", "flac", "fLaC" + BlocFlac(4, Le(1, 4) + "v" + Le(1, 4) + Le(40, 4) + "TITLE=t", false) +
                                                     BlocFlac(1, Zeros(60), true));
  // In turn a name without '=', an '=' without a name, an empty comment and a name with an empty
  // value.
  ajouter("flac comment without '='", "flac", "fLaC" + BlocFlac(4, CommentairesVorbis("v", {"TITLE", "=", "", "ARTIST="}), true));
  // None of the 2000 blocks is marked as the last, so the walk has to end with the file.
  ajouter("flac endless empty blocks", "flac", "fLaC" + [] {
            QByteArray b;
            for (int i = 0; i < 2000; ++i) b += BlocFlac(1, {}, false);
            return b;
          }());

  // The page announces 255 * 255 = 65025 bytes, and 17 follow.
  ajouter("ogg segments past the end", "ogg", QByteArray("OggS") + Octets({0, 2}) + Zeros(20) + Octets({255}) + QByteArray(255, char(255)) + "\x03vorbis" + Zeros(10));
  // Pages without any segment bring no packet; the reader must still move on by the 27 bytes of
  // each header.
  ajouter("ogg page count 0", "ogg", QByteArray("OggS") + Octets({0, 2}) + Zeros(20) + Octets({0}) + "OggS" + Octets({0, 0}) + Zeros(20) + Octets({0}));
  ajouter("ogg comment packet never ends", "ogg", [] {
            QByteArray b = PageOgg(2, 0, Lacage(30), IdentificationVorbis());
            QByteArray paquet = "\x03vorbis" + Le(0xFFFFFF, 4);
            // Each page has four values of 255 and no smaller one, so the packet stays open until
            // the file ends. Only the first page carries the start of the packet; after clear()
            // the others are zeros.
            for (int i = 1; i < 12; ++i) {
              b += PageOgg(i == 1 ? 0 : 1, i, QByteArray(4, char(255)), (paquet + Zeros(1020)).left(1020));
              paquet.clear();
            }
            return b;
          }());
  ajouter("ogg vendor length 0xFFFFFFFF", "ogg", FluxOgg({IdentificationVorbis(), "\x03vorbis" + Le(0xFFFFFFFF, 4) + Zeros(20)}, 4));
  ajouter("ogg comment count 0xFFFFFFFF", "ogg", FluxOgg({IdentificationVorbis(), "\x03vorbis" + Le(0, 4) + Le(0xFFFFFFFF, 4) + Le(7, 4) + "TITLE=t"}, 4));
  // 0x80000000 is the smallest signed 32-bit number, negative once it goes through an int.
  ajouter("ogg comment length 0x80000000", "ogg", FluxOgg({IdentificationVorbis(), "\x03vorbis" + Le(0, 4) + Le(2, 4) + Le(0x80000000, 4) + "TITLE=t"}, 4));
  ajouter("opus tags length 0xFFFFFFFF", "ogg", FluxOgg({"OpusHead" + Zeros(11), "OpusTags" + Le(3, 4) + "lib" + Le(1, 4) + Le(0xFFFFFFFF, 4) + "title=x"}, 4));

  // The size of 64 leaves room for 32 bytes of items at most, against four billion announced. The
  // 12 zeros complete the 32-byte footer.
  ajouter("ape item count huge", "ape", "MAC " + Zeros(100) + "APETAGEX" + Le(2000, 4) + Le(64, 4) + Le(0xFFFFFFFF, 4) + Zeros(12) + v1);
  const QByteArray items = ItemApe("Title", "t") + ItemApe("Artist", "a");
  // The items in these three files are valid and take 31 bytes, so the right size would be 63.
  // Only the size changes: the maximum, then 0, which is less than the footer itself, then 5000,
  // which starts before a file of 67 bytes.
  ajouter("ape tag size 0xFFFFFFFF", "mpc", "MPCK" + Zeros(100) + items + "APETAGEX" + Le(2000, 4) + Le(0xFFFFFFFF, 4) + Le(2, 4) + Zeros(12));
  ajouter("ape tag size 0", "mpc", "MPCK" + Zeros(100) + items + "APETAGEX" + Le(2000, 4) + Le(0, 4) + Le(2, 4) + Zeros(12));
  ajouter("ape tag size past the start", "mpc", "MPCK" + items + "APETAGEX" + Le(2000, 4) + Le(5000, 4) + Le(2, 4) + Zeros(12));
  ajouter("ape item size 0xFFFFFFFF", "ape", "MAC " + Zeros(100) + TagApe({Le(0xFFFFFFFF, 4) + Le(0, 4) + "Title" + '\0' + "t", ItemApe("Artist", "a")}, false));
  ajouter("ape item size 0x80000000", "wv", "wvpk" + Zeros(100) + TagApe({Le(0x80000000, 4) + Le(0, 4) + "Title" + '\0' + "t"}, false));
  // The key has no closing zero before the footer, so a search for it must stop at the end of the
  // items.
  ajouter("ape key without end", "ape", "MAC " + Zeros(100) + TagApe({Le(1, 4) + Le(0, 4) + QByteArray(300, 'K')}, false));
  // The file is nothing but its 32-byte footer, with no room for the 5 items it promises.
  ajouter("ape footer only", "ape", "APETAGEX" + Le(2000, 4) + Le(32, 4) + Le(5, 4) + Zeros(12));

  const QByteArray enteteAsf = GuidEntete;
  // 2^63 turns negative in a signed 64-bit integer, and 2^64 - 1 in the next file becomes -1;
  // adding an offset to the latter wraps round.
  ajouter("asf header size 2^63", "wma", enteteAsf + Le(uint64_t(1) << 63, 8) + Le(1, 4) + Octets({1, 2}) + DescriptionAsf(Asf16("t"), Asf16("a")));
  ajouter("asf header size 2^64-1", "wma", enteteAsf + Le(~uint64_t(0), 8) + Le(1, 4) + Octets({1, 2}) + DescriptionAsf(Asf16("t"), Asf16("a")));
  ajouter("asf child size 2^63", "wma", enteteAsf + Le(200, 8) + Le(2, 4) + Octets({1, 2}) + GuidProprietes + Le(uint64_t(1) << 63, 8) + Zeros(100));
  // With a size of 0 a walk that adds the size would stay on the same child, up to five times
  // here.
  ajouter("asf child size 0", "asf", enteteAsf + Le(200, 8) + Le(5, 4) + Octets({1, 2}) + GuidProprietes + Le(0, 8) + Zeros(100));
  // One byte less than the 24 of an object's own head, so the size of the data would be -1.
  ajouter("asf child size 23", "asf", enteteAsf + Le(200, 8) + Le(5, 4) + Octets({1, 2}) + GuidProprietes + Le(23, 8) + Zeros(100));
  // 200 children of 24 bytes are real; the count and the header size both go beyond them.
  ajouter("asf object count 0xFFFFFFFF", "wma", enteteAsf + Le(0x100000, 8) + Le(0xFFFFFFFF, 4) + Octets({1, 2}) + [] {
            QByteArray b;
            for (int i = 0; i < 200; ++i) b += ObjetAsf(GuidProprietes, {});
            return b;
          }());
  // The object's size of 34 covers its head and the five lengths only, while two texts of 65535
  // bytes are announced. The cut at 120 leaves 56 bytes after it.
  ajouter("asf description lengths 0xFFFF", "wma",
          Asf({GuidDescription + Le(34, 8) + Le(0xFFFF, 2) + Le(0xFFFF, 2) + Zeros(6)}).left(120));
  ajouter("asf description size 2^63", "wma", Asf({GuidDescription + Le(uint64_t(1) << 63, 8) + Le(4, 2) + Le(4, 2) + Zeros(6) + "t\0a\0"}));
  // The length is passed to QByteArray because the text holds zeros. 5 bytes and 1 byte both end
  // on half a UTF-16 unit.
  ajouter("asf description odd lengths", "wma", Asf({DescriptionAsf(QByteArray("T\0i\0t", 5), QByteArray("A", 1))}));

  ajouter("vqf chunk size 0xFFFFFFFF", "vqf", "TWIN97012000" + Be(0xFFFFFFFF, 4) + "COMM" + Be(0xFFFFFFFF, 4) + Zeros(40) + "NAME" + Be(0xFFFFFFFF, 4) + "x");
  // Offset 4 is the size field, right behind the four letters of the chunk, so the chunk is well
  // formed but for its size.
  ajouter("vqf name size 0x7FFFFFFF", "vqf", Vqf(MorceauVqf("NAME", "n").replace(4, 4, Be(0x7FFFFFFF, 4)) + MorceauVqf("AUTH", "a")));
  // 500 chunks of 8 bytes make 4000, half the size the file announces; each advances by its head
  // alone.
  ajouter("vqf chunks of size 0", "vqf", "TWIN97012000" + Be(8000, 4) + [] {
            QByteArray b;
            for (int i = 0; i < 500; ++i) b += MorceauVqf("COMM", {});
            return b;
          }());

  // The three texts have no closing zero anywhere, so the search must stop at the end of the
  // bytes.
  ajouter("ym without zero bytes", "ym", "YM5!LeOnArd!" + QByteArray(200, 'A'));
  ajouter("it title without zero", "it", "IMPM" + QByteArray(3000, 'T'));
  ajouter("s3m title without zero", "s3m", QByteArray(3000, 'S'));
  ajouter("mod of 0xFF", "mod", QByteArray(2000, char(0xFF)));
  // Tabs only: once cleaned nothing remains of the title, and an empty one is a fault for
  // TitreValide.
  ajouter("xm title of control bytes", "xm", "Extended Module: " + QByteArray(20, char(9)) + Zeros(100));
  ajouter("mdl title of high bytes", "mdl", "DMDL" + QByteArray(60, char(0xC3)));
  return f;
}

// What the first bytes of a file of each extension must be for its reader to go further.
QByteArray Signature(const QString& extension) {
  // Built at the first call, when the GUID constants above are already initialised. An extension
  // missing here gets an empty signature. mod and s3m have an empty one on purpose, their marks
  // not being at the start.
  static const QHash<QString, QByteArray> signatures = {
      {"669", "if"}, {"aac", "AAC"}, {"ape", "MAC "}, {"asf", GuidEntete}, {"flac", "fLaC"}, {"it", "IMPM"},
      {"la", "LA04"}, {"mdl", "DMDL"}, {"mid", "MThd"}, {"mod", ""}, {"mp+", "MP+"}, {"mp1", "ID3\x03"},
      {"mp2", "ID3\x04"}, {"mp3", "ID3\x03"}, {"mpc", "MPCK"}, {"ofr", "OFR "}, {"ogg", "OggS"}, {"pac", "LPAC"},
      {"rka", "RKA7"}, {"s3m", ""}, {"shn", "ajkg"}, {"vqf", "TWIN97012000"}, {"wav", "RIFF"}, {"wma", GuidEntete},
      {"wv", "wvpk"}, {"xm", "Extended Module: "}, {"ym", "YM5!LeOnArd!"}};
  return signatures.value(extension);
}

// The same extensions as the keys of Signature: one added here alone would run without its
// signature.
const QStringList ExtensionsParDefaut = {"669", "aac", "ape", "asf", "flac", "it",  "la",  "mdl", "mid", "mod",
                                         "mp+", "mp1", "mp2", "mp3", "mpc",  "ofr", "ogg", "pac", "rka", "s3m",
                                         "shn", "vqf", "wav", "wma", "wv",   "xm",  "ym"};

}  // namespace

// Holds one file on disk and its copy in memory, which the tests must keep equal. Qt Test runs
// each private slot once per row of its _data function.
class TestRobustesse : public QObject {
  Q_OBJECT

  QTemporaryDir dossier;
  // Emptied by init before each row, so the faults shown belong to that row.
  QStringList fautes;  // the first faults met, named by their case
  int executions = 0;
  QByteArray ecrits;   // the bytes of the file on disk, when Ecrire wrote it
  // Read once, since each run goes through the whole list.
  const QStringList extensionsProprietes = ExtensionsProprietes();

  QString CheminNatif(const QString& extension) const { return dossier.filePath("essai." + extension); }

  // Returns true for the error title or a clean one; otherwise writes the reason in raison, which
  // is left alone on success.
  static bool TitreValide(const QString& titre, QString* raison) {
    if (titre == QLatin1String("@//erreur")) return true;
    auto faute = [&](const QString& texte) {
      *raison = texte;
      return false;
    };
    if (titre.isEmpty()) return faute("empty title");
    // Two values at their longest and the three characters of " - ". The 511 in the message is
    // that sum for a limit of 254 and does not follow the constant.
    if (titre.size() > 2 * LongueurMaxValeur + 3) return faute("title longer than 511 characters");
    // front and back need a title that is not empty, which the test above has settled.
    if (titre.front() == QLatin1Char(' ') || titre.back() == QLatin1Char(' ')) return faute("blank at an end");
    // The first letter is upper-cased after the cleaning; a final "Ã" is left as it is.
    for (qsizetype i = 1; i < titre.size(); ++i) {
      const QChar c = titre[i];
      // A final U+00C3 is let through only at the last position; the same character elsewhere must
      // pass CaractereAdmis.
      if (c == QLatin1Char(' ') || CaractereAdmis(c) || (i + 1 == titre.size() && c.unicode() == 0xC3)) continue;
      return faute(QString("character U+%1 at %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(i));
    }
    return true;
  }

  // One run of LireTitre on the file as it is on disk.
  QString Executer(const QString& extension, qint64 tailleAttendue) {
    // Runs the title reader on the disk file, then the properties' readers on ecrits, and notes
    // faults without stopping. tailleAttendue must be the size of the file on disk at that moment.
    ++executions;
    // A Windows path that does not exist here, given next to the native one. Its base name matches
    // the real file's, so "Essai" is expected either way.
    const QString chemin = "D:\\Robustesse\\essai." + extension;
    TitreEtTaille lu;
    // One deadline of 10 seconds covers LireTitre and all the properties' readers, so that an
    // endless loop ends the run with a signal instead of hanging. The alarm is cancelled on each
    // way out below, or it could strike during a later case.
    alarm(10);
    try {
      lu = LireTitre(chemin, CheminNatif(extension));
    } catch (const std::exception& e) {
      Noter(QString("exception left LireTitre: %1").arg(e.what()));
      alarm(0);
      return {};
    } catch (...) {
      Noter("exception left LireTitre");
      alarm(0);
      return {};
    }
    // The test is on null and not on empty, so that an empty but existing array still goes to the
    // readers.
    if (!ecrits.isNull()) {
      for (const QString& e : extensionsProprietes) {
        // A new reader for each extension, so nothing the previous one did to it carries over.
        // Each format's reader thus also meets files of the other formats.
        LecteurOctets vue(ecrits);
        VerifierProprietes(LireProprietes(vue, e), e);
      }
    }
    alarm(0);
    // The properties LireTitre found by itself are held to the same rule as the direct reads.
    VerifierProprietes(lu.Proprietes, "." + extension.toUpper());
    QString raison;
    if (!TitreValide(lu.TitreLu, &raison)) Noter(raison + ": \"" + lu.TitreLu + "\"");
    // The size is checked even when the title is an error, so LireTitre must fill it in that case
    // too.
    if (lu.TailleLue != tailleAttendue) Noter(QString("TailleLue %1, file has %2").arg(lu.TailleLue).arg(tailleAttendue));
    return lu.TitreLu;
  }

  // Each value unknown or positive, whatever the bytes.
  void VerifierProprietes(const ProprietesAudio& p, const QString& extension) {
    // An unknown value must be an empty optional: a zero counts as a fault here, just like a
    // negative number.
    if ((p.DureeMs && *p.DureeMs <= 0) || (p.DebitKbits && *p.DebitKbits <= 0) || (p.FrequenceHz && *p.FrequenceHz <= 0) ||
        (p.Canaux && *p.Canaux <= 0))
      Noter("properties out of range under " + extension);
  }

  void Noter(const QString& faute) {
    // At most 40 faults are kept per row, since one cause can repeat over thousands of
    // truncations. The text starts with the current case, so Cas must have been called before.
    if (fautes.size() < 40) fautes << QString::fromUtf8(GardeCas::Courant) + ": " + faute;
  }

  void Ecrire(const QString& extension, QByteArrayView octets) {
    const QByteArray natif = QFile::encodeName(CheminNatif(extension));
    // A new file each time: rewriting a file truncated to zero makes ext4 flush it on close.
    ::unlink(natif.constData());
    // O_EXCL makes the open fail if the old file is still there, so no byte of an earlier case can
    // remain.
    const int fd = ::open(natif.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, octets.data(), octets.size()), octets.size());
    ::close(fd);
    // A real copy, as the view may point into a temporary of the caller. It comes last, once the
    // disk holds the same bytes.
    ecrits = octets.toByteArray();
  }

  void Cas(const char* sorte, const char* nom, qint64 longueur) {
    // Written into a fixed buffer of plain characters, cut if too long, so the name can be read
    // after a sanitizer has stopped the program without building a string.
    snprintf(GardeCas::Courant, sizeof GardeCas::Courant, "%s \"%s\", length %lld", sorte, nom, static_cast<long long>(longueur));
  }

  void VerifierFautes() {
    // QFAIL returns from this function only, so the tests call it as their last step.
    if (!fautes.isEmpty()) QFAIL(qPrintable(fautes.join('\n')));
  }

  // Every length up to 4 KiB, a stride beyond, and every one of the last 600 bytes.
  static QList<qint64> Longueurs(qint64 n) {
    // One pass gives the lengths in ascending order without duplicates, 0 and n included. Up to
    // 16384 bytes every length is taken; for 30138 bytes they are 0 to 4096, the multiples of 61,
    // then 29538 to 30138.
    QList<qint64> longueurs;
    for (qint64 l = 0; l <= n; ++l)
      if (l <= 4096 || n <= 16384 || l % 61 == 0 || l >= n - 600) longueurs << l;
    return longueurs;
  }

  static void ColonnesFixtures(const QList<Fixture>& liste) {
    // The column names are the ones QFETCH looks up by variable name in the tests, so they have to
    // change together.
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("attendu");
    for (const auto& f : liste) QTest::newRow(f.nom) << QString(f.extension) << f.octets << f.attendu;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dossier.isValid());
    GardeCas::Installer("test_robustesse", "LireTitre");
  }
  void init() { fautes.clear(); }

  // The fixtures are what their readers accept: their truncations test more than a signature.
  void FixturesValides_data() { ColonnesFixtures(Fixtures()); }
  void FixturesValides() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    QFETCH(QString, attendu);
    // The case is named before the file is touched, so a failure in Ecrire or later already
    // carries its name.
    Cas("fixture", QTest::currentDataTag(), octets.size());
    Ecrire(extension, octets);
    QCOMPARE(Executer(extension, octets.size()), attendu);
    VerifierFautes();
  }

  // The sound fixtures (and the YM, TwinVQ and WAV ones) are read whole: their truncations and
  // mutations then reach every field of the properties' readers.
  void SonsLus_data() {
    // The three extra files are picked by their name in Fixtures: renaming one there would
    // silently drop it from this test.
    QList<Fixture> sons = Sons();
    for (const Fixture& f : Fixtures())
      if (QByteArrayList{"ym", "vqf name + auth", "wav"}.contains(f.nom)) sons << f;
    ColonnesFixtures(sons);
  }
  void SonsLus() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    // Reads from memory without Executer, so this test uses neither the disk file nor fautes.
    LecteurOctets vue(octets);
    const ProprietesAudio lu = LireProprietes(vue, "." + extension.toUpper());
    // The message prints -1 when the duration is unknown, which sets it apart from a zero.
    QVERIFY2(lu.DureeMs && *lu.DureeMs > 0, qPrintable(QString::number(lu.DureeMs.value_or(-1))));
    // Only the YM format records nothing but its length.
    if (extension != QLatin1String("ym")) QVERIFY(lu.DebitKbits && lu.FrequenceHz && lu.Canaux);
  }

  // Every truncation, the file cut down one byte at a time.
  void Troncatures_data() { ColonnesFixtures(Fixtures() + Adversaires()); }
  void Troncatures() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    Ecrire(extension, octets);
    const QList<qint64> longueurs = Longueurs(octets.size());
    const QByteArray natif = QFile::encodeName(CheminNatif(extension));
    // From the longest to the shortest, so that one file written once only shrinks. In the other
    // order truncate would fill the growing file with zeros in place of the real bytes.
    for (auto l = longueurs.crbegin(); l != longueurs.crend(); ++l) {
      QCOMPARE(::truncate(natif.constData(), *l), 0);
      // Ecrire is not called in this loop, so the copy in memory is cut here to stay equal to the
      // file.
      ecrits = octets.left(*l);
      Cas("truncation of", QTest::currentDataTag(), *l);
      Executer(extension, *l);
    }
    VerifierFautes();
  }

  // Every tail: what an end-anchored reader (ID3v1, APEv2) sees of a file cut at its start.
  void Queues_data() { ColonnesFixtures(Fixtures() + Adversaires()); }
  void Queues() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    for (qint64 l : Longueurs(octets.size())) {
      Cas("last bytes of", QTest::currentDataTag(), l);
      // The start of the file moves with each length, so unlike a truncation every tail needs a
      // new file.
      Ecrire(extension, QByteArrayView(octets).last(l));
      Executer(extension, l);
    }
    VerifierFautes();
  }

  // Copies with a few bytes changed, often into large lengths.
  void Mutations_data() { ColonnesFixtures(Fixtures()); }
  void Mutations() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    // qHash is called with its default seed of 0, not the random one of QHash, so a row gets the
    // same mutants when it is run again.
    std::mt19937 alea(qHash(QByteArray(QTest::currentDataTag())));
    // ROBUSTESSE_MUTANTS runs more of them by hand.
    const int mutants = qEnvironmentVariableIntValue("ROBUSTESSE_MUTANTS") > 0 ? qEnvironmentVariableIntValue("ROBUSTESSE_MUTANTS") : 300;
    for (int essai = 0; essai < mutants; ++essai) {
      QByteArray mutant = octets;
      const int changements = 1 + alea() % 4;
      // The test for an empty file keeps the remainder by mutant.size() below from dividing by
      // zero.
      for (int c = 0; c < changements && !mutant.isEmpty(); ++c) {
        // Headers and lengths sit near the ends; half the changes land there.
        qsizetype position = alea() % mutant.size();
        // Half the changes move to the first 128 or the last 192 bytes. Both forms stay in range
        // for short files, because a remainder is never larger than the position it comes from.
        if (alea() % 2) position = alea() % 2 ? position % 128 : mutant.size() - 1 - position % 192;
        // 0 changes one byte at random, 1 writes up to four 0xFF, the largest plain length, and 2
        // up to four 0x7F, the largest syncsafe one.
        const int sorte = alea() % 3;
        // Cut near the end, so a change does not write past the last byte.
        const int largeur = std::min<qsizetype>(4, mutant.size() - position);
        for (int k = 0; k < (sorte == 0 ? 1 : largeur); ++k)
          mutant[position + k] = sorte == 1 ? char(0xFF) : sorte == 2 ? char(0x7F) : char(alea());
      }
      char nom[300];
      // The number of the mutant goes into the name: with the fixed seed it is enough to find the
      // same bytes again.
      snprintf(nom, sizeof nom, "%s, mutant %d", QTest::currentDataTag(), essai);
      Cas("mutation of", nom, mutant.size());
      Ecrire(extension, mutant);
      Executer(extension, mutant.size());
    }
    VerifierFautes();
  }

  // Random bytes under every extension, bare and behind the extension's signature.
  void OctetsAleatoires_data() {
    QTest::addColumn<QString>("extension");
    for (const auto& e : ExtensionsParDefaut) QTest::newRow(qPrintable(e)) << e;
  }
  void OctetsAleatoires() {
    QFETCH(QString, extension);
    // Chosen around the edges the readers depend on: 32 for an APE footer, 128 for ID3v1, 160 for
    // both together, and 4096.
    const QList<int> tailles = {0, 1, 2, 3, 4, 5, 8, 10, 11, 16, 31, 32, 33, 36, 64, 127, 128, 129, 159, 160, 161,
                                200, 512, 1000, 1541, 2048, 3077, 4095, 4096, 4097, 5000, 6000, 8191, 8192};
    const QByteArray signature = Signature(extension);
    for (int graine = 1; graine <= 3; ++graine)
      for (int taille : tailles) {
        // Size and seed number both enter the seed, so a longer file is not just a shorter one
        // continued.
        const QByteArray nu = Bruit(taille, graine * 7919 + taille);
        QByteArray signe = signature + nu;
        // Cut to the same size as the bare bytes, but never into the signature: for flac and a
        // size of 10, "fLaC" and 6 bytes of noise; for a size of 2, "fLaC" alone.
        signe.truncate(std::max<qsizetype>(taille, signature.size()));
        // The bare bytes first, then the signed ones. For mod and s3m, whose signature is empty,
        // both rounds use the same bytes.
        for (int signee = 0; signee < 2; ++signee) {
          const QByteArray& octets = signee ? signe : nu;
          char nom[200];
          snprintf(nom, sizeof nom, ".%s seed %d%s", qPrintable(extension), graine, signee ? " signed" : "");
          Cas("random bytes", nom, octets.size());
          Ecrire(extension, octets);
          Executer(extension, octets.size());
        }
      }
    VerifierFautes();
  }

  // The hostile files on their own: each gives a title (printed for the record).
  void LongueursHostiles_data() { ColonnesFixtures(Adversaires()); }
  void LongueursHostiles() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, octets);
    Cas("hostile", QTest::currentDataTag(), octets.size());
    Ecrire(extension, octets);
    // No title is compared, as the list has none: Executer checks that it is valid, and the log
    // shows what each file gave.
    const QString titre = Executer(extension, octets.size());
    qInfo("%s -> %s", QTest::currentDataTag(), qPrintable(titre));
    VerifierFautes();
  }

  // The count covers all tests of the program, as executions is never reset.
  void cleanupTestCase() { qInfo("%d runs of LireTitre", executions); }
};

// Needs no display, as it creates a QCoreApplication only. The moc file is included below because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRobustesse)
#include "test_robustesse.moc"
