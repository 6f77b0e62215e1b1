#pragma once
#include <QTest>
#include <functional>

#include "testsupport/cataloguetest.h"
#include "testsupport/dossierprogramme.h"
#include "testsupport/lancercli.h"
#include "testsupport/montage.h"

// A catalogue holding `lignes` on a read-only medium: the command that `lancer` runs in its
// program folder is refused in French, prints nothing, and the file is left byte for byte.
// Call it last in a test function: a skip or a failure here ends only this function.
inline void VerifierRefusLectureSeule(const QList<Morceau>& lignes,
                                      const std::function<ExecutionCli(const QString& programme)>& lancer) {
  DossierProgramme dossier;
  const QString programme = dossier.CreerDossier("programme");
  MontageTmpfs montage(programme, "4m");
  if (!montage.Monte()) QSKIP("no file system can be mounted here");
  RemplirCatalogue(programme + "/Tunevault.mdb", lignes);
  QVERIFY(montage.LectureSeule());
  const auto empreinte = [&] { return Empreinte(programme + "/Tunevault.mdb"); };
  const QByteArray avant = empreinte();
  const ExecutionCli refus = lancer(programme);
  QCOMPARE(refus.Erreurs, "Le catalogue est en lecture seule : aucun changement n'est possible.\n");
  QCOMPARE(refus.Sortie, QByteArray());
  QCOMPARE(refus.Code, 1);
  QCOMPARE(empreinte(), avant);
}
