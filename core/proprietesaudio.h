#pragma once
#include <QString>
#include <QStringList>

#include "tags/proprietes.h"

class BaseSqlite;
class Requete;

// The sound properties and modification time of each row live beside Listdonnees, in a table
// of their own, so that the rows and indexes older catalogues and other tools read stay as
// they are. A row is found by its CD name and stored path, compared byte for byte: a rowid
// would not survive VACUUM. Triggers of plain SQL take a row's properties along when any
// tool deletes the row or changes its CD name or path.
inline const QString TableProprietes = QStringLiteral("ProprietesAudio");

// The triggers that keep it beside Listdonnees.
inline const QStringList DeclencheursProprietes = {
    QStringLiteral("ProprietesAudioSuppression"), QStringLiteral("ProprietesAudioRenommage"),
    QStringLiteral("ProprietesAudioTitre")};

// Creates the table and its triggers when missing, and the column Lecture (the readers'
// version, VersionLecteurs, each side row was read with) when an older table lacks it, within
// the caller's write; no index of Listdonnees is touched.
void CreerTableProprietes(BaseSqlite& base);
// Whether the table has the column Lecture.
bool ColonneLectureExiste(BaseSqlite& base);
// Whether the catalogue has it: a catalogue opened read only may not.
bool TableProprietesExiste(BaseSqlite& base);
// The triggers of DeclencheursProprietes the file lacks.
QStringList DeclencheursProprietesManquants(BaseSqlite& base);

// Deletes the rows of the CD `cd` (compared as Listdonnees compares it) and their side rows,
// within the caller's write. The side rows go by one statement, the triggers held off
// meanwhile: row by row, they would cost a drive of 200,000 rows a third of its deletion.
// Returns the rows of Listdonnees deleted.
qint64 SupprimerLignesCD(BaseSqlite& base, const QString& cd);
// Deletes every row and every side row, within the caller's write: each table goes whole,
// as SQLite empties a table without looking at its rows, the triggers held off meanwhile.
// Returns the rows of Listdonnees deleted.
qint64 SupprimerToutesLignes(BaseSqlite& base);

// What the side table holds of one row.
struct ProprietesStockees {
  qint64 Taille = -1;        // the file's size when it was read
  qint64 Modification = -1;  // its modification time then, nanoseconds since 1970
  ProprietesAudio Audio;
};

// The row's properties; unknown values, and Taille and Modification at -1, when the table or
// the row is missing. Throws ErreurSqlite.
ProprietesStockees ProprietesDuMorceau(BaseSqlite& base, const QString& compilation, const QString& fichier);

// The four properties in a row's columns from `premiere` on, in the table's order (Duree,
// Debit, Frequence, Canaux); NULL reads as unknown.
ProprietesAudio ProprietesDeLaLigne(const Requete& ligne, int premiere);
