#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The settings file is a sequence of values, one a line, known by their position.
// Reading: each value is taken in turn; nothing is returned once the file ends or a line
// is not what the position expects, so a damaged file is read as far as it is sound.
class LecteurLignes {
 public:
  explicit LecteurLignes(const QString& cheminNatif);
  std::optional<QString> Texte();
  // A whole number within [minimum, maximum], blanks around it ignored.
  std::optional<int> Entier(int minimum, int maximum);

 private:
  QStringList lignes;
  int position = 0;
};

// Writing: numbers as " 26 " ("-5 " when negative), text as it is, each line ended by CR LF.
class EcrivainLignes {
 public:
  void Entier(qint64 valeur);
  void Texte(const QString& valeur);
  void OuiNon(bool valeur) { Entier(valeur ? 255 : 0); }
  // A check box: 1 ticked, 0 not (2 would be grayed).
  void Case(bool cochee) { Entier(cochee ? 1 : 0); }
  // Writes through a temporary file renamed over the old one: a failed or interrupted
  // write never loses the previous file.
  bool Enregistrer(const QString& cheminNatif) const;

 private:
  QByteArray contenu;
};
