#pragma once
#include <QByteArrayView>
#include <QString>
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

// The end of a word's output: flushed and checked. A failed write is told on stderr,
// "Écriture impossible sur la sortie standard", after what the word did when it changed
// something (`fait`: "CD renommé" gives "CD renommé, mais écriture impossible..."), since
// the change stays made. Returns the exit code: 0, or 1 after a failed write.
int FinirSortie(SortieStandard& sortie, const QString& fait = {});

// Prints `nombre` on one line of standard output and ends it as FinirSortie does.
int EcrireNombre(qint64 nombre, const QString& fait);
