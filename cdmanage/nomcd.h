#pragma once
#include <QString>

// A CD name as every box that takes one holds it, and the command words check it the same.
inline constexpr int LongueurMaxNomCD = 49;
inline const QString RefusesNomCD = QStringLiteral("\\/:*?<>|\"");

// What a name box would refuse in a (trimmed) CD name, or nothing when the name is fine.
QString RefusNomCD(const QString& nom);
