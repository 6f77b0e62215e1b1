#pragma once
#include <QStringList>

struct Etat;

// The word "lister": writes on standard output the rows the track list would show, one a
// line, as the list export writes them (UTF-8, CR LF), then nothing else; or, with --format,
// the same rows in order as CSV, JSON or an M3U8 playlist (FormatListe), where --chemin and
// --nomcd change nothing.
//   lister [--cd NOM] [--formats MP3,OGG] [--chercher TEXTE] [--tri nom|chemin|taille] [--chemin] [--nomcd]
//          [--format texte|csv|json|m3u8]
// Returns the exit code; a bad option is told on stderr before anything is written.
// Throws ErreurSqlite when the engine fails.
int Lister(Etat& etat, const QStringList& arguments);
