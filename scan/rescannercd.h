#pragma once
#include <QString>

struct Etat;
class Utilisateur;

// Prepares the re-scan of the CD `nom`: the question "Re-scanner ce CD ?" (SorteQuestion::Confirmation,
// title "Mise à jour des données"), the drive read from its first stored path ("[" -> the first character of LecteurCD),
// the "CD absent !" question (ErreurReessayer(text "Insérez le CD <NomCD>\r\ndans le lecteur <LecteurCD>", title "CD absent !"))
// for a CD-ROM drive that is not ready. Returns true when CataloguerCD must run: ModeRescan = 1, NomCD = nom, LecteurCD = the
// drive; false when nothing must change (ModeRescan back to 0). The caller gives LecteurCD and NomCD back their values
// (RestaurerRescan) whatever happened.
struct EtatAvantRescan { QString LecteurCD; QString NomCD; };
EtatAvantRescan MemoriserAvantRescan(const Etat& etat);
bool PreparerRescan(Etat& etat, Utilisateur& utilisateur, const QString& nom);
void RestaurerRescan(Etat& etat, const EtatAvantRescan& avant);
// A full re-scan without windows (for the command line and tests): MemoriserAvantRescan, PreparerRescan, CataloguerCD, RestaurerRescan.
int RescannerCD(Etat& etat, Utilisateur& utilisateur, const QString& nom);
