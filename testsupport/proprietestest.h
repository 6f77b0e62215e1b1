#pragma once
#include <QString>

#include "core/proprietesaudio.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"

// Writes one row of the side table as the cataloguing would, for tests that set the
// properties a track shows.
inline void PoserProprietes(BaseSqlite& base, const QString& compilation, const QString& fichier,
                            const ProprietesAudio& audio) {
  const auto valeur = [](const auto& optionnel) { return optionnel ? QVariant(qint64(*optionnel)) : QVariant(); };
  Requete(base,
          QStringLiteral("INSERT OR REPLACE INTO ProprietesAudio (Compilation, Fichier, Taille, Modification, Duree, Debit,"
                         " Frequence, Canaux) VALUES (?, ?, NULL, NULL, ?, ?, ?, ?)"),
          {compilation, fichier, valeur(audio.DureeMs), valeur(audio.DebitKbits), valeur(audio.FrequenceHz),
           valeur(audio.Canaux)});
}

// The values kept as given, unlike the readers' Proprietes, which drops the implausible ones.
inline ProprietesAudio Proprietes(std::optional<qint64> dureeMs, std::optional<int> debit, std::optional<int> frequence,
                                  std::optional<int> canaux) {
  return {dureeMs, debit, frequence, canaux};
}
