#pragma once
#include "tags/lecture.h"

// The readers chosen by extension; each returns TitreLu (a title or "@//erreur").
QString LireModule(Lecture& lecture, const QString& extension);  // MOD, S3M, 669, MDL, IT, XM
QString LireYm(Lecture& lecture);
QString LireWav(Lecture& lecture);
QString LireFlac(Lecture& lecture);
QString LireOgg(Lecture& lecture);
QString LireTwinVQ(Lecture& lecture);
// APE-tagged formats: MAC, Musepack, OptimFROG, LPAC, AAC, RKAU, Shorten, Lossless Audio, WavPack.
QString LireApe(Lecture& lecture, const QString& extension);
QString LireAsf(Lecture& lecture, const QString& extension);

// Fills TitreModule and ArtisteLu from the APEv2 tag at the end of the file (both empty
// when there is none).
void LireTagApe(Lecture& lecture);
// Fills them from the ASF content description object; false when there is none (the
// caller then takes the ID3 path).
bool LireEnteteAsf(Lecture& lecture);
