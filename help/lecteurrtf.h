#pragma once
#include <QByteArrayView>
#include <QString>

class QTextDocument;

// Our reader of the help file's rich text: paragraphs, line breaks, tabs, bold, italic,
// underline, sizes, colours, 8-bit and Unicode characters, and the shown text of fields.
// Tables of fonts and styles, document information, pictures and unknown starred groups are
// skipped. It never fails: any bytes give a document, however odd.
void LireRtf(QByteArrayView octets, QTextDocument& document);

// Whether the bytes are rich text at all: they begin with "{\rtf".
bool EstRtf(QByteArrayView octets);

inline const QString NomFichierAide = QStringLiteral("Tunevault.rtf");
inline const QString AideIllisible =
    QStringLiteral("Le fichier d'aide Tunevault.rtf est introuvable ou illisible.");

// Fills the document with the help file at this native path. A file that is missing, empty,
// unreadable, not rich text or over 2 MiB leaves the document holding AideIllisible, and
// gives false.
bool ChargerAide(const QString& chemin, QTextDocument& document);
