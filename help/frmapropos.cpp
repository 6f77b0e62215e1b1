/*
 * Builds a fixed-size modal dialog from hand-set coordinates and paints its logo in code. Two of
 * its labels are styled as links, and their click handlers leave the opening to help/liens.h. The
 * program's path is kept for the site link, which finds its shortcut file there. The dialog is
 * centred at construction and again when shown, so it follows an owner that has moved in between.
 */
#include "help/frmapropos.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "help/liens.h"
#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/cliclabel.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "versionprogramme.h"

namespace {

// The size is adjusted last: bold text is wider, and a label measured before the font change would
// cut it off.
void FaireLien(QLabel* label) {
  QFont police = label->font();
  police.setBold(true);
  police.setUnderline(true);
  label->setFont(police);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  label->setPalette(palette);
  label->setCursor(Qt::PointingHandCursor);
  label->adjustSize();
}

}  // namespace

QPixmap DessinerLogo(int taille) {
  QPixmap logo(taille, taille);
  // A new pixmap holds undefined pixels; the fill also keeps the corners around the disc
  // transparent.
  logo.fill(Qt::transparent);
  QPainter peintre(&logo);
  peintre.setRenderHint(QPainter::Antialiasing);
  const QRectF disque(taille * 0.04, taille * 0.04, taille * 0.92, taille * 0.92);
  QRadialGradient reflet(disque.center(), taille * 0.46);
  reflet.setColorAt(0.0, QColor(235, 240, 250));
  reflet.setColorAt(0.6, QColor(170, 190, 225));
  reflet.setColorAt(1.0, QColor(90, 110, 160));
  peintre.setPen(QPen(QColor(40, 50, 90), taille / 55.0));
  peintre.setBrush(reflet);
  peintre.drawEllipse(disque);
  peintre.setBrush(Qt::white);
  peintre.drawEllipse(disque.center(), taille * 0.09, taille * 0.09);
  // The note: two heads joined by a beam.
  peintre.setPen(Qt::NoPen);
  peintre.setBrush(QColor(150, 20, 30));
  const double t = taille;
  peintre.drawEllipse(QPointF(t * 0.36, t * 0.70), t * 0.09, t * 0.065);
  peintre.drawEllipse(QPointF(t * 0.66, t * 0.62), t * 0.09, t * 0.065);
  // Each stem ends at the height of its head's centre, 0.70 and 0.62, and overlaps the head's
  // right edge, so no gap shows.
  peintre.drawRect(QRectF(t * 0.425, t * 0.28, t * 0.035, t * 0.42));
  peintre.drawRect(QRectF(t * 0.725, t * 0.20, t * 0.035, t * 0.42));
  QPainterPath barre;
  // The beam runs from the left stem's left edge to the right stem's right edge, 0.725 + 0.035 =
  // 0.76, and slants with the stem tops.
  barre.moveTo(t * 0.425, t * 0.28);
  barre.lineTo(t * 0.76, t * 0.20);
  barre.lineTo(t * 0.76, t * 0.28);
  barre.lineTo(t * 0.425, t * 0.36);
  barre.closeSubpath();
  peintre.drawPath(barre);
  return logo;
}

FrmApropos::FrmApropos(const QString& cheminAppli, QWidget& proprietaire)
    : QDialog(&proprietaire, DialogueFixe), cheminAppli(cheminAppli), proprietaire(proprietaire) {
  setObjectName(QStringLiteral("FrmApropos"));
  setWindowTitle(QStringLiteral("À propos de..."));
  setModal(true);
  setFixedSize(381, 152);

  Picture1 = Nommer(new QLabel(this), "Picture1");
  Picture1->setGeometry(16, 16, 110, 110);
  Picture1->setPixmap(DessinerLogo(110));

  constexpr int gauche = 144;
  LabelApropos[0] = new QLabel(QStringLiteral("Tunevault Audio v%1").arg(QLatin1String(VersionProgramme)), this);
  LabelApropos[0]->setObjectName(QStringLiteral("LabelApropos(0)"));
  QFont grand = LabelApropos[0]->font();
  grand.setPointSizeF(13.5);
  LabelApropos[0]->setFont(grand);
  LabelApropos[0]->setGeometry(gauche, 14, 381 - gauche - 8, 26);
  LabelApropos[1] = new QLabel(QStringLiteral("Une réalisation Pelicorn, 2001-2026"), this);
  LabelApropos[1]->setObjectName(QStringLiteral("LabelApropos(1)"));
  LabelApropos[1]->setGeometry(gauche, 42, 381 - gauche - 8, 16);

  Label1 = Nommer(new QLabel(QStringLiteral("Site internet : "), this), "Label1");
  Label1->move(gauche, 62);
  LabelUrl = Nommer(new QLabel(AdresseSite, this), "LabelUrl");
  LabelUrl->move(gauche, 76);
  Label2 = Nommer(new QLabel(QStringLiteral("Adresse mail :"), this), "Label2");
  Label2->move(gauche, 92);
  Label3 = Nommer(new QLabel(AdresseMail, this), "Label3");
  Label3->move(gauche, 106);
  // move() sets no size, so these labels need fitting to their text; the two links get theirs in
  // FaireLien.
  for (QLabel* label : {Label1, Label2}) label->adjustSize();
  for (QLabel* lien : {LabelUrl, Label3}) FaireLien(lien);
  RendreCliquable(LabelUrl, [this] { LabelUrl_Click(); });
  RendreCliquable(Label3, [this] { Label3_Click(); });

  CommandApropos = Bouton(this, "CommandApropos", "OK");
  // Leaves 8 pixels to the right and 6 below: the button starts at 300, 124.
  CommandApropos->setGeometry(381 - 8 - 73, 152 - 6 - 22, 73, 22);
  CommandApropos->setDefault(true);
  connect(CommandApropos, &QPushButton::clicked, this, &QDialog::accept);
  CentrerSur(*this, proprietaire);
}

void FrmApropos::showEvent(QShowEvent* evenement) {
  QDialog::showEvent(evenement);
  CentrerSur(*this, proprietaire);
}

// The address opened comes from the shortcut file, not from the label's text. Without a usable
// shortcut the click opens nothing, as the result is not looked at.
void FrmApropos::LabelUrl_Click() { OuvrirSite(cheminAppli); }

void FrmApropos::Label3_Click() { EcrireMail(); }
