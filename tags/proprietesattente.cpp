// Readers not written yet: each gives unknown values until its family's file replaces it.
#include "tags/proprietesformats.h"

ProprietesAudio ProprietesApe(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesWavPack(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesMusepack(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesAsf(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesMp4(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesAac(LecteurOctets&) { return {}; }
