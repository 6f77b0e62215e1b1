#pragma once
// The header object at the head of ASF files, shared by the readers of their title and of
// their sound: its children walked by their identifiers and sizes alone.
#include <QByteArray>

#include "tags/lecteuroctets.h"
#include "tags/valeurs.h"

// Every object starts with a 16-byte identifier and its 64-bit little-endian size (these
// 24 bytes included). The header object then holds a 32-bit count and two reserved bytes
// before its children.
inline constexpr qint64 TailleEnteteObjetAsf = 24;
inline const QByteArray GuidEnteteAsf = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");

// Calls `voir(position, entete, taille)` for each child of the header object in turn (`entete`
// its first 24 bytes) until it returns true, and returns true then; false when there is no
// header object, a child does not fit in it, or no child answered.
template <typename Voir>
bool ParcourirEnteteAsf(LecteurOctets& fichier, Voir&& voir) {
  constexpr int MaxObjets = 1024;
  constexpr qint64 DebutEnfants = 30;
  const QByteArray entete = fichier.Lire(0, DebutEnfants);
  if (entete.size() < DebutEnfants || !entete.startsWith(GuidEnteteAsf)) return false;
  const quint64 tailleEntete = *NombreLe(entete, 16, 8);
  const qint64 fin = tailleEntete < quint64(fichier.Taille()) ? qint64(tailleEntete) : fichier.Taille();
  qint64 position = DebutEnfants;
  for (int i = 0; i < MaxObjets && fin - position >= TailleEnteteObjetAsf; ++i) {
    const QByteArray objet = fichier.Lire(position, TailleEnteteObjetAsf);
    const quint64 taille = *NombreLe(objet, 16, 8);
    if (taille < quint64(TailleEnteteObjetAsf) || taille > quint64(fin - position)) return false;
    if (voir(position, objet, taille)) return true;
    position += qint64(taille);
  }
  return false;
}
