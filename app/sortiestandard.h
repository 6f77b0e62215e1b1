#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdio>

// Standard output through one large buffer: a million lines leave in a few hundred writes.
class SortieStandard {
 public:
  SortieStandard() { tampon.reserve(Seuil + 4096); }
  void Ecrire(QByteArrayView octets) {
    tampon.append(octets);
    if (tampon.size() >= Seuil) Vider();
  }
  // False once any write has failed (a full disk, a closed pipe).
  bool Vider() {
    if (std::fwrite(tampon.constData(), 1, tampon.size(), stdout) != size_t(tampon.size())) echec = true;
    tampon.clear();
    if (std::fflush(stdout) != 0) echec = true;
    return !echec;
  }

 private:
  static constexpr qsizetype Seuil = 1 << 20;
  QByteArray tampon;
  bool echec = false;
};
