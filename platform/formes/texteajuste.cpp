/*
 * Fits a text into a label's rectangle by whole rows. A QTextLayout finds where each line starts
 * at the given width, the text is cut at those offsets, and the rows are joined with newlines and
 * measured as one block. When the block is too high, the rows that fit are kept and the last of
 * them is elided.
 */
#include "platform/formes/texteajuste.h"

#include <QFontMetrics>
#include <QList>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Where each line of the text starts once wrapped at this width.
QList<int> DebutsLignes(const QString& texte, const QFont& police, int largeur) {
  QTextLayout mise(texte, police);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  mise.setTextOption(option);
  QList<int> debuts;
  mise.beginLayout();
  for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
    ligne.setLineWidth(largeur);
    debuts << ligne.textStart();
  }
  mise.endLayout();
  return debuts;
}

}  // namespace

TexteAjuste AjusterTexte(const QString& texte, const QFont& police, QSize place, int alignement) {
  QString suite = texte;
  // QTextLayout breaks lines at the line separator, not at a newline. One character replaces one,
  // so offsets stay the same.
  suite.replace(QLatin1Char('\n'), QChar::LineSeparator);
  const QList<int> debuts = DebutsLignes(suite, police, place.width());
  QStringList lignes;
  for (qsizetype i = 0; i < debuts.size(); ++i) {
    // A line runs up to the start of the next: starts 0 and 12 in 20 characters give 0 to 12 and
    // 12 to 20.
    const int fin = i + 1 < debuts.size() ? debuts[i + 1] : int(suite.size());
    lignes << suite.mid(debuts[i], fin - debuts[i]).remove(QChar::LineSeparator).trimmed();
  }
  const QFontMetrics mesures(police);
  // Measured as the label draws its rows.
  const auto tient = [&](const QStringList& rangs) {
    return mesures.boundingRect(QRect(QPoint(), place), alignement, rangs.join(QLatin1Char('\n'))).height() <=
           place.height();
  };
  if (tient(lignes)) return {lignes.join(QLatin1Char('\n')), false};
  QStringList rangs;
  // Stops at least one row short of them all, since the full set has just proved too high.
  while (rangs.size() < lignes.size() && tient(rangs + QStringList{lignes[rangs.size()]}))
    rangs << lignes[rangs.size()];
  if (rangs.isEmpty()) return {QString(), true};
  // The last row takes the rest of the text, cut.
  const QString reste = suite.mid(debuts[rangs.size() - 1]).replace(QChar::LineSeparator, QLatin1Char(' '));
  rangs.last() = mesures.elidedText(reste, Qt::ElideRight, place.width());
  return {rangs.join(QLatin1Char('\n')), true};
}
