#pragma once
#include <QString>

class ServiceLecteurs;

// The program's CD-ROM drive after the user picked `choisi` in a drive list: a CD-ROM drive
// becomes it as its letter and a colon ("E:"), so that no volume label is kept and lost at
// the next start; any other drive, or one whose type cannot be learned, gives `precedent` back.
QString LecteurCDApresChoix(ServiceLecteurs& service, const QString& choisi, const QString& precedent);
