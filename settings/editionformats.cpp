/*
 * Cleans the text of an extension and edits the list of extensions behind a format table. The
 * edits work on a sorted copy, and each one that succeeds ends in Ecrire, which copies the whole
 * list back, so the table is up to date at once and there is no separate save.
 */
#include "settings/editionformats.h"

#include <algorithm>

void FiltrerExtension(QString& texte, int& position) {
  QString propre;
  propre.reserve(texte.size());
  int curseur = position;
  for (int i = 0; i < texte.size(); ++i) {
    const QChar c = texte[i].toUpper();
    if (!CaracteresExtension.contains(c)) {
      // A dropped character before the cursor pulls it back by one.
      if (i < position) --curseur;
      continue;
    }
    propre += c;
  }
  curseur = std::clamp(curseur, 0, static_cast<int>(propre.size()));
  if (propre.size() > LongueurMaxExtension) {
    // A fifth character typed anywhere is refused rather than pushing out the last one.
    const int retires = std::min(static_cast<int>(propre.size()) - LongueurMaxExtension, curseur);
    // With X typed in the middle of ABCD, ABXCD and cursor 3 become ABCD and cursor 2.
    propre.remove(curseur - retires, retires);
    curseur -= retires;
    // Still needed when fewer characters precede the cursor than must go: ABCDEF with cursor 1
    // loses A, then F, and leaves BCDE.
    propre.truncate(LongueurMaxExtension);
  }
  texte = propre;
  position = std::min(curseur, static_cast<int>(texte.size()));
}

bool AjoutExtensionPossible(const QString& texte) { return !texte.trimmed().isEmpty(); }

namespace {

// The extensions the table holds, in its order.
QStringList Extensions(const TableFormats& formats) {
  QStringList extensions;
  for (int i = 0; i <= formats.DernierFormat; ++i) extensions << formats.ExtFormat[i];
  return extensions;
}

bool ExtensionValide(const QString& extension) {
  // Lower case is refused, not converted; FiltrerExtension does the converting.
  if (extension.isEmpty() || extension.size() > LongueurMaxExtension) return false;
  return std::all_of(extension.begin(), extension.end(), [](QChar c) { return CaracteresExtension.contains(c); });
}

}  // namespace

EditionFormats::EditionFormats(TableFormats& formats) : formats(formats), lignes(Extensions(formats)) {
  // Ajouter's binary searches need this order.
  std::sort(lignes.begin(), lignes.end());
}

AjoutFormat EditionFormats::Ajouter(const QString& extension) {
  if (!ExtensionValide(extension)) return {ResultatAjoutFormat::Invalide};
  // Tested before the capacity, so a duplicate in a full table is reported as existing.
  if (std::binary_search(lignes.begin(), lignes.end(), extension)) return {ResultatAjoutFormat::Existant};
  if (lignes.size() >= TableFormats::Capacite) return {ResultatAjoutFormat::TropDeFormats};
  const auto place = std::upper_bound(lignes.begin(), lignes.end(), extension);
  const int ligne = static_cast<int>(place - lignes.begin());
  lignes.insert(ligne, extension);
  // The chosen row keeps standing for the same extension.
  if (ligneChoisie >= ligne) ++ligneChoisie;
  Ecrire();
  return {ResultatAjoutFormat::Ajoute, ligne};
}

void EditionFormats::ChoisirLigne(int ligne) { ligneChoisie = ligne >= 0 && ligne < lignes.size() ? ligne : -1; }

bool EditionFormats::Supprimer() {
  if (ligneChoisie < 0) return false;
  lignes.removeAt(ligneChoisie);
  ligneChoisie = -1;
  Ecrire();
  return true;
}

void EditionFormats::Reinitialiser() {
  TableFormats defauts;
  FormatsParDefaut(defauts);
  // Not sorted here, so Ajouter relies on the defaults coming in sorted order.
  lignes = Extensions(defauts);
  ligneChoisie = -1;
  Ecrire();
}

void EditionFormats::Ecrire() {
  const int nombre = static_cast<int>(lignes.size());
  for (int i = 0; i < nombre; ++i) formats.ExtFormat[i] = lignes[i];
  // Slots past the last one are not read; emptied so no old extension lingers there.
  for (int i = nombre; i <= formats.DernierFormat; ++i) formats.ExtFormat[i].clear();
  // Set last, as the loop above needs the old value. An empty list gives -1, and loops up to
  // DernierFormat then do nothing.
  formats.DernierFormat = nombre - 1;
}

void SelectionnerTousFormats(TableFormats& formats) {
  for (int i = 0; i <= formats.DernierFormat; ++i) formats.SelFormat[i] = {1, 1};
}
