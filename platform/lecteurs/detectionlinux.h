#pragma once
#include <QString>
#include <vector>

#include "platform/lecteurs/lecteurs.h"

// The Linux side of the drive service. racine is put before /proc, /sys and /dev ("" for the
// running system) so tests can lay a fake system in a temporary folder.

// One line of /proc/self/mounts, its escapes (\040 for a blank...) decoded.
struct Montage {
  QString Peripherique;
  QString Dossier;
  QString Type;
};
std::vector<Montage> LireMontages(const QString& texte);

// The label of the file system mounted exactly at dossier, or empty.
QString EtiquetteMontage(const QString& dossier, const QString& racine = {});

// C: for "/", the optical drives from D: in device order, then the file systems mounted below
// /media, /mnt and /run/media, sorted by letter. Their letters are remembered in fichierLettres
// so a file system mounted again gets the same one.
std::vector<Lecteur> DetecterLecteursLinux(const QString& fichierLettres, const QString& racine = {});
