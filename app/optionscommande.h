#pragma once
#include <QLatin1Char>
#include <QString>
#include <QStringList>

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

// The extensions of a --formats value: separated by commas, trimmed, upper-cased, the empty
// ones dropped.
inline QStringList ExtensionsDemandees(const QString& valeur) {
  QStringList extensions;
  for (const QString& extension : valeur.split(QLatin1Char(',')))
    if (!extension.trimmed().isEmpty()) extensions << extension.trimmed().toUpper();
  return extensions;
}

// The drive a command's argument names ("g:", "G:\"...) as "G:"; any other form is refused.
inline QString LecteurArgument(const QString& argument) {
  const QString lecteur = argument.trimmed().toUpper();
  const bool forme = lecteur.size() >= 2 && lecteur[0] >= QLatin1Char('A') && lecteur[0] <= QLatin1Char('Z') &&
                     lecteur[1] == QLatin1Char(':') && (lecteur.size() == 2 || lecteur.mid(2) == QLatin1String("\\"));
  if (!forme)
    throw ErreurOption{
        QStringLiteral("Lecteur incorrect : %1 (une lettre suivie de deux-points, par exemple D:)").arg(argument)};
  return lecteur.left(2);
}
