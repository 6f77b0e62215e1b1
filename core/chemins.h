#pragma once
#include <QString>

// A CD-ROM path is stored drive-independently: "D:\Album\a.mp3" is kept as "[CD]\Album\a.mp3".
QString CheminCD(const QString& cheminLecteur);
// A stored path made real: a "[CD]" prefix becomes the first two characters of lecteurCD.
QString CheminReel(const QString& cheminStocke, const QString& lecteurCD);
