#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "core/requeteliste.h"

struct Etat;
class ModeleMorceaux;

// Rebuilds the track list from the window's choices. With no row of the list of CD names
// chosen nothing changes (nothing is returned); otherwise the model gets the query and the
// counter text is returned. Throws ErreurSqlite when the engine refuses the query.
std::optional<QString> ActualiserListe(Etat& etat, const ChoixListe& choix, ModeleMorceaux& Data1);
// The same after another program changed the catalogue: the list is read again in place
// (ModeleMorceaux::Relire), and it stays armed, its rows keeping their tracks.
std::optional<QString> SuivreListe(Etat& etat, const ChoixListe& choix, ModeleMorceaux& Data1);

inline constexpr int MaxRecherches = 50;
// The search history after a search: the text as typed first, then the older entries
// without those exactly equal to it, 50 at most. A blank text changes nothing.
QStringList MemoriserRecherche(const QString& texte, const QStringList& historique);
