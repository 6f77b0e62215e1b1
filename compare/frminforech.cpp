/*
 * Shows which tracks of a CD are already known, in two lists filled through MorceauRecherche while
 * the search runs. MontrerResume then puts up the summary, turns "Annuler" into "OK" and sets
 * resultats, which the list handlers require before they show details or play anything.
 * AttendreFin comes after it and holds the caller until the button is pressed; called earlier, it
 * would wait with lists that do not respond. Etat carries the cancel flag, the saved geometry and
 * the details of the track being shown.
 */
#include "compare/frminforech.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "compare/geometrieresultats.h"
#include "compare/listeresultats.h"
#include "core/chemins.h"
#include "core/demarrage.h"
#include "core/formatertaille.h"
#include "lecture/ecoute.h"
#include "lecture/frminfotitre.h"
#include "platform/formes/bouton.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"

namespace {

// In twips, the bar's width included, as Placer expects.
constexpr int LargeurBouton = 1215, HauteurBouton = 375;
constexpr int LargeurBarre = 2250;
constexpr int LignesLabel2 = 4;

// Takes twips and sets pixels. Sizes are held at zero or more, because the subtractions in
// Form_Resize can go negative in a low window.
void Placer(QWidget* controle, int gauche, int haut, int largeur, int hauteur) {
  controle->setGeometry(EnPixels(gauche), EnPixels(haut), std::max(0, EnPixels(largeur)), std::max(0, EnPixels(hauteur)));
}

}  // namespace

FrmInfoRech::FrmInfoRech(Etat& etat, Utilisateur& utilisateur, const QWidget& listeModele)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint),
      etat(etat),
      utilisateur(utilisateur) {
  setObjectName(QStringLiteral("FrmInfoRech"));
  setWindowTitle(QStringLiteral("Recherche sur CD titres déjà mémorisés"));
  Label1[0] = new QLabel(QStringLiteral("Titres déjà mémorisés  (méthode de détection 1 : nom du morceau connu)"), this);
  Label1[1] = new QLabel(
      QStringLiteral("Titres déjà mémorisés  (méthode de détection 2 : nom du morceau connu + taille identique)"), this);
  for (int i = 0; i < 2; ++i) {
    // Gives the names "Label1(0)" and "Label1(1)", matching the index in the array.
    Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    Label1[i]->adjustSize();
  }
  List1 = Nommer(new ListeResultats(this), "List1", "Liste des morceaux déjà catalogués par Tunevault Audio");
  List2 = Nommer(new ListeResultats(this), "List2",
                 "Liste des morceaux déjà catalogués par Tunevault Audio ayant une taille similaire");
  Label2 = Nommer(new QLabel(this), "Label2");
  Label2->setTextFormat(Qt::PlainText);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label2->setWordWrap(true);
  BarreProgression = Nommer(new QProgressBar(this), "BarreProgression");
  BarreProgression->setRange(0, 100);
  BarreProgression->hide();
  CommandOkannul = Bouton(this, "CommandOkannul", "Annuler", "Revient à l'écran principal");
  // Enter must not end a search by mistake: the button is the default only once it reads "OK".
  CommandOkannul->setAutoDefault(false);
  for (ListeResultats* liste : {List1, List2}) {
    liste->PrendreApparence(listeModele);
    // Clicks may come in while the search is still filling the lists; the handlers themselves turn
    // them away until resultats is true.
    ConnecterListe(liste);
  }
  connect(CommandOkannul, &QPushButton::clicked, this, &FrmInfoRech::CommandOkannul_Click);
  DonnerMinimumResultats(*this, 0);
  // No layout is run here: Qt delivers the resize event before the window is first shown, and that
  // places the controls.
  resize(EnPixels(LargeurDessinResultats), EnPixels(HauteurDessinResultats));
}

FrmInfoRech::~FrmInfoRech() = default;

// A saved height or width of zero or less gives the design size instead.
void FrmInfoRech::Montrer() {
  MontrerSelonGeometrie(*this, {etat.HauteurInfoRech, etat.LargeurInfoRech, etat.EtatInfoRech});
}

// The member hides the free function of the same name, so the call needs its leading "::"; without
// it the compiler would find only this method, which takes no argument.
void FrmInfoRech::EnregistrerGeometrie() {
  ::EnregistrerGeometrie(*this, {etat.HauteurInfoRech, etat.LargeurInfoRech, etat.EtatInfoRech});
}

// The label is laid out again at once because the summary may need more lines than the progress
// text and the bar no longer stands beside it.
void FrmInfoRech::MontrerResume(const QString& resume) {
  BarreProgression->hide();
  Label2->setText(TexteResultats(resume));
  Form_Resize();
  CommandOkannul->setText(QStringLiteral("OK"));
  CommandOkannul->setDefault(true);
  // Unlocks the lists and stops Escape from pressing the button. Nothing sets it back to false, so
  // one window serves one search.
  resultats = true;
}

void FrmInfoRech::AttendreFin() { attente.Attendre(etat); }

// Sets Abandon for "Annuler" and "OK" alike: a running search sees a cancel, and a finished one is
// simply left.
void FrmInfoRech::CommandOkannul_Click() {
  etat.Abandon = 1;
  attente.Finir();
}

// Escape: the button while it reads "Annuler"; nothing once it is "OK".
void FrmInfoRech::reject() {
  if (!resultats && CommandOkannul->isEnabled()) CommandOkannul->click();
}

// Ignoring the event keeps QDialog from closing the window under a caller that is still searching
// or waiting in AttendreFin.
void FrmInfoRech::closeEvent(QCloseEvent* evenement) { evenement->ignore(); }

void FrmInfoRech::resizeEvent(QResizeEvent* evenement) {
  QDialog::resizeEvent(evenement);
  Form_Resize();
}

// Catches texts put in Label2 from outside MontrerResume: their LayoutRequest leads to a new
// layout only when the label's height no longer fits.
bool FrmInfoRech::event(QEvent* evenement) {
  if (EtatARedimensionner(*evenement, *Label2, LignesLabel2)) Form_Resize();
  return QDialog::event(evenement);
}

// Computes in twips, from the bottom up: button, status text, then the two lists sharing equally
// what remains.
void FrmInfoRech::Form_Resize() {
  const int w = width() * TwipsParPixel, h = height() * TwipsParPixel;
  // Takes off a margin of 300 on each side.
  const int largeurListes = w - 600;
  // Label2 holds four lines, the summary's three and the blank one between, or more once wrapped.
  const std::optional<int> hauteurEtat = TenirEtat(*this, *Label2, EnPixels(largeurListes), LignesLabel2);
  // The window has grown to hold the text and was laid out during that growth; w and h are out of
  // date from here on.
  if (!hauteurEtat) return;
  const int hauteurLabel2 = *hauteurEtat * TwipsParPixel;
  // Each title must have its natural width before it is centred below.
  for (QLabel* titre : Label1) titre->adjustSize();
  const int hautBouton = h - 800;
  Placer(CommandOkannul, (w - LargeurBouton) / 2, hautBouton, LargeurBouton, HauteurBouton);
  const int hautLabel2 = hautBouton - hauteurLabel2 - 20;
  Placer(Label2, 300, hautLabel2, largeurListes, hauteurLabel2);
  // The bar stands at the right end of Label2's first line, where the percentage texts leave room.
  const int hauteurLigne = (Label2->fontMetrics().height() + 4) * TwipsParPixel;
  Placer(BarreProgression, 300 + largeurListes - LargeurBarre, hautLabel2, LargeurBarre, hauteurLigne);
  const int hautLabel10 = 300, hautList1 = hautLabel10 + 400;
  // The 800 covers the 700 from the end of List1 to the top of List2 (300 of gap, 400 for the
  // second title) and 100 left above Label2. With hautLabel2 = 6300, each list gets (6300 - 700 -
  // 800) / 2 = 2400: List1 runs from 700 to 3100, List2 from 3800 to 6200.
  const int hauteurListes = (hautLabel2 - hautList1 - 800) / 2;
  Label1[0]->move(EnPixels((w - Label1[0]->width() * TwipsParPixel) / 2), EnPixels(hautLabel10));
  Placer(List1, 300, hautList1, largeurListes, hauteurListes);
  const int hautLabel11 = hautList1 + hauteurListes + 300;
  Label1[1]->move(EnPixels((w - Label1[1]->width() * TwipsParPixel) / 2), EnPixels(hautLabel11));
  Placer(List2, 300, hautLabel11 + 400, largeurListes, hauteurListes);
}

// A track known by title and size goes into both lists, so List2 holds a subset of List1; a new
// track goes into neither.
void FrmInfoRech::MorceauRecherche(const MorceauAnalyse& morceau, StatutMorceau statut) {
  if (statut != StatutMorceau::Nouveau) List1->Ajouter(morceau);
  if (statut == StatutMorceau::TitreEtTailleConnus) List2->Ajouter(morceau);
}

// Both lists share the same handlers, and the captured pointer tells which one was used. The lists
// are children of this window, so the pointers captured here last as long as it does.
void FrmInfoRech::ConnecterListe(ListeResultats* liste) {
  liste->Appui = [this, liste](Qt::MouseButton bouton) { List_MouseDown(liste, bouton); };
  liste->Relache = [this](Qt::MouseButton) { List_MouseUp(); };
  liste->Clic = [this, liste](int ligne) { List_Click(liste, ligne); };
  liste->DoubleClic = [this, liste](Qt::MouseButton bouton) {
    if (bouton == Qt::LeftButton) List_DblClick(liste);
  };
}

// Right button only: the details stay up while it is held, and List_MouseUp closes them.
void FrmInfoRech::List_MouseDown(ListeResultats* liste, Qt::MouseButton bouton) {
  if (!resultats || ecouteEnCours || bouton != Qt::RightButton) return;
  const int ligne = liste->currentRow();
  // No current row, as in an empty list, leaves nothing to show.
  if (ligne < 0) return;
  const MorceauAnalyse morceau = liste->Morceau(ligne);
  etat.TailleMorceau = static_cast<double>(morceau.Taille);
  etat.TexteTaille = FormaterTaille(etat.TailleMorceau);
  // This window writes 1 here, where FrmInfoCopy writes 2.
  etat.OrigineInfoTitre = 1;
  if (!infoTitre) infoTitre = new FrmInfoTitre(this);
  infoTitre->Afficher({morceau.Titre, CheminReel(morceau.Chemin, etat.LecteurCD), etat.TexteTaille, QString(),
                       morceau.Proprietes},
                      *this,
                      HauteurInfoResultat);
}

// Runs for the release of whichever button, and does nothing if no details window was ever made.
void FrmInfoRech::List_MouseUp() {
  if (infoTitre) infoTitre->close();
}

// Plays the clicked track alone, whereas a double click hands over the whole list.
void FrmInfoRech::List_Click(ListeResultats* liste, int ligne) {
  if (!resultats || ecouteEnCours) return;
  EcouterTitre(etat, utilisateur, liste->Morceau(ligne).Chemin);
}

void FrmInfoRech::List_DblClick(ListeResultats* liste) {
  if (!resultats || ecouteEnCours || liste->count() == 0) return;
  // Must be set before EcouterListe, which lets events run: a click arriving meanwhile would
  // otherwise start a second playback inside the first.
  ecouteEnCours = true;
  setCursor(Qt::WaitCursor);
  EcouterListe(etat, utilisateur, liste->Chemins());
  unsetCursor();
  ecouteEnCours = false;
}
