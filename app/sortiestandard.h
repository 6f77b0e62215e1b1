#pragma once
#include <QByteArrayView>
#include <cstdio>
#include <cstring>
#include <memory>

// Standard output through one buffer allocated once: a million lines leave in a few hundred
// writes, each line costing one copy.
class SortieStandard {
 public:
  void Ecrire(QByteArrayView octets) {
    if (octets.size() > Capacite - plein) {
      Envoyer();
      // Larger than the whole buffer: it goes out as it is.
      if (octets.size() > Capacite) return Envoyer(octets);
    }
    std::memcpy(tampon.get() + plein, octets.data(), static_cast<size_t>(octets.size()));
    plein += octets.size();
  }
  // False once any write has failed (a full disk, a closed pipe).
  bool Vider() {
    Envoyer();
    if (std::fflush(stdout) != 0) echec = true;
    return !echec;
  }

 private:
  void Envoyer() {
    Envoyer(QByteArrayView(tampon.get(), plein));
    plein = 0;
  }
  void Envoyer(QByteArrayView octets) {
    if (octets.isEmpty()) return;
    if (std::fwrite(octets.data(), 1, static_cast<size_t>(octets.size()), stdout) != size_t(octets.size())) echec = true;
  }

  static constexpr qsizetype Capacite = 1 << 20;
  std::unique_ptr<char[]> tampon = std::make_unique_for_overwrite<char[]>(Capacite);
  qsizetype plein = 0;
  bool echec = false;
};
