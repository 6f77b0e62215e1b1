#pragma once
#include <QString>
#include <stdexcept>

// The French words for an engine result code: what the user is shown, never the engine's own
// English text. `erreurSysteme`, the errno behind a failed input or output, tells a full disk
// that the engine reports as a mere input/output error.
QString DescriptionSqlite(int code, int erreurSysteme = 0);

inline const QString TexteDisquePlein = QStringLiteral("Disque plein");
inline const QString TexteCatalogueOccupe = QStringLiteral("Le catalogue est occupé par un autre programme");
inline const QString TexteLectureSeule =
    QStringLiteral("Le catalogue est en lecture seule : aucun changement n'est possible.");

// A failed engine call: the SQLite result code, its French description, and the engine's
// own message for whoever debugs it.
class ErreurSqlite : public std::runtime_error {
 public:
  explicit ErreurSqlite(int code, const QString& texteMoteur = {}, int erreurSysteme = 0)
      : std::runtime_error(texteMoteur.toStdString()), Code(code), Message(DescriptionSqlite(code, erreurSysteme)),
        TexteMoteur(texteMoteur) {}
  // Another program holds the catalogue: worth waiting for, never a damaged file.
  bool Occupe() const;

  int Code;
  QString Message;
  QString TexteMoteur;
};
