#pragma once
#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QTextStream>

// A refusal of a command's arguments: the command prints the message and ends with 2.
struct ErreurOption {
  QString Message;
};

// The value that follows the option at `i`, which then points at it; refused when the
// arguments end with the option.
inline QString ValeurOption(const QStringList& arguments, qsizetype& i) {
  if (i + 1 >= arguments.size())
    throw ErreurOption{QStringLiteral("Valeur manquante pour l'option %1").arg(arguments[i])};
  return arguments[++i];
}

// Runs `lire`, which reads a command's arguments; a refusal is told on `erreurs`. False then:
// the command ends with 2.
template <typename Lire>
bool LireArguments(QTextStream& erreurs, Lire&& lire) {
  try {
    lire();
    return true;
  } catch (const ErreurOption& erreur) {
    erreurs << erreur.Message << "\n";
    return false;
  }
}

// The extensions of a --formats value: separated by commas, trimmed, upper-cased, the empty
// ones dropped.
inline QStringList ExtensionsDemandees(const QString& valeur) {
  QStringList extensions;
  for (const QString& extension : valeur.split(QLatin1Char(',')))
    if (!extension.trimmed().isEmpty()) extensions << extension.trimmed().toUpper();
  return extensions;
}
