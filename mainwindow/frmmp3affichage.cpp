#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>

#include "compare/choixlecteur.h"
#include "compare/frmrechcd.h"
#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "mainwindow/affichage.h"
#include "mainwindow/exportliste.h"
#include "mainwindow/frmmp3.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/cliclabel.h"
#include "platform/formes/dialogues.h"
#include "platform/formes/formes.h"
#include "platform/sqlite/erreursqlite.h"
#include "scan/lecteurslist.h"

// The main window's list export (file and clipboard) and display preferences (fonts, colours,
// the CD-ROM drive).

namespace {

// The drive choice hides the search's explanation and moves the frame up into its place.
constexpr int MonteeCadreRech = 17;  // 250 twips

// The chosen colour, or nothing when the chooser was cancelled.
std::optional<QColor> DemanderCouleur(QWidget* parent, const QColor& initiale) {
  QColorDialog dialogue(initiale, parent);
  PreparerDialogue(dialogue, "CommonDialog2");
  if (dialogue.exec() != QDialog::Accepted || !dialogue.selectedColor().isValid()) return std::nullopt;
  return dialogue.selectedColor();
}

void DonnerCouleur(std::initializer_list<QWidget*> listes, QPalette::ColorRole role, const QColor& couleur) {
  for (QWidget* liste : listes) {
    // Each list's own palette is copied, changed and set back, which keeps its other roles.
    QPalette palette = liste->palette();
    palette.setColor(role, couleur);  // every colour group
    liste->setPalette(palette);
  }
}

// The style of the family that the font chooser shows for this font. The chooser looks a font's
// style up by a name made from its weight and slant, which Qt's French translation makes
// "Gras" or "Italique", names no family lists: it then took the family's first style.
QString StyleListe(const QFont& police) {
  const QString famille = police.family();
  QList<StylePolice> styles;
  for (const QString& nom : QFontDatabase::styles(famille)) {
    const QFont face = QFontDatabase::font(famille, nom, police.pointSize());
    styles.append({nom, face.weight(), face.italic()});
  }
  return StyleAMontrer(styles, police.weight(), police.italic());
}

// Shown paths have their "[CD]" made real; titles never do.
bool MontreChemins(const RequeteListe& requete) { return requete.ChampAffiche.startsWith(QLatin1String("Fichier")); }

// The rows the track list shows, every one placed first: its query gives them while the
// catalogue is as the list read it, the list itself once another program changed it.
ListeExportee ListeAffichee(ModeleMorceaux& Data1, const RequeteListe& requete) {
  Data1.AttendreChargement();
  return {requete, Data1.AJour() ? nullptr : &Data1};
}

}  // namespace

void FrmMP3::ConnecterAffichage() {
  connect(comsave, &QToolButton::clicked, this, &FrmMP3::EnregistrerListe);
  connect(menurenrigtre, &QAction::triggered, this, &FrmMP3::EnregistrerListe);
  connect(comcopier, &QToolButton::clicked, this, &FrmMP3::CopierListe);
  connect(menucopier, &QAction::triggered, this, &FrmMP3::CopierListe);
  connect(menufontes, &QAction::triggered, this, &FrmMP3::ChoisirPolice);
  connect(menucouleurfontes, &QAction::triggered, this, &FrmMP3::ChoisirCouleurTexte);
  connect(menucouleurfond, &QAction::triggered, this, &FrmMP3::ChoisirCouleurFond);
  connect(menuCDROM, &QAction::triggered, this, &FrmMP3::ChoisirLecteurCD);
  // QLabel has no clicked signal, so these two go through RendreCliquable instead of connect.
  for (QLabel* label : {Image1, Label2}) RendreCliquable(label, [this] { ChoisirLecteurCD(); });
}

RequeteListe FrmMP3::RequeteAffichee() const { return Data1->RequeteCourante(); }

void FrmMP3::EnregistrerListe() {
  if (Label1->text() == AucunMorceau) return;
  etat.ListeArmee = 1;
  QFileDialog dialogue(this, QStringLiteral("Enregistrer liste des morceaux"), etat.CheminAppli,
                       QStringLiteral("Texte (*.txt)"));
  PreparerDialogue(dialogue, "CommonDialog1");
  dialogue.setAcceptMode(QFileDialog::AcceptSave);
  dialogue.setFileMode(QFileDialog::AnyFile);
  dialogue.setDefaultSuffix(QStringLiteral("txt"));
  dialogue.selectFile(QStringLiteral("Liste"));
  const auto fichier = FichierChoisi(dialogue);
  if (!fichier) return;
  const RequeteListe requete = RequeteAffichee();
  utilisateur.ChoisirProprietaire(this);
  try {
    ::EnregistrerListe(*etat.BaseCatalogue, ListeAffichee(*Data1, requete), MontreChemins(requete), etat.LecteurCD,
                       *fichier, utilisateur);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
}

void FrmMP3::CopierListe() {
  if (Label1->text() == AucunMorceau) return;
  QClipboard* pressePapiers = QGuiApplication::clipboard();
  pressePapiers->clear();
  const RequeteListe requete = RequeteAffichee();
  try {
    pressePapiers->setText(
        ::CopierListe(*etat.BaseCatalogue, ListeAffichee(*Data1, requete), MontreChemins(requete), etat.LecteurCD));
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
}

void FrmMP3::ChoisirPolice() {
  QFont initiale = List1->font();
  initiale.setUnderline(false);
  initiale.setStrikeOut(false);
  if (const QString style = StyleListe(initiale); !style.isEmpty()) initiale.setStyleName(style);
  QFontDialog dialogue(initiale, this);
  PreparerDialogue(dialogue, "CommonDialog2");
  if (dialogue.exec() != QDialog::Accepted) return;
  const QFont choisie = dialogue.selectedFont();
  // The chooser's underline, strikeout and colour are not the lists'.
  for (QWidget* liste : std::initializer_list<QWidget*>{DBList2, List1}) {
    QFont police = liste->font();
    police.setBold(choisie.bold());
    police.setItalic(choisie.italic());
    police.setFamily(choisie.family());
    if (choisie.pointSizeF() > 0)
      police.setPointSizeF(choisie.pointSizeF());
    else
      police.setPixelSize(choisie.pixelSize());
    liste->setFont(police);
  }
}

void FrmMP3::ChoisirCouleurTexte() {
  const auto couleur = DemanderCouleur(this, DBList2->palette().color(QPalette::Text));
  if (!couleur) return;
  DonnerCouleur({DBList2, List1}, QPalette::Text, *couleur);
  // Reached only after an accepted choice; a cancelled one leaves both the lists and reglages as
  // they were.
  reglages.CouleurTexte = ValeurCouleur(couleur->red(), couleur->green(), couleur->blue());
}

void FrmMP3::ChoisirCouleurFond() {
  const auto couleur = DemanderCouleur(this, DBList2->palette().color(QPalette::Base));
  if (!couleur) return;
  DonnerCouleur({DBList2, List1}, QPalette::Base, *couleur);
  reglages.CouleurFond = ValeurCouleur(couleur->red(), couleur->green(), couleur->blue());
}

void FrmMP3::ChoisirLecteurCD() {
  // Copied before the window opens, because the window works on the same etat and the old drive is
  // needed afterwards.
  const QString precedent = etat.LecteurCD;
  {
    FrmRechCD fenetre(etat, *this);
    fenetre.DriveRech->ChoisirLecteur(etat.LecteurCD);
    fenetre.setWindowTitle(QStringLiteral("Choix du lecteur de CD ROM"));
    fenetre.LabelRech->setText(QStringLiteral("Sélectionnez le lecteur de CD ROM de votre choix"));
    fenetre.LabelRechtitre->hide();
    // A frame at y = 100 goes to y = 83.
    fenetre.FrameRech->move(fenetre.FrameRech->x(), fenetre.FrameRech->y() - MonteeCadreRech);
    fenetre.exec();
  }
  repaint();
  // The result of exec is not used: the choice is read from etat.LecteurCD and weighed against the
  // earlier drive. Without Fso the earlier drive comes back.
  etat.LecteurCD = etat.Fso ? LecteurCDApresChoix(*etat.Fso, etat.LecteurCD, precedent) : precedent;
  // Must follow the line above, since the label is built from the first letter of etat.LecteurCD:
  // "E:" shows as "E:\".
  RemettreLabel2();
}
