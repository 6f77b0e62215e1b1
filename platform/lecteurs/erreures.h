#pragma once
#include <QString>
#include <stdexcept>

// A failing file or drive operation, numbered as the program's callers expect:
// 52 bad file name, 53 file not found, 70 permission denied, 71 drive not ready,
// 57 device input/output error, 61 disk full, 68 no such drive, 76 path not found,
// 75 other input/output failure.
// Chemin is the native path the failure concerns, when the operation knows it.
struct ErreurES : std::runtime_error {
  ErreurES(int numero, const QString& description, const QString& chemin = {})
      : std::runtime_error(description.toStdString()), Numero(numero), Description(description), Chemin(chemin) {}
  int Numero;
  QString Description;
  QString Chemin;
};

enum NumeroErreurES : int {
  NomFichierIncorrect = 52,
  FichierIntrouvable = 53,
  ErreurPeripherique = 57,
  DisquePlein = 61,
  PeripheriqueIndisponible = 68,
  PermissionRefusee = 70,
  DisqueNonPret = 71,
  ErreurAccesChemin = 75,
  CheminIntrouvable = 76,
};

// The French description of a numbered failure.
QString DescriptionErreurES(int numero);
// The numbered failure of a system call that failed with this errno.
int NumeroErreurSysteme(int erreurSysteme);
[[noreturn]] void LeverErreurES(int numero, const QString& chemin = {});
