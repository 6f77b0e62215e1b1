/*
 * Turns rich text bytes into a QTextDocument in a single forward pass. ChargerAide checks the file
 * and passes its bytes to LireRtf, which runs a Lecteur over them. Braces save and restore a
 * Style, control words change it, and characters gather in a buffer that is inserted when their
 * format changes or a paragraph ends. Skipped groups go through the same loop, so that their
 * braces still balance. Limits on depth, numbers, colours and file size bound the work for odd
 * input.
 */
#include "help/lecteurrtf.h"

#include <QColor>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <utility>
#include <vector>

#include "tags/texte.h"

namespace {

// Deeper groups are dropped whole; a help text never nests this far.
constexpr int ProfondeurMax = 64;
// The highest colour index kept: with entry 0 the table holds up to 257 entries.
constexpr int CouleursMax = 256;
// Control words are at most 32 letters, their parameters a signed 16- or 32-bit number.
constexpr int LettresMax = 32;
// Ten digits give at most 9,999,999,999, which fits a long long; Borner then reduces it to the
// range of each word.
constexpr int ChiffresMax = 10;
// A larger file is no help text (ours is a few kilobytes): reading it would hold the window
// for more than a fraction of a second.
constexpr qint64 TailleMax = 2 * 1024 * 1024;

// Where the current group's content goes: into the document, nowhere, or into the colour table.
enum class Destination { Texte, Ignoree, Couleurs };

// What a group carries and gets back when it closes.
struct Style {
  bool gras = false, italique = false, souligne = false;
  // Sizes are in half points, so 24 is 12 points.
  int demiPoints = 24;
  // Index into the colour table; 0 leaves the text in the default colour.
  int couleur = 0;
  int sauterU = 1;
  Qt::Alignment alignement = Qt::AlignLeft;
  int avant = 0, apres = 0, retrait = 0;  // paragraph spacing and indent, in twips
  Destination destination = Destination::Texte;
};

bool EstLettre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool EstChiffre(char c) { return c >= '0' && c <= '9'; }
int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Compares just the fields that FormatCaracteres reads. A field newly used there must be added
// here, or a change of it would not start a new format.
bool MemeApparence(const Style& a, const Style& b) {
  return a.gras == b.gras && a.italique == b.italique && a.souligne == b.souligne && a.demiPoints == b.demiPoints &&
         a.couleur == b.couleur;
}

// Clamps before narrowing to int, so a ten-digit parameter cannot wrap round.
int Borner(long long valeur, int bas, int haut) { return int(std::clamp<long long>(valeur, bas, haut)); }

// Words that stand for one character.
const std::pair<const char*, char16_t> MotsCaracteres[] = {
    {"line", QChar::LineSeparator}, {"tab", u'\t'},      {"cell", u'\t'},      {"emdash", 0x2014},
    {"endash", 0x2013},             {"lquote", 0x2018},  {"rquote", 0x2019},   {"ldblquote", 0x201C},
    {"rdblquote", 0x201D},          {"bullet", 0x2022},  {"emspace", 0x2003},  {"enspace", 0x2002}};

bool DestinationIgnoree(QByteArrayView mot) {
  static const char* const ignorees[] = {
      "fonttbl",   "stylesheet",   "info",      "pict",     "fldinst",    "header",
      "headerl",   "headerr",      "headerf",   "footer",   "footerl",    "footerr",
      "footerf",   "footnote",     "object",    "filetbl",  "listtable",  "listoverridetable",
      "revtbl",    "rsidtbl",      "generator", "xmlnstbl", "themedata",  "colorschememapping",
      "datastore", "latentstyles", "pn",        "author",   "operator",   "title",
      "subject",   "keywords",     "comment",   "doccomm",  "nonshppict", "shp"};
  return std::any_of(std::begin(ignorees), std::end(ignorees), [&](const char* nom) { return mot == nom; });
}

// The parser's state for one reading. It keeps a view of the bytes and not a copy, so they must
// outlive it.
class Lecteur {
 public:
  Lecteur(QByteArrayView octets, QTextDocument& document) : octets(octets), curseur(&document) {}

  void Lire() {
    // One edit block around all insertions lets the document update its layout once at the end.
    curseur.beginEditBlock();
    while (position < octets.size()) {
      const char c = octets[position++];
      if (c == '{') {
        OuvrirGroupe();
      } else if (c == '}') {
        FermerGroupe();
      } else if (c == '\\') {
        Controle();
      } else if (c == '\r' || c == '\n' || c == '\0') {
        // Line ends in the file are layout of the file, not of the text.
      } else if (DestinationCourante() == Destination::Couleurs) {
        // Within the colour table only the semicolon counts as text: it ends an entry.
        if (c == ';') AjouterCouleur();
      } else if (Ignore()) {
        // Text of a skipped group.
      } else if (c == '\t') {
        Texte(QChar(u'\t'));
      } else if (uint8_t(c) >= 0x80) {
        // Bytes from 0x80 up are decoded one at a time by Decoder1252, whatever character set the
        // file declares.
        Texte(Decoder1252(QByteArrayView(&c, 1)).front());
      } else if (uint8_t(c) >= 0x20) {
        Texte(QChar(QLatin1Char(c)));
      }
    }
    // The last paragraph may have no \par after it, so its waiting text and its block format are
    // applied here.
    Vider();
    curseur.setBlockFormat(FormatParagraphe());
    curseur.endEditBlock();
  }

 private:
  Destination DestinationCourante() const { return enTrop > 0 ? Destination::Ignoree : style.destination; }
  bool Ignore() const { return DestinationCourante() != Destination::Texte; }

  void OuvrirGroupe() {
    sauter = 0;
    if (enTrop > 0 || pile.size() >= ProfondeurMax) {
      ++enTrop;
      return;
    }
    pile.push_back(style);
  }

  // Closes the uncounted levels last: while enTrop is above 0 the brace belongs to a dropped
  // group, and popping the pile then would restore the wrong style.
  void FermerGroupe() {
    sauter = 0;
    if (enTrop > 0) {
      --enTrop;
      return;
    }
    // A closing brace too many is ignored.
    if (pile.empty()) return;
    // The destination is part of the style, so this also ends a skipped group or the colour table.
    style = pile.back();
    pile.pop_back();
  }

  // Reads what follows a backslash, with position already past it. In "\fs28 A" the word is "fs",
  // the parameter 28, the space is swallowed as the delimiter and A is left for the main loop.
  void Controle() {
    if (position >= octets.size()) return;
    const char c = octets[position];
    if (!EstLettre(c)) {
      ++position;
      Symbole(c);
      return;
    }
    const qsizetype debut = position;
    while (position < octets.size() && EstLettre(octets[position]) && position - debut < LettresMax) ++position;
    const QByteArrayView mot = octets.sliced(debut, position - debut);
    bool negatif = false, aParametre = false;
    long long parametre = 0;
    // A minus sign belongs to the word only when a digit follows; otherwise it stays as text.
    if (position + 1 < octets.size() && octets[position] == '-' && EstChiffre(octets[position + 1])) {
      negatif = true;
      ++position;
    }
    int chiffres = 0;
    while (position < octets.size() && EstChiffre(octets[position])) {
      // Further digits are read and dropped: the number stays within what a parameter holds.
      if (chiffres++ < ChiffresMax) parametre = parametre * 10 + (octets[position] - '0');
      aParametre = true;
      ++position;
    }
    if (negatif) parametre = -parametre;
    // Only one space is a delimiter; a second one is text.
    if (position < octets.size() && octets[position] == ' ') ++position;
    Mot(mot, aParametre, parametre);
  }

  void Symbole(char c) {
    switch (c) {
      case '\'': {
        // Each digit is read only if it lies within the bytes, and -1 stands for both a missing
        // and a wrong digit.
        const int fort = position < octets.size() ? Hexa(octets[position]) : -1;
        const int faible = fort >= 0 && position + 1 < octets.size() ? Hexa(octets[position + 1]) : -1;
        if (faible < 0) {
          // A cut escape shows nothing, not even its first digit.
          if (fort >= 0) ++position;
          return;
        }
        // Both digits are consumed even in a skipped group. For \'e9 the byte is 14 * 16 + 9 =
        // 233.
        position += 2;
        if (DestinationCourante() == Destination::Couleurs || Ignore()) return;
        const char octet = char(fort * 16 + faible);
        Texte(Decoder1252(QByteArrayView(&octet, 1)).front());
        return;
      }
      case '\\':
      case '{':
      case '}':
        if (!Ignore()) Texte(QChar(QLatin1Char(c)));
        return;
      case '~':
        if (!Ignore()) Texte(QChar(0x00A0));
        return;
      case '_':
        if (!Ignore()) Texte(QChar(0x2011));
        return;
      case '*':
        // Skips the rest of the group whatever word follows the star.
        style.destination = Destination::Ignoree;
        return;
      case '\r':
      // A backslash at the end of a line acts as \par.
      case '\n':
        if (!Ignore()) Paragraphe();
        return;
      default:
        // "\-" (optional hyphen), "\|", "\:" and the unknown ones show nothing.
        return;
    }
  }

  // The order of the tests matters: binary data is jumped over first, since its bytes could look
  // like braces, then the colour table takes its own words, and formatting words are reached only
  // in shown text.
  void Mot(QByteArrayView mot, bool aParametre, long long parametre) {
    // Binary data is skipped in every destination, and never past the file's end.
    if (mot == "bin") {
      // With a parameter of 500 and 20 bytes left, position moves by 20.
      if (parametre > 0) position += std::min<long long>(parametre, octets.size() - position);
      return;
    }
    if (DestinationCourante() == Destination::Couleurs) {
      const int valeur = Borner(parametre, 0, 255);
      int* composanteLue = mot == "red" ? &rouge : mot == "green" ? &vert : mot == "blue" ? &bleu : nullptr;
      if (composanteLue) {
        *composanteLue = valeur;
        // Marks the entry as having a colour of its own; an entry without one stays invalid and
        // means the default.
        composante = true;
      }
      return;
    }
    if (Ignore()) return;
    if (mot == "colortbl") {
      style.destination = Destination::Couleurs;
      return;
    }
    if (DestinationIgnoree(mot)) {
      style.destination = Destination::Ignoree;
      return;
    }
    for (const auto& [nom, caractere] : MotsCaracteres)
      if (mot == nom) return Texte(QChar(caractere));
    // A switch word is on when bare or with a number other than 0: \b and \b1 start bold, \b0 ends
    // it.
    const bool actif = !aParametre || parametre != 0;
    // With \cell giving a tab, \row makes each table row a line of tabbed text.
    if (mot == "par" || mot == "sect" || mot == "page" || mot == "row") {
      Paragraphe();
    } else if (mot == "b") {
      style.gras = actif;
    } else if (mot == "i") {
      style.italique = actif;
    } else if (mot == "ul" || mot == "uld" || mot == "uldb" || mot == "ulw" || mot == "uldash") {
      style.souligne = actif;
    } else if (mot == "ulnone") {
      style.souligne = false;
    } else if (mot == "plain") {
      style.gras = style.italique = style.souligne = false;
      style.demiPoints = 24;
      style.couleur = 0;
    } else if (mot == "pard") {
      style.alignement = Qt::AlignLeft;
      style.avant = style.apres = style.retrait = 0;
    } else if (mot == "sb") {
      // 1440 twips are an inch, which FormatParagraphe turns into 96 pixels.
      style.avant = Borner(parametre, 0, 1440);
    } else if (mot == "sa") {
      style.apres = Borner(parametre, 0, 1440);
    } else if (mot == "li") {
      style.retrait = Borner(parametre, 0, 7200);
    } else if (mot == "ql" || mot == "qr" || mot == "qc" || mot == "qj") {
      style.alignement = mot == "qr"   ? Qt::AlignRight
                         : mot == "qc" ? Qt::AlignHCenter
                         : mot == "qj" ? Qt::AlignJustify
                                       : Qt::AlignLeft;
    } else if (mot == "fs") {
      // Bounded to between 1 and 100 points.
      style.demiPoints = aParametre ? Borner(parametre, 2, 200) : 24;
    } else if (mot == "cf") {
      style.couleur = Borner(parametre, 0, CouleursMax);
    } else if (mot == "uc") {
      style.sauterU = Borner(parametre, 0, 10);
    } else if (mot == "u") {
      Unicode(parametre);
    }
    // Other words change nothing shown here.
  }

  // \uN gives a signed 16-bit code; the next \ucN characters are its stand-in for old readers.
  void Unicode(long long parametre) {
    // Negative codes are the upper half of the 16-bit range: -3913 becomes 61623.
    int code = Borner(parametre, -32768, 65535);
    if (code < 0) code += 65536;
    Texte(QChar(char16_t(code)));
    sauter = style.sauterU;
  }

  void AjouterCouleur() {
    // A new entry can give a colour to an index already in use, without any change of style, so
    // the format must be built again.
    formatValide = false;
    // "{\colortbl;\red255;}" gives an invalid entry 0 and red as entry 1. Entries past the limit
    // are dropped, so earlier indexes keep their colour.
    if (couleurs.size() < CouleursMax + 1) couleurs.push_back(composante ? QColor(rouge, vert, bleu) : QColor());
    rouge = vert = bleu = 0;
    composante = false;
  }

  void Texte(QChar c) {
    if (sauter > 0) {
      --sauter;
      return;
    }
    // Control characters, non-characters and the document's own frame markers stay out.
    const char16_t code = c.unicode();
    if ((code < 0x20 && code != u'\t') || (code >= 0xFDD0 && code <= 0xFDEF) || code >= 0xFFFE ||
        code == QChar::ObjectReplacementCharacter)
      return;
    // The format is built again only when what decides it changed.
    if (!formatValide || !MemeApparence(style, styleEnAttente)) {
      const QTextCharFormat format = FormatCaracteres();
      // Different styles can give equal formats, such as two indexes without a valid colour; the
      // run of text then goes on unbroken.
      if (format != formatEnAttente) {
        // The waiting text must go in with its old format before that is replaced.
        Vider();
        formatEnAttente = format;
      }
      styleEnAttente = style;
      formatValide = true;
    }
    enAttente += c;
  }

  // Ends the current block. The waiting text goes in first, then the block takes the paragraph
  // style as it stands now, so a \qc placed after the text still centres it. The new block starts
  // with the same formats.
  void Paragraphe() {
    sauter = 0;
    Vider();
    curseur.setBlockFormat(FormatParagraphe());
    curseur.insertBlock(FormatParagraphe(), FormatCaracteres());
  }

  void Vider() {
    if (enAttente.isEmpty()) return;
    curseur.insertText(enAttente, formatEnAttente);
    enAttente.clear();
  }

  QTextCharFormat FormatCaracteres() const {
    QTextCharFormat format;
    format.setFontWeight(style.gras ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italique);
    format.setFontUnderline(style.souligne);
    format.setFontPointSize(style.demiPoints / 2.0);
    // Index 0, an index beyond the table and an entry without a colour all leave the foreground
    // unset.
    if (style.couleur > 0 && style.couleur < int(couleurs.size()) && couleurs[style.couleur].isValid())
      format.setForeground(couleurs[style.couleur]);
    return format;
  }

  QTextBlockFormat FormatParagraphe() const {
    QTextBlockFormat format;
    format.setAlignment(style.alignement);
    // 15 twips a pixel.
    format.setTopMargin(style.avant / 15.0);
    format.setBottomMargin(style.apres / 15.0);
    format.setLeftMargin(style.retrait / 15.0);
    return format;
  }

  QByteArrayView octets;
  qsizetype position = 0;
  QTextCursor curseur;
  Style style;
  std::vector<Style> pile;
  int enTrop = 0;  // groups opened beyond ProfondeurMax and not closed yet
  int sauter = 0;  // stand-in characters still to skip after \uN
  QString enAttente;
  QTextCharFormat formatEnAttente;
  Style styleEnAttente;  // the style formatEnAttente was built from, while formatValide
  bool formatValide = false;
  std::vector<QColor> couleurs;
  // Components of the entry being read, until its semicolon stores and resets them.
  int rouge = 0, vert = 0, bleu = 0;
  bool composante = false;
};

}  // namespace

bool EstRtf(QByteArrayView octets) { return octets.startsWith(QByteArrayView("{\\rtf")); }

void LireRtf(QByteArrayView octets, QTextDocument& document) {
  document.clear();
  // Undo is off so that the insertions leave no history in memory.
  document.setUndoRedoEnabled(false);
  Lecteur(octets, document).Lire();
}

bool ChargerAide(const QString& chemin, QTextDocument& document) {
  QFile fichier(chemin);
  QByteArray octets;
  bool lu = fichier.open(QIODevice::ReadOnly) && fichier.size() <= TailleMax;
  if (lu) {
    // Asks for one byte more than allowed, so a file that grew after the size check is still found
    // too large.
    octets = fichier.read(TailleMax + 1);
    lu = fichier.error() == QFileDevice::NoError && octets.size() <= TailleMax;
  }
  // An empty file ends here too, as it lacks the opening mark.
  if (!lu || !EstRtf(octets)) {
    document.clear();
    document.setPlainText(AideIllisible);
    return false;
  }
  LireRtf(octets, document);
  return true;
}
