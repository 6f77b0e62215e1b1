#pragma once
#include <QString>

#include "core/formatertaille.h"

// A size as the result windows' summaries show it: its number and its unit held together by
// a non-breaking space.
inline QString TailleAffichee(double taille) { return FormaterTaille(taille).replace(QLatin1Char(' '), QChar::Nbsp); }
