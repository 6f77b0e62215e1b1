#include "platform/formes/suivifenetre.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/formes/cadreactuel.h"

namespace {

// The window is looked at every 20 ms for 5 s after it is shown, until its frame is seen.
constexpr int IntervalleGuet = 20;
constexpr int ToursGuet = 250;

bool Normale(const QWidget& fenetre) {
  return fenetre.isVisible() &&
         !(fenetre.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QSize Epaisseur(QMargins cadre) { return {cadre.left() + cadre.right(), cadre.top() + cadre.bottom()}; }

}  // namespace

void PlacerInterieur(QWidget& fenetre, QPoint coin) {
  // move() adds what x() and y() take off the inner place.
  fenetre.move(coin - (fenetre.geometry().topLeft() - QPoint(fenetre.x(), fenetre.y())));
  // A window Qt never saw placed by the program goes without a place: the window manager
  // would place it anew.
  if (QWindow* natif = fenetre.windowHandle()) natif->setPosition(coin);
}

SuiviFenetre& SuiviFenetre::De(QWidget& fenetre) {
  if (const SuiviFenetre* suivi = Trouver(fenetre)) return const_cast<SuiviFenetre&>(*suivi);
  return *new SuiviFenetre(fenetre);
}

const SuiviFenetre* SuiviFenetre::Trouver(const QWidget& fenetre) {
  return fenetre.findChild<SuiviFenetre*>(QStringLiteral("SuiviFenetre"), Qt::FindDirectChildrenOnly);
}

SuiviFenetre::SuiviFenetre(QWidget& fenetre) : QObject(&fenetre), fenetre(fenetre) {
  setObjectName(QStringLiteral("SuiviFenetre"));
  guet.setInterval(IntervalleGuet);
  connect(&guet, &QTimer::timeout, this, [this] {
    VoirCadre();
    if (vuDepuisAffichage || ++tours >= ToursGuet) guet.stop();
  });
  fenetre.installEventFilter(this);
  if (fenetre.isVisible()) Guetter();
}

void SuiviFenetre::DemanderTaille(QSize exterieure) {
  VoirCadre();
  fenetre.resize(Taille.Demander(exterieure));
}

void SuiviFenetre::DemanderMinimum(QSize exterieure) {
  VoirCadre();
  minimum = exterieure;
  DonnerMinimum();
}

void SuiviFenetre::QuandCadreVu(std::function<void()> action) {
  actions.push_back(std::move(action));
}

void SuiviFenetre::DonnerMinimum() {
  if (minimum) fenetre.setMinimumSize((*minimum - Epaisseur(cadre)).expandedTo({0, 0}));
}

void SuiviFenetre::Guetter() {
  vuDepuisAffichage = false;
  tours = 0;
  guet.start();
  VoirCadre();
}

void SuiviFenetre::VoirCadre() {
  if (!Normale(fenetre)) return;
  const QMargins vu = CadreActuel(fenetre);
  // Nothing around the window: not framed yet.
  if (vu.isNull()) return;
  const bool nouveau = !vuDepuisAffichage || vu != cadre;
  cadre = vu;
  vuDepuisAffichage = true;
  // Qt may keep the place the window had before the window manager placed it, and would take
  // it back with the next resize.
  QWindow* natif = fenetre.windowHandle();
  const QPoint coin = fenetre.geometry().topLeft();
  if (nouveau && natif && natif->position() != coin) natif->setPosition(coin);
  const QSize taille = fenetre.size(), ancienMinimum = fenetre.minimumSize();
  if (nouveau) DonnerMinimum();
  // A window restored from maximised gets its normal size after its state.
  std::optional<QSize> voulue = Taille.CadreVu(taille, Epaisseur(cadre));
  if (!voulue && nouveau && minimum) {
    // Held at its smallest size while its frame was not known, the window keeps the smallest
    // outer size.
    QSize auMinimum = taille;
    const QSize nouveauMinimum = fenetre.minimumSize();
    if (taille.width() == ancienMinimum.width()) auMinimum.setWidth(nouveauMinimum.width());
    if (taille.height() == ancienMinimum.height()) auMinimum.setHeight(nouveauMinimum.height());
    if (auMinimum != taille) voulue = auMinimum;
  }
  if (voulue) fenetre.resize(*voulue);
  if (!nouveau) return;
  // An action may add another.
  for (size_t i = 0; i < actions.size(); ++i) actions[i]();
}

bool SuiviFenetre::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != &fenetre) return false;
  switch (evenement->type()) {
    case QEvent::Hide:
      guet.stop();
      place.reset();
      if (!(fenetre.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        place = fenetre.geometry().topLeft();
      break;
    case QEvent::Move:
      // Moved by the program while hidden: shown where it was put.
      if (!fenetre.isVisible()) place.reset();
      VoirCadre();
      break;
    case QEvent::Show:
      // Sent before the window is mapped: the place given now is the one it is mapped at, the
      // inner one, which holds whatever is known of the frame yet.
      if (place) PlacerInterieur(fenetre, *place);
      place.reset();
      Guetter();
      break;
    case QEvent::WindowStateChange: Guetter(); break;
    case QEvent::Resize: VoirCadre(); break;
    case QEvent::WindowActivate:
    case QEvent::UpdateRequest:
      if (!vuDepuisAffichage) VoirCadre();
      break;
    default: break;
  }
  return false;
}
