#include "mainwindow/frmmp3.h"

#include <QEvent>

#include "core/demarrage.h"
#include "core/modelemorceaux.h"
#include "lecture/ecoute.h"
#include "lecture/frminfotitre.h"
#include "mainwindow/listemorceaux.h"
#include "platform/formes/formes.h"
#include "platform/sqlite/erreursqlite.h"

// The main window's track actions: a click plays a track, a double click the whole list, a
// right press shows the track's details.

namespace {

// Keeps the window open while a flag is up: the playlist being written holds the catalogue.
class RefusFermeture : public QObject {
 public:
  RefusFermeture(QObject* parent, const bool& refus) : QObject(parent), refus(refus) {}
  bool eventFilter(QObject*, QEvent* evenement) override {
    if (evenement->type() != QEvent::Close || !refus) return false;
    evenement->ignore();
    return true;
  }

 private:
  const bool& refus;
};

}  // namespace

void FrmMP3::ConnecterMorceaux() {
  DBList2->Appui = [this](Qt::MouseButton bouton) { DBList2_MouseDown(bouton); };
  DBList2->Relache = [this](Qt::MouseButton) { DBList2_MouseUp(); };
  DBList2->Clic = [this](int) { EcouterTitre(); };
  DBList2->DoubleClic = [this](Qt::MouseButton) { EcouterTous(); };
  utilisateur.ChoisirFenetrePlayers([this] { return menuChemin_Click(); });
  installEventFilter(new RefusFermeture(this, ecouteEnCours));
}

bool FrmMP3::ListeVide() const { return Label1->text() == AucunMorceau; }

void FrmMP3::DBList2_MouseDown(Qt::MouseButton bouton) {
  if (ecouteEnCours) return;
  if (AppuiListeMorceaux(etat, bouton, ListeVide())) AfficherInfosTitre();
}

void FrmMP3::DBList2_MouseUp() {
  if (infoTitre) infoTitre->close();
}

void FrmMP3::AfficherInfosTitre() {
  // The right press keeps the selection: the information is the left-pressed row's.
  const QModelIndex ligne = DBList2->LigneAppuiGauche();
  const std::optional<qint64> rowid = ligne.isValid() ? Data1->Rowid(ligne.row()) : std::nullopt;
  if (!rowid || !Data1->BaseCourante()) return;
  try {
    const std::optional<InfosTitre> infos = LireInfosTitre(etat, *Data1->BaseCourante(), *rowid);
    if (!infos) return;
    etat.OrigineInfoTitre = 0;
    if (!infoTitre) infoTitre = new FrmInfoTitre(this);
    infoTitre->Afficher(*infos, *this);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
  }
}

void FrmMP3::EcouterTitre() {
  if (ecouteEnCours || !ClicListeMorceaux(etat, ListeVide())) return;
  const QModelIndex ligne = DBList2->LigneAppuiGauche();
  // A row shown before its place in the query is known plays nothing yet.
  const std::optional<qint64> rowid = ligne.isValid() ? Data1->Rowid(ligne.row()) : std::nullopt;
  if (!rowid || !Data1->BaseCourante()) return;
  std::optional<QString> fichier;
  try {
    fichier = LireFichier(*Data1->BaseCourante(), *rowid);
  } catch (const ErreurSqlite& erreur) {
    MontrerErreur(this, erreur.Message);
    return;
  }
  if (fichier) ::EcouterTitre(etat, utilisateur, *fichier);
}

void FrmMP3::EcouterTous() {
  if (ecouteEnCours || !DoubleClicListeMorceaux(etat, ListeVide()) || !Data1->BaseCourante()) return;
  // The list may be rebuilt while the playlist is written: the walk keeps its own query.
  const RequeteListe requete = Data1->RequeteCourante();
  ecouteEnCours = true;
  setCursor(Qt::WaitCursor);
  ::EcouterTous(etat, utilisateur, *Data1->BaseCourante(), requete);
  utilisateur.Terminer();
  unsetCursor();
  ecouteEnCours = false;
}
