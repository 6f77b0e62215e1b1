#include "tags/id3.h"

#include <algorithm>
#include <cstring>

#include "tags/texte.h"
#include "tags/valeurs.h"

namespace {

// Frame bytes read for a wanted value: 254 characters take under 800 bytes in any encoding
// (twice that unsynchronised), after at most 5 flag bytes; the rest of the frame is skipped.
constexpr qint64 DonneesMaxTrame = 16384;
// Real tags hold tens of frames; this only bounds a body made of empty frames.
constexpr int TramesMax = 10000;
// Raw bytes taken at a time when unsynchronisation has to be undone.
constexpr qint64 TailleMorceau = 65536;

// The bytes of a tag body, read forward.
class SourceCorps {
 public:
  virtual ~SourceCorps() = default;
  // Up to `nombre` next bytes; fewer at the end of the body.
  virtual QByteArray Lire(qint64 nombre) = 0;
  // Passes over up to `nombre` bytes; returns how many there were.
  virtual qint64 Sauter(qint64 nombre) = 0;
};

// A body held in memory.
class SourceMemoire : public SourceCorps {
 public:
  explicit SourceMemoire(const QByteArray& octets) : octets(octets) {}
  QByteArray Lire(qint64 nombre) override {
    const qint64 n = Sauter(nombre);
    return octets.mid(position - n, n);
  }
  qint64 Sauter(qint64 nombre) override {
    const qint64 n = std::clamp<qint64>(nombre, 0, octets.size() - position);
    position += n;
    return n;
  }

 private:
  const QByteArray& octets;
  qint64 position = 0;
};

// A body in the file, read by positioned reads: skipped bytes are never read.
class SourceFichier : public SourceCorps {
 public:
  SourceFichier(LecteurOctets& fichier, qint64 debut, qint64 longueur)
      : fichier(fichier), position(debut), fin(debut + longueur) {}
  QByteArray Lire(qint64 nombre) override {
    const qint64 n = std::clamp<qint64>(nombre, 0, fin - position);
    if (n == 0) return {};
    QByteArray octets = fichier.Lire(position, n);
    position += octets.size();
    return octets;
  }
  qint64 Sauter(qint64 nombre) override {
    const qint64 n = std::clamp<qint64>(nombre, 0, fin - position);
    position += n;
    return n;
  }

 private:
  LecteurOctets& fichier;
  qint64 position;
  const qint64 fin;
};

// Undoes unsynchronisation: the writer put a zero byte after every 0xFF that could be
// taken for the start of an MPEG frame, or that was followed by a zero. The bytes up to the
// next 0xFF of a piece go in one run, so a large picture costs about what reading it does.
class SourceDesynchro : public SourceCorps {
 public:
  explicit SourceDesynchro(SourceCorps& brute) : brute(brute) {}
  QByteArray Lire(qint64 nombre) override {
    QByteArray octets;
    Avancer(nombre, &octets);
    return octets;
  }
  qint64 Sauter(qint64 nombre) override { return Avancer(nombre, nullptr); }

 private:
  // Passes over up to `nombre` decoded bytes, appending them to `sortie` when there is one;
  // returns how many there were.
  qint64 Avancer(qint64 nombre, QByteArray* sortie) {
    qint64 faits = 0;
    while (faits < nombre) {
      if (indice >= tampon.size()) {
        tampon = brute.Lire(TailleMorceau);
        indice = 0;
        if (tampon.isEmpty()) break;
      }
      // The zero of a pair, even when the 0xFF ended the previous piece.
      if (apresFF) {
        apresFF = false;
        if (tampon[indice] == '\0') {
          ++indice;
          continue;
        }
      }
      const char* debut = tampon.constData() + indice;
      const qint64 voulus = std::min<qint64>(nombre - faits, tampon.size() - indice);
      const auto* ff = static_cast<const char*>(std::memchr(debut, 0xFF, static_cast<size_t>(voulus)));
      const qint64 pris = ff ? ff - debut + 1 : voulus;
      apresFF = ff != nullptr;
      if (sortie) sortie->append(debut, pris);
      indice += pris;
      faits += pris;
    }
    return faits;
  }

  SourceCorps& brute;
  QByteArray tampon;
  qsizetype indice = 0;
  bool apresFF = false;
};

QByteArray Desynchroniser(const QByteArray& octets) {
  SourceMemoire brute(octets);
  SourceDesynchro source(brute);
  return source.Lire(octets.size());
}

// Seven bits a byte, most significant first.
uint64_t SyncSafe(QByteArrayView octets) {
  uint64_t valeur = 0;
  for (char c : octets) valeur = valeur << 7 | (static_cast<uint8_t>(c) & 0x7F);
  return valeur;
}

struct EnteteTrame {
  QByteArray identifiant;
  qint64 taille = 0;
  uint8_t drapeaux = 0;  // v2.3: second flag byte; v2.4: format flags
};

// The next frame header; nothing at the end of the body or at padding (a zero byte where
// an identifier would start).
std::optional<EnteteTrame> LireEntete(SourceCorps& source, int version) {
  const qsizetype longueur = version == 2 ? 6 : 10;
  const QByteArray octets = source.Lire(longueur);
  if (octets.size() < longueur || octets[0] == '\0') return std::nullopt;
  const QByteArrayView vue(octets);
  EnteteTrame entete;
  if (version == 2) {
    entete.identifiant = octets.left(3);
    entete.taille = static_cast<qint64>(*NombreBe(vue, 3, 3));
  } else {
    entete.identifiant = octets.left(4);
    entete.taille = static_cast<qint64>(version == 3 ? *NombreBe(vue, 4, 4) : SyncSafe(vue.sliced(4, 4)));
    entete.drapeaux = static_cast<uint8_t>(octets[9]);
  }
  return entete;
}

// v2.3 counts the extended header without its 4 size bytes, v2.4 with them.
bool SauterEnteteEtendu(SourceCorps& source, int version) {
  const QByteArray octets = source.Lire(4);
  if (octets.size() < 4) return false;
  const qint64 taille = static_cast<qint64>(version == 3 ? *NombreBe(octets, 0, 4) : SyncSafe(octets));
  const qint64 reste = version == 3 ? taille : taille - 4;
  return reste >= 0 && source.Sauter(reste) == reste;
}

// A text frame's value: the encoding byte, then the text up to its first terminator.
QString DecoderTexte(QByteArrayView donnees) {
  if (donnees.isEmpty()) return {};
  const auto encodage = static_cast<uint8_t>(donnees[0]);
  const QByteArrayView texte = donnees.sliced(1);
  const auto jusquAZero = [&texte] {
    const qsizetype zero = texte.indexOf('\0');
    return zero < 0 ? texte : texte.first(zero);
  };
  QString valeur;
  switch (encodage) {
    case 1: valeur = DecoderUtf16(texte, false, true); break;
    case 2: valeur = DecoderUtf16(texte, true, false); break;
    case 3: valeur = DecoderUtf8(jusquAZero()); break;
    default: valeur = DecoderOctets(jusquAZero()); break;  // 0, and codes no version defines
  }
  return Valeur(valeur);
}

// Nothing for a frame that cannot be read (compressed, encrypted): it does not count.
std::optional<QString> ValeurTrame(QByteArray donnees, int version, uint8_t drapeaux, bool tagDesynchronise) {
  qsizetype debut = 0;
  if (version == 3) {
    if (drapeaux & 0xC0) return std::nullopt;  // compressed, encrypted
    if (drapeaux & 0x20) debut = 1;            // grouping identity byte
  } else if (version == 4) {
    if (drapeaux & 0x0C) return std::nullopt;  // compressed, encrypted
    if ((drapeaux & 0x02) || tagDesynchronise) donnees = Desynchroniser(donnees);
    if (drapeaux & 0x40) debut += 1;  // grouping identity byte
    if (drapeaux & 0x01) debut += 4;  // data length indicator
  }
  if (donnees.size() <= debut) return QString();
  return DecoderTexte(QByteArrayView(donnees).sliced(debut));
}

enum class Role { Aucun, Titre, Artiste, ArtisteSecours };

Role RoleDe(const QByteArray& identifiant, int version) {
  if (version == 2) {
    if (identifiant == "TT2") return Role::Titre;
    if (identifiant == "TP1") return Role::Artiste;
    if (identifiant == "TOA") return Role::ArtisteSecours;  // original artist, only without TP1
    return Role::Aucun;
  }
  if (identifiant == "TIT2") return Role::Titre;
  if (identifiant == "TPE1") return Role::Artiste;
  return Role::Aucun;
}

// Walks the frames from the start of the body; the first readable frame of each wanted
// identifier counts. Values go into `tags` as soon as they are read, so that a failing
// read keeps them.
void ParcourirTrames(SourceCorps& source, int version, uint8_t drapeauxTag, TagsId3& tags) {
  if (version < 2 || version > 4) return;
  if (version == 2 && (drapeauxTag & 0x40)) return;  // v2.2: the whole tag is compressed
  if (version > 2 && (drapeauxTag & 0x40) && !SauterEnteteEtendu(source, version)) return;
  const bool tagDesynchronise = drapeauxTag & 0x80;
  bool titreLu = false, artisteLu = false, secoursLu = false;
  for (int n = 0; n < TramesMax && !(titreLu && artisteLu); ++n) {
    const auto entete = LireEntete(source, version);
    if (!entete) return;
    const Role role = RoleDe(entete->identifiant, version);
    const bool voulue = (role == Role::Titre && !titreLu) || (role == Role::Artiste && !artisteLu) ||
                        (role == Role::ArtisteSecours && !secoursLu && !artisteLu);
    if (!voulue) {
      if (source.Sauter(entete->taille) < entete->taille) return;  // size past the end
      continue;
    }
    const qint64 aLire = std::min(entete->taille, DonneesMaxTrame);
    const QByteArray donnees = source.Lire(aLire);
    const qint64 reste = entete->taille - aLire;
    if (donnees.size() < aLire || source.Sauter(reste) < reste) return;  // size past the end
    const auto valeur = ValeurTrame(donnees, version, entete->drapeaux, tagDesynchronise);
    if (!valeur) continue;
    switch (role) {
      case Role::Titre: tags.TitreId3v2 = *valeur; titreLu = true; break;
      case Role::Artiste: tags.ArtisteId3v2 = *valeur; artisteLu = true; break;
      default: tags.ArtisteId3v2 = *valeur; secoursLu = true; break;
    }
  }
}

// v2.2 and v2.3 unsynchronise the whole body and count frame sizes after undoing it, so
// the body is read through; v2.4 unsynchronises frame by frame and counts stored sizes.
void TramesDepuis(SourceCorps& brute, int version, uint8_t drapeaux, TagsId3& tags) {
  tags.TitreId3v2.clear();
  tags.ArtisteId3v2.clear();
  if (version < 4 && (drapeaux & 0x80)) {
    SourceDesynchro source(brute);
    ParcourirTrames(source, version, drapeaux, tags);
  } else {
    ParcourirTrames(brute, version, drapeaux, tags);
  }
}

// An ID3v1 field: up to 30 bytes, up to the first zero byte.
QString ChampId3v1(LecteurOctets& fichier, qint64 position) {
  return SansEspaces(DecoderOctets(fichier.JusquAZero(position, 30)));
}

struct Jeu {
  QString titre, artiste;
  bool Complet() const { return !titre.isEmpty() && !artiste.isEmpty(); }
  qsizetype Longueur() const { return titre.size() + artiste.size(); }
};

// The choice between the two tags when both were found.
Jeu ChoisirJeu(const Jeu& v1, const Jeu& v2) {
  if (v1.titre.isEmpty() && v2.Complet()) return v2;
  if (v1.artiste.isEmpty() && v2.Complet()) return v2;
  if (v2.titre.isEmpty() && v1.Complet()) return v1;
  if (v2.artiste.isEmpty() && v1.Complet()) return v1;
  const bool v1Gagne = v1.Longueur() > v2.Longueur();  // equal lengths: ID3v2
  Jeu gagnant = v1Gagne ? v1 : v2;
  const Jeu& autre = v1Gagne ? v2 : v1;
  if (gagnant.artiste.isEmpty()) gagnant.artiste = autre.artiste;
  if (gagnant.titre.isEmpty()) gagnant.titre = autre.titre;
  return gagnant;
}

}  // namespace

TagsId3 LireTagId3(LecteurOctets& fichier) {
  TagsId3 tags;
  try {
    const qint64 longueur = fichier.Taille();
    if (fichier.Octet(1) == 'D' && fichier.Octet(2) == '3') {
      const QByteArray entete = fichier.Lire(0, 10);
      if (entete.size() == 10) {
        const auto b = [&entete](int i) { return static_cast<qint64>(static_cast<uint8_t>(entete[i])); };
        // Seven bits a byte, but the bytes are not masked: a malformed size reads larger.
        const qint64 taille = b(6) * 2097152 + b(7) * 16384 + b(8) * 128 + b(9);
        if (taille > longueur) return tags;  // no tag at all, not even ID3v1
        const qint64 corps = std::min(taille, longueur - 10);
        if (corps > 0) {
          tags.Id3v2Trouve = true;
          SourceFichier source(fichier, 10, corps);
          TramesDepuis(source, static_cast<int>(b(3)), static_cast<uint8_t>(b(5)), tags);
        }
      }
    }
    if (longueur >= 128 && fichier.Egal(longueur - 128, "TAG")) {
      tags.TitreId3v1 = ChampId3v1(fichier, longueur - 125);
      tags.ArtisteId3v1 = ChampId3v1(fichier, longueur - 95);
      tags.Id3v1Trouve = true;
    }
  } catch (const ErreurLecture&) {
    // A failing read ends the reading; what was read stays.
  }
  return tags;
}

void LireTramesId3v2(const QByteArray& corps, int version, uint8_t drapeaux, TagsId3& tags) {
  SourceMemoire source(corps);
  TramesDepuis(source, version, drapeaux, tags);
}

QString TitreParId3(Lecture& lecture) {
  lecture.ArtisteLu.clear();
  lecture.TitreModule.clear();
  const TagsId3 tags = LireTagId3(lecture.Fichier);
  if (!tags.Id3v1Trouve && !tags.Id3v2Trouve) return TitreDuFichier(lecture);
  const Jeu v1{tags.TitreId3v1, tags.ArtisteId3v1}, v2{tags.TitreId3v2, tags.ArtisteId3v2};
  const Jeu choisi = !tags.Id3v2Trouve ? v1 : !tags.Id3v1Trouve ? v2 : ChoisirJeu(v1, v2);
  lecture.TitreModule = choisi.titre;
  lecture.ArtisteLu = choisi.artiste;
  return AssemblerTitre(lecture);
}
