#pragma once
// One reader of properties per format family. Each reads as few bytes as it can beyond the
// file's head and may throw ErreurLecture; LireProprietes turns that into unknown values.
#include "tags/lecteuroctets.h"
#include "tags/proprietes.h"

ProprietesAudio ProprietesMpeg(LecteurOctets& fichier);     // MP1, MP2, MP3: Xing/Info, VBRI, first frame
ProprietesAudio ProprietesFlac(LecteurOctets& fichier);     // STREAMINFO
ProprietesAudio ProprietesOgg(LecteurOctets& fichier);      // Vorbis, Opus (pre-skip), FLAC in Ogg
ProprietesAudio ProprietesWav(LecteurOctets& fichier);      // RIFF WAVE fmt and data
ProprietesAudio ProprietesAiff(LecteurOctets& fichier);     // FORM AIFF/AIFC COMM
ProprietesAudio ProprietesModule(LecteurOctets& fichier, const QString& extension);  // trackers, YM, TwinVQ
ProprietesAudio ProprietesApe(LecteurOctets& fichier);      // Monkey's Audio
ProprietesAudio ProprietesWavPack(LecteurOctets& fichier);
ProprietesAudio ProprietesMusepack(LecteurOctets& fichier); // SV7, SV8
ProprietesAudio ProprietesAsf(LecteurOctets& fichier);      // file and stream properties objects
ProprietesAudio ProprietesMp4(LecteurOctets& fichier);      // mvhd/mdhd, esds
ProprietesAudio ProprietesAac(LecteurOctets& fichier);      // ADTS or ADIF, else an MP4 file named .aac
