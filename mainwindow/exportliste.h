#pragma once
#include <QByteArrayView>
#include <QString>
#include <functional>

class BaseSqlite;
struct RequeteListe;

// The text of one exported row: a shown path has its "[CD]" made real; a title is kept as
// it is, even when it begins with "[".
QString TexteExporte(const QString& texte, bool chemin, const QString& lecteurCD);

// Walks every row of the query in its order and hands over each exported text as UTF-8,
// straight from the engine unless a path must be made real: a million rows stay cheap.
void ParcourirListe(BaseSqlite& base, const RequeteListe& requete, bool chemin, const QString& lecteurCD,
                    const std::function<void(QByteArrayView)>& ligne);
