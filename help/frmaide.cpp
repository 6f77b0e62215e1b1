#include "help/frmaide.h"

#include <QMenuBar>
#include <QTextEdit>

#include "help/lecteurrtf.h"
#include "platform/formes/centrage.h"
#include "platform/formes/nommer.h"
#include "versionprogramme.h"

namespace {

constexpr int LargeurConception = 523, HauteurConception = 383;

}  // namespace

FrmAide::FrmAide(const QString& cheminAppli, QWidget& proprietaire)
    : QMainWindow(&proprietaire, Qt::Window), cheminAppli(cheminAppli), proprietaire(proprietaire) {
  setObjectName(QStringLiteral("FrmAide"));
  setWindowTitle(QStringLiteral("Aide de Tunevault Audio v%1").arg(QLatin1String(VersionProgramme)));
  menuFichier = Nommer(menuBar()->addMenu(QStringLiteral("&Fichier")), "menuFichier");
  AideQuit = Nommer(menuFichier->addAction(QStringLiteral("&Quitter")), "AideQuit");
  RichTextBox1 = Nommer(new QTextEdit(this), "RichTextBox1");
  RichTextBox1->setReadOnly(true);
  RichTextBox1->setFrameShape(QFrame::NoFrame);
  RichTextBox1->setContentsMargins(0, 0, 0, 0);
  RichTextBox1->document()->setDocumentMargin(0);
  // The central widget is kept at the inner area below the menu, whatever the window's size.
  setCentralWidget(RichTextBox1);
  connect(AideQuit, &QAction::triggered, this, &QWidget::close);
}

void FrmAide::Form_Load() {
  ChargerAide(cheminAppli + NomFichierAide, *RichTextBox1->document());
  RichTextBox1->document()->setDocumentMargin(0);
  // The reader's inserts carried the view's cursor to the end, where the view would scroll.
  RichTextBox1->moveCursor(QTextCursor::Start);
  setWindowState(Qt::WindowNoState);
  resize(LargeurConception, HauteurConception + menuBar()->sizeHint().height());
  CentrerSur(*this, proprietaire);
}

void FrmAide::Ouvrir() {
  if (!isVisible()) {
    Form_Load();
    centrerAuPremierAffichage = true;
    show();
  }
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void FrmAide::showEvent(QShowEvent* evenement) {
  QMainWindow::showEvent(evenement);
  // Centred again once shown, when its frame is known.
  if (centrerAuPremierAffichage && windowState() == Qt::WindowNoState) CentrerSur(*this, proprietaire);
  // Lowered after any show, so a later one leaves the window where the user moved it.
  centrerAuPremierAffichage = false;
}
