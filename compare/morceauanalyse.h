#pragma once
#include <QString>
#include <QtGlobal>

#include "tags/proprietes.h"

// One track of a new CD as the analysis found it: what an item of the result lists and of
// the copy's check list carries.
struct MorceauAnalyse {
  QString Titre;   // as the catalogue would store it
  QString Chemin;  // drive form, on the source drive ("G:\Album\a.mp3")
  qint64 Taille = 0;
  ProprietesAudio Proprietes;  // as the title's reading found them
};
