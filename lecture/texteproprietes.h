#pragma once
#include <QString>
#include <optional>

#include "tags/proprietes.h"

// The track information's texts for a track's sound properties.

// "inconnue" for an unknown duration.
inline const QString ProprieteInconnue = QStringLiteral("inconnue");

// A duration to the nearest second: "45 s", "3 min 05 s", "1 h 02 min 05 s"; a track shorter
// than half a second still shows "1 s", so a known duration never reads as none.
QString TexteDuree(std::optional<qint64> dureeMs);
// "192 kbit/s, 44,1 kHz, stéréo": the parts known, in that order, with the French decimal
// comma; "mono", "stéréo", else "N canaux".
QString TexteQualite(const ProprietesAudio& proprietes);

// The tooltip of the track count for a list of `nombre` rows of which `inconnues` have no
// known duration, the others lasting `totalMs` together: "Durée totale : 12 h 34 min" (to
// the nearest minute from an hour on, to the second below), followed by
// " (durée inconnue pour 3 morceaux)" when some are unknown; "Durée totale : inconnue" when
// all are. Nothing for an empty list.
QString TexteDureeTotale(qint64 totalMs, qint64 inconnues, qint64 nombre);
// While the total is being computed.
inline const QString DureeTotaleEnCours = QStringLiteral("Durée totale : calcul en cours…");
