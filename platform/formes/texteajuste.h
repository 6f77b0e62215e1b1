#pragma once
#include <QSize>
#include <QString>

class QFont;

// A text as a label shows it in whole lines only: wrapped at spaces (anywhere inside a word
// wider than the label), one line a row, the last row that fits ended with "…" when the
// rest does not fit.
struct TexteAjuste {
  QString Texte;  // empty when not even one line fits
  bool Coupe = false;
};

// `place` is the label's contents rectangle; `alignement` its Qt::Alignment.
TexteAjuste AjusterTexte(const QString& texte, const QFont& police, QSize place, int alignement);
