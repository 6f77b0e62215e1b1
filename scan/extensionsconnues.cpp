/*
 * Indexes the format table once by upper-case extension, then answers both the type and the index
 * of a path through one shared lookup. The hash is only read after construction, so the entry
 * pointers handed between the methods stay valid.
 */
#include "scan/extensionsconnues.h"

#include <array>

ExtensionsConnues::ExtensionsConnues(const TableFormats& formats) {
  for (int i = 0; i <= formats.DernierFormat; ++i) {
    const QString extension = formats.ExtFormat[size_t(i)].toUpper();
    // Inserting an existing key replaces its entry, so a later duplicate wins.
    connues.insert(extension, Connue{extension, i});
  }
}

const ExtensionsConnues::Connue* ExtensionsConnues::Chercher(QStringView chemin) const {
  const qsizetype point = chemin.lastIndexOf(QLatin1Char('.'));
  if (point < 0) return nullptr;
  const QStringView extension = chemin.mid(point + 1);
  // ASCII upper-cased by hand is what toUpper gives; the key borrows the stack buffer.
  std::array<QChar, 16> majuscules;
  // An extension over 16 characters would overrun the buffer, so it takes the allocating path, as
  // does one with a non-ASCII character.
  bool ascii = extension.size() <= qsizetype(majuscules.size());
  for (qsizetype i = 0; ascii && i < extension.size(); ++i) {
    const char16_t c = extension[i].unicode();
    ascii = c < 0x80;
    majuscules[size_t(i)] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
  }
  const auto trouve = ascii ? connues.constFind(QString::fromRawData(majuscules.data(), extension.size()))
                            : connues.constFind(extension.toString().toUpper());
  return trouve == connues.cend() ? nullptr : &trouve.value();
}

QString ExtensionsConnues::Type(QStringView chemin) const {
  const Connue* connue = Chercher(chemin);
  return connue ? connue->Extension : QString();
}

int ExtensionsConnues::Index(QStringView chemin) const {
  const Connue* connue = Chercher(chemin);
  return connue ? connue->Index : -1;
}
