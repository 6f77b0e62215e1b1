#pragma once
#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <memory>
#include <vector>

#include "tags/proprietes.h"

class BaseSqlite;

// The rows read from a drive wait here until they replace the CD: the catalogue's write lock
// is taken only for that last, short step, so another program can catalogue meanwhile, and a
// kill or a cancel leaves nothing behind. Each row is kept as the UTF-8 the engine stores,
// built once as it comes (a title and its " [CD]" form share their bytes, and so do a path and
// its own). Past `plafond` bytes (a drive of some hundred thousand files) the rows kept go on
// to a temporary table of the connection, so memory stays bounded however large the drive.
// The rows in memory reach the catalogue through one INSERT ... SELECT over a virtual table of
// the connection (MorceauxEnAttente), as fast as a copy from a table: a statement per row
// would open the table and its five indexes again for every row. Each row's modification time
// and sound properties reach the side table ProprietesAudio the same way, by a second
// statement of the same transaction.
class MorceauxEnAttente {
 public:
  static constexpr qsizetype PlafondParDefaut = qsizetype(32) << 20;

  MorceauxEnAttente(BaseSqlite& base, const QString& cd, qsizetype plafond = PlafondParDefaut);
  // Drops the temporary table if rows went there.
  ~MorceauxEnAttente();
  MorceauxEnAttente(const MorceauxEnAttente&) = delete;
  MorceauxEnAttente& operator=(const MorceauxEnAttente&) = delete;

  // The row NouveauMorceau(titre, fichier, taille, cd, type) would give, after the others, and
  // its side row: `modification` in nanoseconds since 1970, -1 when unknown.
  void Ajouter(const QString& titre, const QString& fichier, qint64 taille, const QString& type,
               qint64 modification = -1, const ProprietesAudio& proprietes = {});
  // Forgets every row: a reading starts again.
  void Vider();
  // Appends every row to main.Listdonnees in the order they came, and its side row to
  // main.ProprietesAudio when the catalogue has that table, within the caller's transaction;
  // the rows stay, so a failed write can be tried again.
  void Inserer();
  // Whether rows went to the temporary table.
  bool Deborde() const { return deborde; }

 private:
  struct Etendue {
    quint32 Bloc = 0, Debut = 0, Longueur = 0;  // bytes of the arena
  };
  struct Ligne {
    Etendue Nom, NomCompil, Fichier, FichierCompil;
    qint64 Taille = 0;
    int Type = 0;  // in types
    // The side row's values, -1 for unknown.
    qint64 Modification = -1, Duree = -1;
    qint32 Debit = -1, Frequence = -1, Canaux = -1;
  };
  // The virtual table over `lignes`, its cursor and its module.
  struct Table;

  // Room for `taille` more bytes in the arena's last block, a new block when it lacks them.
  char* Place(size_t taille);
  // The text's UTF-8 at the end of the arena; `reste` bytes more are to follow it in its block.
  Etendue Ecrire(const QString& texte, size_t reste = 0);
  const char* Adresse(Etendue etendue) const { return blocs[etendue.Bloc].get() + etendue.Debut; }
  // Writes `texte` and its " [CD]" form; the form follows the text when it fits whole.
  void EcrireAvecCD(const QString& texte, Etendue& seul, Etendue& avecCD);
  int IndexType(const QString& type);
  // Copies the fields `champs` of every row of `source` (the virtual table or the temporary
  // one) to `table`, in their order.
  void Copier(const char* source, const char* table, const char* champs);
  // The rows kept in memory go to the temporary table.
  void Deverser();
  void Verifier(int code) const;

  BaseSqlite& base;
  const QString cd, suffixe;
  const QByteArray cdOctets, suffixeOctets;
  const qsizetype plafond;
  // The arena: blocks that never move once written, so the bytes bound to a statement stay.
  static constexpr size_t TailleBloc = size_t(1) << 20;
  std::vector<std::unique_ptr<char[]>> blocs;
  size_t tailleDernier = 0, utilisesDernier = 0;  // the last block's
  qsizetype utilises = 0;                         // in every block
  std::vector<Ligne> lignes;
  std::vector<QByteArray> types;
  QString dernierType;
  int dernierIndexType = -1;
  bool deborde = false;
  QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
};
