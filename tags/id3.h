#pragma once
#include <QByteArray>
#include <QString>

#include "tags/lecture.h"

// ModTagId3v2: the ID3v1 tag and the title and artist frames of the ID3v2 tag.
struct TagsId3 {
  QString TitreId3v1, ArtisteId3v1, TitreId3v2, ArtisteId3v2;
  bool Id3v1Trouve = false;
  bool Id3v2Trouve = false;  // a tag body was read, even with no frame found in it
};

// Never fails: a failing read ends the reading with what was found so far.
TagsId3 LireTagId3(LecteurOctets& fichier);
// The title and artist frames of a tag body held in memory: `corps` is everything after the
// 10-byte header, `drapeaux` the header's flag byte (tag-level unsynchronisation is undone and
// an extended header skipped here).
void LireTramesId3v2(const QByteArray& corps, int version, uint8_t drapeaux, TagsId3& tags);

// The ID3 path of LireTitre: chooses between the two tags and assembles the title.
QString TitreParId3(Lecture& lecture);
