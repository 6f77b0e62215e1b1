#pragma once
#include <QString>
#include <QValidator>

// What a native path of this system cannot hold, beside the control characters: nothing on
// Linux, where "/" separates the names; on Windows the reserved characters but the
// separators and the drive's colon.
#ifdef Q_OS_WIN
inline const QString RefusesCheminNatif = QStringLiteral("*?<>|\"");
#else
inline const QString RefusesCheminNatif;
#endif

// Acts on the text that enters a single-line box, typed, pasted or dropped: line breaks and
// other control characters are dropped, refused characters removed, replaced ones changed,
// and the length held.
class FiltreSaisie : public QValidator {
 public:
  FiltreSaisie(QObject* parent, QString refuses, QChar remplace = {}, QChar par = {}, int longueurMax = -1);
  State validate(QString& texte, int& position) const override;

 private:
  QString refuses;
  QChar remplace, par;
  int longueurMax;
};
