#pragma once
#include <QChar>
#include <QString>

// The copy's search text holds no double quote: one typed or pasted becomes an apostrophe.
inline constexpr QChar GuillemetFiltre = QLatin1Char('"');
inline constexpr QChar RemplacantGuillemetFiltre = QLatin1Char('\'');

// The search text of the copy options as the analysis takes it (FiltreTexte): control
// characters dropped, GuillemetFiltre replaced, trimmed and upper-cased.
QString FiltreCopie(const QString& texte);
