/*
 * Asks for a source drive in a small fixed window. The constructor builds and places everything
 * and fills the drive list; "OK" then writes the chosen drive to Etat and clears Abandon, while
 * "Annuler", Escape and the close box leave Etat untouched. The dialog's accepted or rejected
 * result tells the caller which it was.
 */
#include "compare/frmrechcd.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/demarrage.h"
#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "scan/lecteurslist.h"

namespace {

// These measures are pixels, not the twips of the result windows.
constexpr int Marge = 8;
constexpr int LargeurInterieure = 384;
constexpr int LargeurBouton = 75, HauteurBouton = 23;

}  // namespace

FrmRechCD::FrmRechCD(Etat& etat, QWidget& principale) : QDialog(&principale, DialogueFixe), etat(etat) {
  setObjectName(QStringLiteral("FrmRechCD"));
  setWindowTitle(QStringLiteral("Recherche sur CD titres déjà mémorisés"));

  LabelRechtitre =
      Nommer(new QLabel(QStringLiteral("Tunevault Audio va scanner votre lecteur source et faire une liste "
                                       "de tous les fichiers musicaux se trouvant déjà mémorisés."),
                        this),
             "LabelRechtitre");
  FrameRech = Nommer(new QGroupBox(QStringLiteral("Source"), this), "FrameRech");
  LabelRech = Nommer(new QLabel(QString::fromUtf8(TexteChoixLecteur), FrameRech), "LabelRech");
  DriveRech = Nommer(new ListeLecteurs(FrameRech), "DriveRech", "Lecteur source contenant les fichiers à comparer");
  CommandOK = Bouton(this, "CommandOK", "OK", "Lance la recherche");
  CommandAnnul = Bouton(this, "CommandAnnul", "Annuler", "Revient à l'écran principal");
  CommandOK->setDefault(true);
  for (QLabel* label : {LabelRechtitre, LabelRech}) label->setWordWrap(true);
  auto* source = new QVBoxLayout(FrameRech);
  source->addWidget(LabelRech);
  source->addWidget(DriveRech);

  // Placed as on a form, not by a layout: the drive choice hides the top text and moves the
  // frame up by a fixed step, leaving the rest where it was.
  const int hauteurTitre = LabelRechtitre->heightForWidth(LargeurInterieure);
  LabelRechtitre->setGeometry(Marge, Marge, LargeurInterieure, hauteurTitre);
  // The frame holds a wrapped label, so its height normally depends on its width; the size hint
  // serves when the layout reports no such dependence.
  const int hauteurCadre =
      FrameRech->hasHeightForWidth() ? FrameRech->heightForWidth(LargeurInterieure) : FrameRech->sizeHint().height();
  // bottom() is the last pixel inside, hence the + 1: a title 30 high at y = 8 has bottom() = 37,
  // and the frame starts at 37 + 1 + 8 = 46.
  FrameRech->setGeometry(Marge, LabelRechtitre->geometry().bottom() + 1 + Marge, LargeurInterieure, hauteurCadre);
  const int hautBoutons = FrameRech->geometry().bottom() + 1 + Marge;
  // Placed from the right edge inwards: "Annuler" at 8 + 384 - 75 = 317, then "OK" at 317 - 8 - 75
  // = 234, in a window 400 wide.
  CommandAnnul->setGeometry(Marge + LargeurInterieure - LargeurBouton, hautBoutons, LargeurBouton, HauteurBouton);
  CommandOK->setGeometry(CommandAnnul->x() - Marge - LargeurBouton, hautBoutons, LargeurBouton, HauteurBouton);
  setFixedSize(2 * Marge + LargeurInterieure, hautBoutons + HauteurBouton + Marge);

  connect(CommandOK, &QPushButton::clicked, this, &FrmRechCD::CommandOK_Click);
  connect(CommandAnnul, &QPushButton::clicked, this, &FrmRechCD::CommandAnnul_Click);

  // Without a file system object the drive list is left unfilled.
  if (etat.Fso) DriveRech->Remplir(*etat.Fso);
  // Comes after setFixedSize, so that the window is centred with its final size.
  CentrerSur(*this, principale);
}

// Etat is written before accept ends the dialog, so the caller finds the drive in place. Clearing
// Abandon keeps an earlier cancel from stopping the new run.
void FrmRechCD::CommandOK_Click() {
  etat.LecteurCD = DriveRech->LecteurChoisi();
  etat.Abandon = 0;
  QDialog::accept();
}

// The qualified call is essential: reject is overridden below to come here, so a plain reject()
// would recurse without end.
void FrmRechCD::CommandAnnul_Click() { QDialog::reject(); }

// The close box and Escape both come here.
void FrmRechCD::reject() { CommandAnnul_Click(); }
