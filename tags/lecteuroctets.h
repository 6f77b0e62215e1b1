#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

// A read that failed (not the end of the file, which is no failure): the title becomes
// "@//erreur".
struct ErreurLecture : std::runtime_error {
  ErreurLecture() : std::runtime_error("lecture") {}
};

// A bounded byte view of one file: its first 4 KiB are read once at opening, any other
// bytes by positioned reads. Readers see only this view, so a test can hand it bytes.
// Reading past the end gives fewer bytes (none at all beyond it), never an error.
class LecteurOctets {
 public:
  static constexpr qint64 TailleTete = 4096;

  // Opens a native path; nothing when the file cannot be opened.
  static std::unique_ptr<LecteurOctets> Ouvrir(const QString& cheminNatif);
  // A view over bytes held in memory.
  explicit LecteurOctets(QByteArray octets);
  ~LecteurOctets();

  qint64 Taille() const { return taille; }
  // The file's modification time as the opening found it, in nanoseconds since 1970; -1 for
  // a memory view.
  qint64 Modification() const { return modification; }
  // Up to `nombre` bytes from `position` (fewer near the end); throws ErreurLecture.
  QByteArray Lire(qint64 position, qint64 nombre);
  // The byte at `position`, or nothing past the end.
  std::optional<uint8_t> Octet(qint64 position);
  // Whether the bytes at `position` are exactly `motif`.
  bool Egal(qint64 position, QByteArrayView motif);
  // The bytes from `position` up to the first zero byte, at most `maximum`.
  QByteArray JusquAZero(qint64 position, qint64 maximum);

 private:
  LecteurOctets();
  struct Fichier;

  std::unique_ptr<Fichier> fichier;  // none for a view over memory
  QByteArray tete;                   // the first bytes, or every byte of a memory view
  qint64 taille = 0;
  qint64 modification = -1;
  QByteArray fenetre;                // the last 4 KiB read elsewhere: frame headers often follow
  qint64 debutFenetre = -1;
};
