#include "platform/formes/formes.h"

#include "core/utilisateur.h"
#include "platform/formes/boite.h"
#include "platform/formes/tailleexterieure.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QWidget>

void ChargerTraductionFrancaise(QApplication& application) {
  auto* traduction = new QTranslator(&application);
  if (traduction->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    application.installTranslator(traduction);
}

namespace {

QSize Cadre(const QWidget& fenetre) { return fenetre.frameGeometry().size() - fenetre.geometry().size(); }

bool Normale(const QWidget& fenetre) {
  return fenetre.isVisible() && !(fenetre.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// Watches a window's frame on its moves and resizes (a newly framed window gets both) and
// keeps the outer size asked for it.
class GardeTaille : public QObject {
 public:
  explicit GardeTaille(QWidget& fenetre) : QObject(&fenetre), fenetre(fenetre) {
    setObjectName(QStringLiteral("GardeTaille"));
    fenetre.installEventFilter(this);
  }
  static GardeTaille* De(const QWidget& fenetre) {
    return fenetre.findChild<GardeTaille*>(QStringLiteral("GardeTaille"), Qt::FindDirectChildrenOnly);
  }

  void VoirCadre() {
    if (!Normale(fenetre)) return;
    if (const auto interieure = taille.CadreVu(fenetre.size(), Cadre(fenetre))) fenetre.resize(*interieure);
  }

  TailleExterieure taille;

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    const QEvent::Type type = evenement->type();
    if (objet == &fenetre && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                              type == QEvent::WindowStateChange))
      VoirCadre();
    return false;
  }

 private:
  QWidget& fenetre;
};

QSize Exterieure(const QWidget& fenetre) {
  const QSize normale = fenetre.normalGeometry().size();
  if (const GardeTaille* garde = GardeTaille::De(fenetre)) return garde->taille.Exterieure(normale);
  return normale + Cadre(fenetre);
}

}  // namespace

int LargeurExterieureTwips(const QWidget& fenetre) { return Exterieure(fenetre).width() * TwipsParPixel; }

int HauteurExterieureTwips(const QWidget& fenetre) { return Exterieure(fenetre).height() * TwipsParPixel; }

QSize TailleInterieureNormale(const QWidget& fenetre) {
  const QSize normale = fenetre.normalGeometry().size();
  const GardeTaille* garde = GardeTaille::De(fenetre);
  return garde ? garde->taille.InterieureEncadree(normale, Cadre(fenetre)) : normale;
}

void DonnerTailleExterieure(QWidget& fenetre, int largeurTwips, int hauteurTwips) {
  GardeTaille* garde = GardeTaille::De(fenetre);
  if (!garde) garde = new GardeTaille(fenetre);
  garde->VoirCadre();
  fenetre.resize(garde->taille.Demander({largeurTwips / TwipsParPixel, hauteurTwips / TwipsParPixel}));
}

void PreparerBoite(QMessageBox& boite) {
  boite.setWindowFlags(DialogueFixe | Qt::MSWindowsFixedSizeDialogHint);
  // The title bar's font is larger than the box's, and its close box takes room beside the
  // title: a box only as wide as its text cuts its title.
  QFont police = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  police.setBold(true);
  constexpr int PlaceBoutonsTitre = 96;
  const int largeur = QFontMetrics(police).horizontalAdvance(boite.windowTitle()) + PlaceBoutonsTitre;
  if (auto* grille = qobject_cast<QGridLayout*>(boite.layout()))
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grille->rowCount(), 0, 1,
                    grille->columnCount());
}

void MontrerErreur(QWidget* parent, const QString& texte) {
  MontrerBoite(parent, QMessageBox::Warning, TitreBoiteErreur, texte);
}
