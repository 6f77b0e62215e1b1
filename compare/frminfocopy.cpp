/*
 * Carries a CD's tracks to the hard disk from one window: Executer runs the analysis, whose tracks
 * arrive through MorceauCopie, waits for a button, passes the ticked tracks to CopierCD and waits
 * once more for "OK". The button handlers do no work themselves: they set a flag in the shared
 * Etat and end the wait, and Executer tests Abandon between stages. The tick counts also live in
 * Etat and follow the user's changes in BasculerCoche. No layout manager is used, so whatever
 * changes the status text or the bar has to lead to Form_Resize.
 */
#include "compare/frminfocopy.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include "compare/copiecd.h"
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

// The window's measures, in twips as its layout rules give them.
constexpr int Marge = 300;
// Counted from the top of the title, not its bottom: the list starts at 300 + 400 = 700 twips
// whatever the title's height.
constexpr int EcartTitreListe = 400;
constexpr int EcartBoutons = 500;
// From the window's bottom edge up to the top of the buttons, so their own height is part of it.
constexpr int BoutonsDepuisBas = 800;
constexpr int EcartInfoBoutons = 20;
constexpr int EcartListeInfo = 100;

// The status text holds four lines: "Copie de", the path, a blank line and the title.
constexpr int LignesInfo = 4;
constexpr int LargeurBarre = 100;  // pixels

const QString TexteLectureCopie = QStringLiteral("Lecture en cours. Patientez quelques instants...");

}  // namespace

// With CustomizeWindowHint only the hints listed are given, which leaves out the close box; the
// null parent makes this an independent window.
FrmInfoCopy::FrmInfoCopy(Etat& etat, const QWidget& modeleListe)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      etat(etat) {
  setObjectName(QStringLiteral("FrmInfoCopy"));
  setWindowTitle(QStringLiteral("Copie de CD musical vers le disque dur"));
  DonnerMinimumResultats(*this, 0);

  LabelTitrelist =
      Nommer(new QLabel(QStringLiteral("Morceaux du CD  (Titres cochés = titres à copier)"), this), "LabelTitrelist");
  LabelTitrelist->adjustSize();
  ListInfocopy = Nommer(new ListeResultats(this), "ListInfocopy", "Cochez les titres à copier");
  ListInfocopy->PrendreApparence(modeleListe);
  LabelInfoCopy = Nommer(new QLabel(this), "LabelInfoCopy");
  // A path or a title is shown as it is, never read as markup.
  LabelInfoCopy->setTextFormat(Qt::PlainText);
  LabelInfoCopy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelInfoCopy->setWordWrap(true);
  BarreProgression = Nommer(new QProgressBar(this), "BarreProgression");
  BarreProgression->setRange(0, 100);
  BarreProgression->setTextVisible(false);
  BarreProgression->setFixedWidth(LargeurBarre);
  BarreProgression->hide();
  // The status text keeps clear of the bar while it is shown.
  BarreProgression->installEventFilter(this);

  CommandCopier = Bouton(this, "CommandCopier", "Démarrer la copie", "Commence la copie de tous les titres sélectionnés");
  ComAnnuleCopie = Bouton(this, "ComAnnuleCopie", "Annuler", "Revient à l'écran principal");
  const int largeurBoutons = std::max(CommandCopier->sizeHint().width(), ComAnnuleCopie->sizeHint().width());
  for (QPushButton* bouton : {CommandCopier, ComAnnuleCopie}) {
    bouton->setFixedWidth(largeurBoutons);
    // QDialog would otherwise let Enter press one of these buttons while the user works in the
    // list.
    bouton->setAutoDefault(false);
  }
  CommandCopier->setEnabled(false);

  connect(CommandCopier, &QPushButton::clicked, this, &FrmInfoCopy::CommandCopier_Click);
  connect(ComAnnuleCopie, &QPushButton::clicked, this, &FrmInfoCopy::ComAnnuleCopie_Click);
  ListInfocopy->Clic = [this](int ligne) { BasculerCoche(ligne); };
  // Two filters are needed: key presses reach the list itself, while mouse events go to its
  // viewport.
  ListInfocopy->installEventFilter(this);
  ListInfocopy->viewport()->installEventFilter(this);

  resize(EnPixels(LargeurDessinResultats), EnPixels(HauteurDessinResultats));
  // A hidden window receives its resize event only when it is about to be shown, so the first
  // layout is asked for directly.
  Form_Resize();
}

FrmInfoCopy::~FrmInfoCopy() = default;

void FrmInfoCopy::Montrer() {
  MontrerSelonGeometrie(*this, {etat.HauteurInfoCopie, etat.LargeurInfoCopie, etat.EtatInfoCopie});
}

// The state is stored as 0 for normal, 1 for minimised and 2 for maximised. Montrer gives only 2
// back, so a window left minimised returns at normal size.
void FrmInfoCopy::Decharger() {
  if (infoTitre) infoTitre->close();
  EnregistrerGeometrie(*this, {etat.HauteurInfoCopie, etat.LargeurInfoCopie, etat.EtatInfoCopie});
  hide();
}

void FrmInfoCopy::closeEvent(QCloseEvent* evenement) {
  // The window is left only through its buttons: the running analysis or copy owns it.
  evenement->ignore();
}

void FrmInfoCopy::resizeEvent(QResizeEvent* evenement) {
  QDialog::resizeEvent(evenement);
  Form_Resize();
}

// The status text can change without MontrerTexte, as at the start of Executer. Qt then posts a
// LayoutRequest, and the window is laid out again only if the height the text needs differs from
// the label's present one.
bool FrmInfoCopy::event(QEvent* evenement) {
  if (EtatARedimensionner(*evenement, *LabelInfoCopy, LignesInfo)) Form_Resize();
  return QDialog::event(evenement);
}

// Works from the bottom up: the buttons hang from the lower edge, the status text stands on them,
// and the list takes the height left under its title.
void FrmInfoCopy::Form_Resize() {
  // The bar sits at the end of the status text's last line; the text never runs under it.
  LabelInfoCopy->setContentsMargins(0, 0, BarreProgression->isHidden() ? 0 : LargeurBarre + 8, 0);
  const double largeur = width() * TwipsParPixel;
  const int largeurInterieure = EnPixels(largeur - 2 * Marge);
  const std::optional<int> tenue = TenirEtat(*this, *LabelInfoCopy, largeurInterieure, LignesInfo);
  // An empty result means that the window has just grown and that its resize event has already run
  // this method. Going on would place everything again from the old width.
  if (!tenue) return;
  const int hauteurInfo = *tenue;
  const double hauteur = height() * TwipsParPixel;
  const int gauche = EnPixels(Marge);
  LabelTitrelist->move(EnPixels((largeur - LabelTitrelist->width() * TwipsParPixel) / 2), EnPixels(Marge));
  const int hautListe = EnPixels(Marge + EcartTitreListe);

  const int hautBoutons = EnPixels(hauteur - BoutonsDepuisBas);
  const double largeursBoutons = (CommandCopier->width() + ComAnnuleCopie->width()) * TwipsParPixel;
  // Centres the two buttons and their gap as one block: with a width of 9000 twips and buttons
  // totalling 3000, the left edge is (9000 - 3000 - 500) / 2 = 2750.
  const double gaucheCopier = (largeur - largeursBoutons - EcartBoutons) / 2;
  CommandCopier->move(EnPixels(gaucheCopier), hautBoutons);
  ComAnnuleCopie->move(EnPixels(gaucheCopier + CommandCopier->width() * TwipsParPixel + EcartBoutons), hautBoutons);

  const int hautInfo = hautBoutons - EnPixels(EcartInfoBoutons) - hauteurInfo;
  LabelInfoCopy->setGeometry(gauche, hautInfo, largeurInterieure, hauteurInfo);
  ListInfocopy->setGeometry(gauche, hautListe, largeurInterieure,
                            std::max(0, hautInfo - EnPixels(EcartListeInfo) - hautListe));
  const QRect info = LabelInfoCopy->geometry();
  // QRect::right() and bottom() are the last pixels inside, hence the + 1. A label at x = 20 and
  // 400 wide has right() = 419, so the bar starts at 419 + 1 - 100 = 320 and ends flush with it.
  BarreProgression->setGeometry(info.right() + 1 - LargeurBarre, info.bottom() + 1 - BarreProgression->sizeHint().height(),
                                LargeurBarre, BarreProgression->sizeHint().height());
}

void FrmInfoCopy::MontrerTexte(const QString& texte) {
  LabelInfoCopy->setText(TexteResultats(texte));
  Form_Resize();
  // Paints at once instead of waiting for the event loop, so the text shows even if long work
  // follows.
  LabelInfoCopy->repaint();
}

void FrmInfoCopy::MorceauCopie(const MorceauAnalyse& morceau, DecisionCopie decision) {
  ListInfocopy->Ajouter(morceau);
  // Relies on Ajouter placing the new track in the last row.
  QListWidgetItem* item = ListInfocopy->item(ListInfocopy->count() - 1);
  // A left click on the row ticks it, once: the box alone must not tick it a second time.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // The engine counts the ticks it gives.
  item->setCheckState(decision == DecisionCopie::Coche ? Qt::Checked : Qt::Unchecked);
}

// Reached by a click and by the space bar. Ticks may already be changed during the analysis, but
// not during the copy, whose list of tracks is then settled.
void FrmInfoCopy::BasculerCoche(int ligne) {
  QListWidgetItem* item = ListInfocopy->item(ligne);
  // Row -1, when the list has no current item, gives a null item and ends here.
  if (!item || copieEnCours || !ListInfocopy->isEnabled()) return;
  const bool cochee = item->checkState() == Qt::Checked;
  item->setCheckState(cochee ? Qt::Unchecked : Qt::Checked);
  const qint64 taille = ListInfocopy->Morceau(ligne).Taille;
  // Count and total size must move together: unticking a track of size 4000 when 3 are ticked
  // leaves 2 and takes 4000 off TailleSelection.
  etat.NbSelectionnes += cochee ? -1 : 1;
  etat.TailleSelection += cochee ? -double(taille) : double(taille);
  // Until the analysis has ended the label belongs to its progress texts, so only the counts
  // change.
  if (etat.AnalyseTerminee != 0) MontrerTexte(ResumeCopie(etat));
  ActualiserCommandCopier();
}

// The button is usable only between the end of the analysis and the start of the copy, with at
// least one track ticked. It must be called after any change to the flags or counts it reads.
void FrmInfoCopy::ActualiserCommandCopier() {
  CommandCopier->setEnabled(analyseFinie && !copieEnCours && !fermeture && etat.NbMorceaux != 0 &&
                            etat.NbSelectionnes != 0);
}

// Executer tells the two buttons apart by Abandon, which this handler leaves as it is.
void FrmInfoCopy::CommandCopier_Click() {
  etat.CopieDemandee = 1;
  attente.Finir();
}

// Also serves the button once it reads "OK", so a copy that ran to its end is closed with Abandon
// at 1 too.
void FrmInfoCopy::ComAnnuleCopie_Click() {
  // A copy under way reads the flag at its next progress point, inside a large file too.
  etat.Abandon = 1;
  attente.Finir();
}

void FrmInfoCopy::Executer(Utilisateur& u) {
  utilisateur = &u;
  // Clears the pointer on each of the return paths below, since ListInfocopy_MouseMove takes a
  // non-null one to mean that the run is still on.
  const auto fin = qScopeGuard([this] { utilisateur = nullptr; });
  analyseFinie = copieEnCours = fermeture = false;
  ListInfocopy->clear();
  ListInfocopy->setEnabled(true);
  ComAnnuleCopie->setText(QStringLiteral("Annuler"));
  ComAnnuleCopie->setDefault(false);
  LabelInfoCopy->setText(TexteLectureCopie);
  LabelInfoCopy->repaint();
  // A whole disk takes long to walk and read: the analysis can be cancelled from the start.
  ComAnnuleCopie->setEnabled(true);
  CommandCopier->setEnabled(false);
  etat.ModeAnalyse = ModeCopie;
  const QString resume = AnalyserCD(etat, u, *this);
  // Emitted before the test of Abandon, so that listeners hear of a cancelled analysis as well.
  emit AnalyseFinie();
  BarreProgression->hide();
  if (etat.Abandon == 1) return;
  // Must precede ActualiserCommandCopier, which keeps the copy button disabled while this is
  // false.
  analyseFinie = true;
  MontrerTexte(resume);
  ComAnnuleCopie->setEnabled(true);
  // With no track found there is nothing to copy: straight to the closing state.
  if (etat.NbMorceaux != 0) {
    ActualiserCommandCopier();
    // Returns to this point when either button calls attente.Finir().
    attente.Attendre(etat);
    if (etat.Abandon == 1) return;
    Copier(u);
    // A cancelled copy shows no end summary and no closing state.
    if (etat.Abandon == 1) return;
  }
  Terminer();
}

void FrmInfoCopy::Copier(Utilisateur& u) {
  copieEnCours = true;
  ActualiserCommandCopier();
  // The ticks are frozen before they are read, so the list given to CopierCD and the rows on
  // screen stay in agreement.
  ListInfocopy->setEnabled(false);
  QList<MorceauAnalyse> coches;
  for (int ligne = 0; ligne < ListInfocopy->count(); ++ligne)
    if (ListInfocopy->item(ligne)->checkState() == Qt::Checked) coches << ListInfocopy->Morceau(ligne);
  const ResultatCopieCD resultat = CopierCD(etat, u, coches);
  BarreProgression->hide();
  copieEnCours = false;
  // With another outcome the status text is left as it stands; Executer still goes on to the
  // closing state unless Abandon is 1.
  if (resultat.Fin == FinCopie::Terminee) MontrerTexte(resultat.Resume);
}

// Setting fermeture first makes ActualiserCommandCopier disable the copy button and turns Escape
// off in reject, while Enter now presses the default "OK".
void FrmInfoCopy::Terminer() {
  fermeture = true;
  ActualiserCommandCopier();
  ComAnnuleCopie->setText(QStringLiteral("OK"));
  ComAnnuleCopie->setDefault(true);
  ComAnnuleCopie->setEnabled(true);
  ListInfocopy->setEnabled(true);
  attente.Attendre(etat);
}

bool FrmInfoCopy::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == BarreProgression) {
    // Showing or hiding the bar changes the right margin kept free in the status text, which may
    // then wrap differently.
    if (evenement->type() == QEvent::Show || evenement->type() == QEvent::Hide) Form_Resize();
    return false;
  }
  if (objet == ListInfocopy && evenement->type() == QEvent::KeyPress) {
    // The space bar ticks the current item, as a left click does.
    if (static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Space && !static_cast<QKeyEvent*>(evenement)->isAutoRepeat()) {
      BasculerCoche(ListInfocopy->currentRow());
      // The key is consumed so that the list does not also act on it. Repeats from a held key are
      // not treated as ticks, or the box would flicker between its two states.
      return true;
    }
    return false;
  }
  if (objet != ListInfocopy->viewport()) return false;
  const QEvent::Type type = evenement->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  const auto* souris = static_cast<QMouseEvent*>(evenement);
  const QPoint position = souris->position().toPoint();
  // A move event has no button of its own, so it is tested with buttons(), the set held down,
  // while press and release use button().
  if (type == QEvent::MouseButtonPress && souris->button() == Qt::RightButton) ListInfocopy_MouseDown(position);
  else if (type == QEvent::MouseMove && (souris->buttons() & Qt::RightButton)) ListInfocopy_MouseMove(position);
  else if (type == QEvent::MouseButtonRelease && souris->button() == Qt::RightButton) ListInfocopy_MouseUp();
  return false;
}

// Goes through the button so that Abandon is set and the wait ends; QDialog::reject would merely
// hide the window with Executer still waiting.
void FrmInfoCopy::reject() {
  if (!fermeture && ComAnnuleCopie->isEnabled()) ComAnnuleCopie->click();
}

// Opens the details of the current row and starts a new press: MouseMove may launch the player
// once until the next one.
void FrmInfoCopy::ListInfocopy_MouseDown(QPoint position) {
  droitTenu = true;
  playerLance = false;
  const int ligne = ListInfocopy->currentRow();
  if (ligne < 0) return;
  const MorceauAnalyse morceau = ListInfocopy->Morceau(ligne);
  // Kept as the reference point from which ListInfocopy_MouseMove detects a real movement.
  etat.SourisX = float(position.x());
  etat.SourisY = float(position.y());
  etat.OrigineInfoTitre = 2;
  // The QPointer becomes null if the details window is destroyed, and a new one is then made;
  // otherwise the same one is reused.
  if (!infoTitre) infoTitre = new FrmInfoTitre(this);
  infoTitre->Afficher({morceau.Titre, CheminReel(morceau.Chemin, etat.LecteurCD), FormaterTaille(double(morceau.Taille)), {},
                       morceau.Proprietes},
                      *this, HauteurInfoResultat);
}

void FrmInfoCopy::ListInfocopy_MouseMove(QPoint position) {
  // Move events that bring no change of position are dropped: after a press at (40, 12), a move to
  // (40, 12) does nothing and one to (41, 12) goes on to the player.
  if (!droitTenu || (float(position.x()) == etat.SourisX && float(position.y()) == etat.SourisY)) return;
  etat.SourisX = float(position.x());
  etat.SourisY = float(position.y());
  const int ligne = ListInfocopy->currentRow();
  // One player a press: the moves that follow the first would start it again and again.
  if (playerLance || ligne < 0 || etat.PlayerCourant == 0 || !utilisateur) return;
  // Set before the player is started, so a move delivered during that call cannot start a second
  // one.
  playerLance = true;
  if (infoTitre) infoTitre->close();
  ::EcouterTitre(etat, *utilisateur, ListInfocopy->Morceau(ligne).Chemin);
}

void FrmInfoCopy::ListInfocopy_MouseUp() {
  droitTenu = false;
  if (infoTitre) infoTitre->close();
}
