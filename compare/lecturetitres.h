#pragma once
#include <QString>
#include <functional>

#include "tags/liretitre.h"

class ServiceLecteurs;

// Reads the title and size of every path of a walk's list file and hands each, in file
// order and on the calling thread, to `recevoir` with what LireTitre gave ("@//erreur" for a
// file that cannot be read, or a line that names no file of the drive). Several threads read
// ahead on a drive that serves many requests at once; an optical drive (typeLecteur 4) is
// read one file at a time. `patienter` is called about every 50 ms while the next title is
// late. Either returns false to stop the reading. The one place the analysis reads titles.
// Throws ErreurES when the list file cannot be opened.
void LireTitresListe(ServiceLecteurs& fso, const QString& fichierListe, const QString& racine, int typeLecteur,
                     const std::function<bool(const QString& chemin, const TitreEtTaille& lu)>& recevoir,
                     const std::function<bool()>& patienter);
