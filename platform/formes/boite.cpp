#include "platform/formes/boite.h"

#include <QEvent>
#include <QPointer>

#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"

namespace {

// A box centred over its owner's window once it has its size, and again once its own frame
// is known and whenever the owner's window moves: an owner shown a moment ago (a walk that
// fails at once) is placed by the window manager after the box has opened.
class BoiteCentree : public QMessageBox {
 public:
  BoiteCentree(QMessageBox::Icon icone, const QString& titre, const QString& texte, QMessageBox::StandardButtons boutons,
               QWidget* parent)
      : QMessageBox(icone, titre, texte, boutons, parent), autour(parent ? parent->window() : nullptr) {
    if (autour) autour->installEventFilter(this);
    QuandEncadree(*this, [this] { Centrer(); });
  }

 protected:
  void showEvent(QShowEvent* evenement) override {
    // Sized here, before it is mapped.
    QMessageBox::showEvent(evenement);
    Centrer();
  }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == autour && isVisible() && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Resize))
      Centrer();
    return QMessageBox::eventFilter(objet, evenement);
  }

 private:
  void Centrer() {
    if (autour) CentrerSur(*this, *autour);
  }

  QPointer<QWidget> autour;
};

}  // namespace

int MontrerBoite(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
                 QMessageBox::StandardButtons boutons, QMessageBox::StandardButton parDefaut) {
  BoiteCentree boite(icone, titre, texte, boutons, parent);
  if (parDefaut != QMessageBox::NoButton) boite.setDefaultButton(parDefaut);
  PreparerBoite(boite);
  return boite.exec();
}
