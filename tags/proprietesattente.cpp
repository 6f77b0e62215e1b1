// Readers not written yet: each gives unknown values until its family's file replaces it.
#include "tags/proprietesformats.h"

ProprietesAudio ProprietesMpeg(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesFlac(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesOgg(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesWav(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesAiff(LecteurOctets&) { return {}; }
ProprietesAudio ProprietesModule(LecteurOctets&, const QString&) { return {}; }
