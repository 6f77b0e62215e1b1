#pragma once
#include <QString>
#include <functional>

#include "tags/liretitre.h"

class ServiceLecteurs;

// Reads the title and size of every path of a walk's list file, in file order, and hands
// each to `recevoir` with what LireTitre gave ("@//erreur" for a file that cannot be read,
// or a line that names no file of the drive); `recevoir` returns false to stop the reading.
// The one place the analysis reads titles, so another reader can take its place. Throws
// ErreurES when the list file cannot be opened.
void LireTitresListe(ServiceLecteurs& fso, const QString& fichierListe, const QString& racine,
                     const std::function<bool(const QString& chemin, const TitreEtTaille& lu)>& recevoir);
