#pragma once
#include <QLocale>
#include <QString>

// The display text of a size in bytes: "#.## Mo" from 1048576 bytes (the decimal separator
// stays even with no decimal left), "# Ko" from 1024, else the bytes and " Octets". The decimal
// separator is the default locale's: the session's, or the one the window program chose.
QString FormaterTaille(double tailleMorceau, const QLocale& langue = QLocale());
