#pragma once
#include <QString>

struct Etat;
class Utilisateur;

inline const QString TitreAttention = QStringLiteral("Attention !");

// The question before a deletion: every CD (`tous`) or the CD `nom`. True for Yes.
bool ConfirmerSuppression(Utilisateur& utilisateur, bool tous, const QString& nom);

// Deletes every row of the catalogue (`tous`) or of the CD `nom` (letter case ignored), in
// one transaction. A failure is shown with Retry and Cancel; Cancel keeps every row and sets
// Abandon. Returns the number of rows deleted. Throws ErreurSqlite (SQLITE_READONLY) for a
// catalogue that cannot change.
qint64 EffacerCD(Etat& etat, Utilisateur& utilisateur, bool tous, const QString& nom);
