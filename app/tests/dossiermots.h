#pragma once
#include <QStringList>

#include "core/catalogue.h"
#include "platform/sqlite/basesqlite.h"
#include "platform/sqlite/requete.h"
#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"

// A program directory where every word has something to do: the CDs Jazz (two tracks) and
// Rock (one), a drive G: holding source/a.mp3, a drive E: on the empty folder copies.
struct DossierMots {
  DossierMots() {
    const QString source = Programme.CreerDossier("source");
    EcrireFichier(source + "/a.mp3", "un morceau");
    Programme.EcrireLecteurs({"G: fixe " + source, "E: fixe " + Programme.CreerDossier("copies")});
    RemplirCatalogue(Catalogue(), Morceaux({{"Un", "[CD]\\1.mp3", 1, "Jazz", "MP3"},
                                            {"Deux", "[CD]\\2.mp3", 2, "Jazz", "MP3"},
                                            {"Trois", "[CD]\\3.mp3", 3, "Rock", "MP3"}}));
  }
  QString Catalogue() const { return Programme.Fichier(NomFichierCatalogue); }
  QString Chemin() const { return Programme.Chemin(); }

  // The catalogue's CD names, sorted.
  QStringList NomsCD() const {
    BaseSqlite base(Catalogue(), BaseSqlite::Ouverture::LectureSeule);
    QStringList noms;
    for (Requete cd(base, QStringLiteral("SELECT DISTINCT Compilation FROM Listdonnees ORDER BY 1")); !cd.Fin();
         cd.Suivant())
      noms << cd.Texte(0);
    return noms;
  }

  DossierProgramme Programme;
};
