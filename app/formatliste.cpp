/*
 * Turns catalogue rows into CSV, JSON or M3U8 text. EcrireFormatListe writes what comes before the
 * rows, then receives them one by one from ParcourirListeDetaillee, builds each in a single reused
 * string and passes it to the output. The CSV and JSON builders follow the order of Colonnes by
 * hand, so a change of column must be made in all three places.
 */
#include "app/formatliste.h"

#include <QByteArray>
#include <array>
#include <charconv>
#include <string>

#include "app/sortiestandard.h"
#include "mainwindow/exportliste.h"

namespace {

// The columns of the CSV header and the keys of the JSON objects, in their order.
constexpr std::array<const char*, 10> Colonnes = {"titre", "chemin", "chemin natif", "taille", "cd",
                                                  "type", "durée ms", "débit", "fréquence", "canaux"};

// The longest qint64 takes 20 characters with its sign, so 24 always suffice and the error code of
// to_chars needs no test. No terminating zero is written, hence the explicit length.
void AjouterNombre(std::string& ligne, qint64 nombre) {
  char chiffres[24];
  const auto fin = std::to_chars(chiffres, chiffres + sizeof chiffres, nombre).ptr;
  ligne.append(chiffres, size_t(fin - chiffres));
}

// A text the engine gives as it is, unless another tool stored bytes that are not UTF-8:
// those become U+FFFD, so the file stays readable as UTF-8.
QByteArrayView Utf8(QByteArrayView texte, QByteArray& remplacement) {
  if (texte.isValidUtf8()) return texte;
  // The view returned points into this buffer, which is why the caller supplies it and must keep
  // it alive while reading the text.
  remplacement = QString::fromUtf8(texte).toUtf8();
  return remplacement;
}

// Quotes inside a quoted field are doubled: 5" mix becomes "5"" mix". A null text adds nothing,
// which leaves the field empty.
void AjouterChampCsv(std::string& ligne, QByteArrayView texte) {
  QByteArray remplacement;
  texte = Utf8(texte, remplacement);
  bool guillemets = false;
  for (const char c : texte)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') guillemets = true;
  if (!guillemets) {
    ligne.append(texte.data(), size_t(texte.size()));
    return;
  }
  ligne += '"';
  for (const char c : texte) {
    if (c == '"') ligne += '"';
    ligne += c;
  }
  ligne += '"';
}

// An unknown number leaves its field empty, distinct from a known 0; the caller writes the commas
// either way, so the columns stay aligned.
void AjouterNombreCsv(std::string& ligne, const std::optional<qint64>& nombre) {
  if (nombre) AjouterNombre(ligne, *nombre);
}

void AjouterCsv(std::string& ligne, const LigneDetaillee& detail) {
  const QByteArrayView textes[] = {detail.Titre, detail.Chemin, detail.CheminNatif};
  for (const QByteArrayView texte : textes) {
    AjouterChampCsv(ligne, texte);
    ligne += ',';
  }
  AjouterNombreCsv(ligne, detail.Taille);
  ligne += ',';
  AjouterChampCsv(ligne, detail.CD);
  ligne += ',';
  AjouterChampCsv(ligne, detail.Type);
  for (const std::optional<qint64>& nombre : {detail.DureeMs, detail.DebitKbits, detail.FrequenceHz, detail.Canaux}) {
    ligne += ',';
    AjouterNombreCsv(ligne, nombre);
  }
  ligne += "\r\n";
}

// A JSON string; every control character escaped, and the line and paragraph separators too,
// which some readers of JSON as script text take for line ends.
void AjouterChaineJson(std::string& ligne, QByteArrayView texte) {
  // Null means unknown and gives the bare word null; a text that is empty but not null goes on and
  // gives "".
  if (texte.isNull()) {
    ligne += "null";
    return;
  }
  QByteArray remplacement;
  texte = Utf8(texte, remplacement);
  static const char hexa[] = "0123456789abcdef";
  ligne += '"';
  // The characters that need nothing go over in runs.
  qsizetype debut = 0;
  // Appends the pending run from debut up to i, then moves debut past the characters being
  // replaced. With a"b, the quote at 1 sends out a and sets debut to 2; the final call at 3 sends
  // out b.
  const auto sauter = [&](qsizetype i, qsizetype longueur) {
    ligne.append(texte.data() + debut, size_t(i - debut));
    debut = i + longueur;
  };
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (c == '"' || c == '\\') {
      sauter(i, 1);
      ligne += '\\';
      ligne += char(c);
    } else if (c < 0x20) {
      sauter(i, 1);
      switch (c) {
        case '\n': ligne += "\\n"; break;
        case '\r': ligne += "\\r"; break;
        case '\t': ligne += "\\t"; break;
        case '\b': ligne += "\\b"; break;
        case '\f': ligne += "\\f"; break;
        default:
          ligne += "\\u00";
          ligne += hexa[c >> 4];
          ligne += hexa[c & 15];
      }
    } else if (c == 0xE2 && i + 2 < texte.size() && texte[i + 1] == char(0x80) &&
               (texte[i + 2] == char(0xA8) || texte[i + 2] == char(0xA9))) {
      sauter(i, 3);
      ligne += texte[i + 2] == char(0xA8) ? "\\u2028" : "\\u2029";
      // U+2028 and U+2029 take three bytes in UTF-8; the loop's own increment passes the third.
      i += 2;
    }
  }
  sauter(texte.size(), 0);
  ligne += '"';
}

void AjouterNombreJson(std::string& ligne, const std::optional<qint64>& nombre) {
  if (nombre) AjouterNombre(ligne, *nombre);
  else ligne += "null";
}

void AjouterJson(std::string& ligne, const LigneDetaillee& detail) {
  int colonne = 0;
  // Opens the object before the first key and puts a comma before the later ones. Each call moves
  // to the next column, so it must run exactly once before each value, ten times in all.
  const auto cle = [&] {
    ligne += colonne == 0 ? "{\"" : ",\"";
    ligne += Colonnes[colonne++];
    ligne += "\":";
  };
  for (const QByteArrayView texte : {detail.Titre, detail.Chemin, detail.CheminNatif}) {
    cle();
    AjouterChaineJson(ligne, texte);
  }
  cle();
  AjouterNombreJson(ligne, detail.Taille);
  cle();
  AjouterChaineJson(ligne, detail.CD);
  cle();
  AjouterChaineJson(ligne, detail.Type);
  for (const std::optional<qint64>& nombre : {detail.DureeMs, detail.DebitKbits, detail.FrequenceHz, detail.Canaux}) {
    cle();
    AjouterNombreJson(ligne, nombre);
  }
  ligne += '}';
}

// A title on the #EXTINF line; a line end in it would start a line of its own.
void AjouterM3u8(std::string& ligne, const LigneDetaillee& detail) {
  ligne += "#EXTINF:";
  // Rounded to the nearest second: 1499 ms gives 1, 1500 ms gives 2. An unknown duration is
  // written as -1.
  AjouterNombre(ligne, detail.DureeMs ? (*detail.DureeMs + 500) / 1000 : -1);
  ligne += ',';
  QByteArray remplacement;
  for (const char c : Utf8(detail.Titre, remplacement)) ligne += c == '\r' || c == '\n' ? ' ' : c;
  ligne += "\r\n";
  ligne.append(detail.CheminNatif.data(), size_t(detail.CheminNatif.size()));
  ligne += "\r\n";
}

}  // namespace

std::optional<FormatListe> FormatNomme(const QString& nom) {
  static const std::pair<const char*, FormatListe> formats[] = {
      {"texte", FormatListe::Texte}, {"csv", FormatListe::Csv}, {"json", FormatListe::Json}, {"m3u8", FormatListe::M3u8}};
  for (const auto& [texte, format] : formats)
    if (nom.compare(QLatin1String(texte), Qt::CaseInsensitive) == 0) return format;
  return std::nullopt;
}

void EcrireFormatListe(FormatListe format, BaseSqlite& base, const RequeteListe& requete, ServiceLecteurs& fso,
                       const QString& lecteurCD, SortieStandard& sortie) {
  std::string ligne;
  const auto ecrire = [&] { sortie.Ecrire(QByteArrayView(ligne.data(), qsizetype(ligne.size()))); };
  if (format == FormatListe::Csv) {
    for (const char* colonne : Colonnes) {
      if (!ligne.empty()) ligne += ',';
      ligne += colonne;
    }
    ligne += "\r\n";
  } else if (format == FormatListe::M3u8) {
    ligne += "#EXTM3U\r\n";
  }
  // For JSON the string is still empty here: the opening bracket waits for the first row.
  ecrire();
  qint64 lignes = 0;
  ParcourirListeDetaillee(base, requete, fso, lecteurCD, [&](const LigneDetaillee& detail) {
    ligne.clear();
    switch (format) {
      case FormatListe::Csv: AjouterCsv(ligne, detail); break;
      case FormatListe::Json:
        // The separator goes before each row, not after it, so no comma is left hanging behind the
        // last one.
        ligne += lignes == 0 ? "[\n" : ",\n";
        AjouterJson(ligne, detail);
        break;
      case FormatListe::M3u8:
        // Leaves only the callback, so the walk goes on with the next row.
        if (detail.CheminNatif.isNull()) return;
        AjouterM3u8(ligne, detail);
        break;
      case FormatListe::Texte: break;
    }
    ++lignes;
    ecrire();
  });
  // Without rows no opening bracket was written, so the whole empty array is written here.
  if (format == FormatListe::Json) sortie.Ecrire(lignes == 0 ? "[]\n" : "\n]\n");
}
