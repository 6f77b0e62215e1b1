// Writes the PNG icon of one size: the same drawing as tunevault.svg (64 units square), painted
// with Qt so the build needs no SVG renderer.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Any count of arguments but two gives 0, and so does a size atoi cannot read, so both end in
    // the usage message and exit code 2.
    const int taille = argc == 3 ? std::atoi(argv[1]) : 0;
    if (taille <= 0) {
        std::fprintf(stderr, "usage: tunevault_iconepng TAILLE FICHIER.png\n");
        return 2;
    }
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the background must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is in the drawing's 64 units: a size of 16 scales by 0.25, where an integer
    // division would give 0.
    p.scale(taille / 64.0, taille / 64.0);
    const QPointF centre(28, 34);
    const QColor trait(0x5a, 0x62, 0x70);
    const QColor note(0x1f, 0x4e, 0x9c);

    p.setPen(QPen(trait, 2));
    p.setBrush(QColor(0xc9, 0xce, 0xd6));
    p.drawEllipse(centre, 26, 26);
    p.setPen(QPen(QColor(0xe8, 0xeb, 0xef), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 17, 17);
    p.setPen(QPen(trait, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 8, 8);
    // The pen stays off from here on, so the note is filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(trait);
    p.drawEllipse(centre, 3, 3);

    p.setBrush(note);
    QPainterPath drapeau;
    drapeau.moveTo(48, 6);
    drapeau.lineTo(60, 3);
    drapeau.lineTo(60, 9);
    drapeau.lineTo(50, 11.5);
    drapeau.closeSubpath();
    p.drawPath(drapeau);
    p.drawRect(QRectF(48, 6, 2.5, 26));
    p.drawEllipse(QPointF(44.5, 32), 6, 4.5);
    p.end();
    return image.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
