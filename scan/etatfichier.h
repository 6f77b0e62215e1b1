#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A file's size and modification time (nanoseconds since 1970), as its opening would find
// them: a link is followed.
struct EtatFichier {
  qint64 Taille = -1;
  qint64 Modification = -1;
  bool operator==(const EtatFichier&) const = default;
};

// The state of the file `nom` in the open folder `dossier` (a descriptor); nothing when it is
// missing or is a folder.
std::optional<EtatFichier> EtatDansDossier(int dossier, const QByteArray& nom);

// The states of the files `noms` of the native folder `dossierNatif` that `garder` keeps, in
// their order; nothing for the others, nor for any of them when the folder cannot be opened.
std::vector<std::optional<EtatFichier>> EtatsDossier(const QString& dossierNatif, const QStringList& noms,
                                                     const std::function<bool(const QString& nom)>& garder);
