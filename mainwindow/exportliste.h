#pragma once
#include <QByteArrayView>
#include <QString>
#include <functional>

class BaseSqlite;
class ModeleMorceaux;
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
