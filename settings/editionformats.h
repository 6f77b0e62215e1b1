#pragma once
#include <QString>
#include <QStringList>

#include "core/tableformats.h"

// What the extension window edits: the rows of its list, in code-point order, and the row
// chosen in it. Every change writes the rows back into ExtFormat and DernierFormat; the
// selections (SelFormat) follow the index and are left as they are.

inline const QString TitreExtensions = QStringLiteral("Types de fichiers Audio");
inline const QString TitreNouveauFormat = QStringLiteral("Nouveau format");
inline const QString TexteFormatExistant = QStringLiteral("Ce format existe déjà.");
inline const QString TexteTropDeFormats =
    QStringLiteral("Tunevault Audio ne peut pas gérer plus de 2001 formats audio.");

inline constexpr int LongueurMaxExtension = 4;
inline const QString CaracteresExtension = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-");

// The extension box's rule for typed, pasted or dropped text: each character upper-cased,
// all but CaracteresExtension dropped, four kept. Beyond four, the characters just before
// the cursor (the ones that came in) go first. `position` follows the cursor.
void FiltrerExtension(QString& texte, int& position);

// The add button is enabled exactly when the text holds more than blanks.
bool AjoutExtensionPossible(const QString& texte);

enum class ResultatAjoutFormat { Ajoute, Existant, TropDeFormats, Invalide };
struct AjoutFormat {
  ResultatAjoutFormat Resultat = ResultatAjoutFormat::Invalide;
  int Ligne = -1;  // where the extension went in the list, when added
};

class EditionFormats {
 public:
  // The list starts with ExtFormat(0..DernierFormat), sorted; the table itself is left as
  // it is until a change.
  explicit EditionFormats(TableFormats& formats);

  const QStringList& Lignes() const { return lignes; }

  // Adds an extension in its sorted place. Refused, with nothing changed: one that a row
  // already holds exactly, a 2002nd one, and text the box could not hold.
  AjoutFormat Ajouter(const QString& extension);

  // The row chosen in the list (-1: none). Only a chosen row can be removed.
  void ChoisirLigne(int ligne);
  int LigneChoisie() const { return ligneChoisie; }
  bool SuppressionPossible() const { return ligneChoisie >= 0; }
  // Removes the chosen row, after which none is chosen; false when none was.
  bool Supprimer();

  // The 27 default extensions, in their order; no row is chosen afterwards.
  void Reinitialiser();

 private:
  void Ecrire();

  TableFormats& formats;
  QStringList lignes;
  int ligneChoisie = -1;
};

// After the extension window: every extension selected in both windows.
void SelectionnerTousFormats(TableFormats& formats);
