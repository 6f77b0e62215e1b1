#pragma once
#include <QString>
#include <optional>

class BaseSqlite;
class ServiceLecteurs;
class SortieStandard;
struct RequeteListe;

// What the lister word writes: the list export's lines, or a file other programs read.
enum class FormatListe { Texte, Csv, Json, M3u8 };

// The format of a --format value, in any letter case; nothing when it names none.
std::optional<FormatListe> FormatNomme(const QString& nom);

// Writes every row of the query, one at a time, in a format other than Texte:
//   Csv   RFC 4180, a header line, CR LF, a field quoted only when it holds a comma, a quote,
//         CR or LF; an unknown value, or a missing native path, empty;
//   Json  one array, an object a line, with the header's keys; unknown values null;
//   M3u8  "#EXTM3U", then "#EXTINF:seconds,title" and the native path of each row on a drive
//         with a native folder, the others left out as the playlist leaves them.
// Throws ErreurSqlite when the engine fails.
void EcrireFormatListe(FormatListe format, BaseSqlite& base, const RequeteListe& requete, ServiceLecteurs& fso,
                       const QString& lecteurCD, SortieStandard& sortie);
