#pragma once
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

class BaseSqlite;
class ModeleMorceaux;
class ServiceLecteurs;
class Utilisateur;
struct RequeteListe;

// The rows an export writes: every row of the query, in its order; or, given `Lignes`, the
// rows of that track list as it shows them (a list read before another program changed
// the catalogue), its query's field.
struct ListeExportee {
  ListeExportee(const RequeteListe& source, const ModeleMorceaux* lignes = nullptr) : Source(source), Lignes(lignes) {}
  const RequeteListe& Source;
  const ModeleMorceaux* Lignes;
};

// The text of one exported row: a shown path has its "[CD]" made real; a title is kept as
// it is, even when it begins with "[".
QString TexteExporte(const QString& texte, bool chemin, const QString& lecteurCD);

// Walks every row of the list in its order and hands over each exported text as UTF-8,
// straight from the engine unless a path must be made real: a million rows stay cheap.
void ParcourirListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                    const std::function<void(QByteArrayView)>& ligne);

// Writes the exported rows to a native file in UTF-8, each line ended by CR LF, through a
// save file: the old file is replaced only by a complete export. A failure is shown with
// Retry (the whole list is written again) and Cancel (the old file, or none, stays); true
// once the file is written. Throws ErreurSqlite when the engine fails.
bool EnregistrerListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD,
                      const QString& fichier, Utilisateur& utilisateur);

// The same lines as one text, for the clipboard. Throws ErreurSqlite when the engine fails.
QString CopierListe(BaseSqlite& base, const ListeExportee& liste, bool chemin, const QString& lecteurCD);

// One row of the list with its sound properties, for the exports other programs read. Texts
// are UTF-8 and valid until the next row; a null text (no data) is a value the row lacks.
struct LigneDetaillee {
  QByteArrayView Titre;
  QByteArrayView Chemin;       // the real path: "[CD]" made the CD-ROM drive's
  QByteArrayView CheminNatif;  // null on a drive with no native folder, as the playlist leaves it out
  std::optional<qint64> Taille;
  QByteArrayView CD;
  QByteArrayView Type;
  std::optional<qint64> DureeMs;
  std::optional<qint64> DebitKbits;
  std::optional<qint64> FrequenceHz;
  std::optional<qint64> Canaux;
};

// Walks every row of the query in its order, the properties read beside it when the
// catalogue has their table, and hands each over; nothing is kept from one row to the next.
// Throws ErreurSqlite when the engine fails.
void ParcourirListeDetaillee(BaseSqlite& base, const RequeteListe& requete, ServiceLecteurs& fso,
                             const QString& lecteurCD, const std::function<void(const LigneDetaillee&)>& ligne);
