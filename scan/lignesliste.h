#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// The list file of a walk, read back one path at a time through a buffer of its own. Only a
// line that begins with the walked drive's "X:\" and is valid UTF-8 is a path of that drive:
// anything else can only be damage, and is skipped rather than read as another file.
class LignesListe {
 public:
  // racine: the walked drive's root ("D:\"). Throws ErreurES when the file cannot be opened.
  LignesListe(const QString& cheminNatif, const QString& racine);

  // The next path; false at the end of the file.
  bool Suivante(QString& chemin);

 private:
  // The next line without its CR LF (or LF); false at the end of the file.
  bool LigneSuivante(QByteArrayView& ligne);
  // Keeps the start of a line cut by the last block and reads the next block after it.
  void Remplir();

  QFile fichier;
  const QByteArray racine;
  QByteArray tampon;
  qsizetype debut = 0;
  bool fin = false;
};
