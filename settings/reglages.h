#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

struct Etat;

// System colours are negative colour values: the window's text and background colours.
inline constexpr int32_t CouleurSystemeTexte = static_cast<int32_t>(0x80000008u);
inline constexpr int32_t CouleurSystemeFond = static_cast<int32_t>(0x80000005u);

// The settings that belong to controls of the main window rather than to program-wide
// variables; the window applies them after reading and fills them before writing.
struct ReglagesAffichage {
  QString Police = QStringLiteral("MS Sans Serif");
  bool Gras = false;
  bool Italique = false;
  int32_t TaillePolice = 8;
  int32_t CouleurTexte = CouleurSystemeTexte;
  int32_t CouleurFond = CouleurSystemeFond;
  bool Option1 = true, Option2 = false, Option3 = false;
  // Two-state boxes: written 0 or 1; a grayed box (2) in the file reads as ticked.
  bool Check1 = false, Check3 = false, CheckAutoRefresh = false;
  QStringList Historique;  // the search history, newest first
};

inline const QString NomFichierReglages = QStringLiteral("Tunevault.ini");
inline constexpr int MaxHistorique = 50;

// Reads "Tunevault.ini" into the state and returns the window's part. A missing or damaged
// file never stops the start: what was read before the damage is kept, the rest takes the
// first start's values (every format selected). Then the CD-ROM drive is verified.
ReglagesAffichage LireReglages(Etat& etat);
// Writes every value in its place; false when the file could not be written (the previous
// file is then kept whole).
bool SauverReglages(const Etat& etat, const ReglagesAffichage& affichage);
// LecteurCD must name a CD-ROM drive: else it becomes the first one, if the machine has one.
void VerifierLecteurCD(Etat& etat);
