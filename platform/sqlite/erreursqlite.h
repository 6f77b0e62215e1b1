#pragma once
#include <QString>
#include <stdexcept>

// The French words for an engine result code: what the user is shown, never the engine's own
// English text.
QString DescriptionSqlite(int code);

inline const QString TexteCatalogueOccupe = QStringLiteral("Le catalogue est occupé par un autre programme");
inline const QString TexteLectureSeule =
    QStringLiteral("Le catalogue est en lecture seule : aucun changement n'est possible.");

// A failed engine call: the SQLite result code, its French description, and the engine's
// own message for whoever debugs it.
class ErreurSqlite : public std::runtime_error {
 public:
  explicit ErreurSqlite(int code, const QString& texteMoteur = {})
      : std::runtime_error(texteMoteur.toStdString()), Code(code), Message(DescriptionSqlite(code)),
        TexteMoteur(texteMoteur) {}
  // Another program holds the catalogue: worth waiting for, never a damaged file.
  bool Occupe() const;

  int Code;
  QString Message;
  QString TexteMoteur;
};
