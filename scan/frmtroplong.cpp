/*
 * Asks what to do with a path too long to store, and blocks its caller in a local event loop until
 * a button answers. DemanderNomLong runs the whole sequence: build the window, fill it with
 * Preparer, centre it, then wait in Attendre. The four button slots pass through Repondre, which
 * records the choice with the text of the box and then emits Repondu to end the loop. LabelChemin
 * shows the full path, wrapped at any character, and the window's height follows from it.
 */
#include "scan/frmtroplong.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/formes/bouton.h"
#include "platform/formes/centrage.h"
#include "platform/formes/formes.h"
#include "platform/formes/nommer.h"
#include "platform/formes/filtresaisie.h"
#include "platform/formes/textefixe.h"

namespace {

// A stored path holds at most this many characters.
constexpr int LongueurMaxChemin = 255;

// The colon is refused too, so a drive such as "C:\" can only stand in LabelPath, outside the box.
const QString RefusesChemin = QStringLiteral("/:*?<>|\"");
constexpr int LargeurTextes = 600;

// A path has no spaces to break at: this label breaks it anywhere.
class LabelChemin : public QLabel {
 public:
  using QLabel::QLabel;

  // Tells the layout that the height depends on the width, as more wrapping means more lines.
  bool hasHeightForWidth() const override { return true; }
  // Measures the text with the wrap flag and inner width that paintEvent uses; the two must change
  // together or the last lines would be cut. With margins of 1 on each side, a width of 600 leaves
  // 598 for the text, and three lines of 16 pixels give 48 + 2 = 50.
  int heightForWidth(int largeur) const override {
    const QMargins marges = contentsMargins();
    // At least one pixel is kept, so a label narrower than its margins still gives a valid
    // rectangle.
    const int interieur = std::max(1, largeur - marges.left() - marges.right());
    // The height of 1 << 20 (1048576 pixels) is only a ceiling, far above what a path needs.
    const QRect texte = fontMetrics().boundingRect(QRect(0, 0, interieur, 1 << 20), Qt::TextWrapAnywhere, text());
    // An empty text still takes the height of one line.
    return std::max(texte.height(), fontMetrics().height()) + marges.top() + marges.bottom();
  }
  // The hint is built on the current width, so it is meaningful only once the width has been
  // fixed, as the constructor does.
  QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
  QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter peintre(this);
    // This override replaces QLabel's own painting, so the sunken frame has to be drawn here.
    drawFrame(&peintre);
    peintre.setPen(palette().color(QPalette::WindowText));
    peintre.drawText(contentsRect(), Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, text());
  }
};

}  // namespace

FrmTropLong::FrmTropLong(const QWidget& centre)
    : QDialog(nullptr, DialogueSansFermeture) {
  setObjectName(QStringLiteral("FrmTropLong"));
  setWindowTitle(QStringLiteral("Impossible d'indexer / Fichier trop long"));
  LabeltropLong =
      TexteFixe(this, "LabeltropLong",
                "Le nom de fichier suivant est trop long pour pouvoir être indexé. Le nom du fichier doit "
                "comprendre 255 caractères maximum. Si vous voulez résoudre ce problème, vous devez renommer "
                "votre fichier ou l'un des répertoires dans lesquels il se trouve, en diminuant le nombre de "
                "caractères (puis rescanner ce CD/Disque dur). Sinon vous pouvez changer le nom mémorisé dans "
                "Tunevault Audio (donc sans toucher au nom original du CD/Disque dur) mais dans ce cas le "
                "fichier ne pourra pas être lu par vos lecteurs audio associés à Tunevault Audio. Vous pouvez "
                "également ignorer la mémorisation de ce fichier.",
                LargeurTextes);
  LabelLongNom = Nommer(new LabelChemin(this), "LabelLongNom");
  LabelLongNom->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LabelLongNom->setMargin(2);
  LabelNouveauNom =
      Nommer(new QLabel(QStringLiteral("Mémoriser le fichier sous le nom suivant"), this), "LabelNouveauNom");
  // This text only holds the place until Preparer puts the real prefix there.
  LabelPath = Nommer(new QLabel(QStringLiteral("[CD]\\"), this), "LabelPath");
  TextNouveauNom = Nommer(new QLineEdit(this), "TextNouveauNom", "Nom que doit mémoriser Tunevault Audio");
  Command1 = Bouton(this, "Command1", "Mémoriser le nom modifié", "Mémorise le fichier avec le nom ci-dessus");
  Command2 = Bouton(this, "Command2", "Modifier automatiquement le nom de tous les fichiers ayant ce problème",
                    "Mémorise tous les fichiers trop longs en changeant automatiquement le nom");
  CommandIgnorer = Bouton(this, "CommandIgnorer", "Ignorer ce fichier", "Ne pas mémoriser ce fichier");
  CommandIgnorerTous = Bouton(this, "CommandIgnorerTous", "Ignorer tous les fichiers ayant ce problème",
                              "Ne jamais mémoriser les fichiers trop longs");
  Command1->setDefault(true);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(LabeltropLong);
  disposition->addWidget(LabelLongNom);
  disposition->addWidget(LabelNouveauNom);
  auto* nom = new QHBoxLayout;
  nom->setSpacing(0);
  nom->addWidget(LabelPath);
  nom->addWidget(TextNouveauNom, 1);
  disposition->addLayout(nom);
  auto* boutons = new QGridLayout;
  boutons->addWidget(Command1, 0, 0);
  boutons->addWidget(Command2, 0, 1);
  boutons->addWidget(CommandIgnorer, 1, 0);
  boutons->addWidget(CommandIgnorerTous, 1, 1);
  disposition->addLayout(boutons);
  // The path takes its height from the same fixed width as the text above it.
  LabelLongNom->setFixedWidth(LargeurTextes);
  setFixedSize(sizeHint());

  connect(Command1, &QPushButton::clicked, this, &FrmTropLong::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &FrmTropLong::Command2_Click);
  connect(CommandIgnorer, &QPushButton::clicked, this, &FrmTropLong::CommandIgnorer_Click);
  connect(CommandIgnorerTous, &QPushButton::clicked, this, &FrmTropLong::CommandIgnorerTous_Click);
  CentrerSur(*this, centre);
}

// Must run before Attendre. It may be called again on the same window: the limit, the validator,
// the texts and the size are all set anew, and the earlier answer is dropped.
void FrmTropLong::Preparer(const QString& cheminLong, const QString& prefixe, const QString& propose) {
  LabelLongNom->setText(cheminLong);
  LabelPath->setText(prefixe);
  // The backslash stays allowed: the text is a path.
  const int longueurMax = LongueurMaxChemin - static_cast<int>(prefixe.size());
  // QLineEdit does not delete a validator that is replaced, so without this each call would leave
  // one more child on the box. On the first call the pointer is null and the delete does nothing.
  delete TextNouveauNom->validator();
  TextNouveauNom->setValidator(new FiltreSaisie(TextNouveauNom, RefusesChemin, {}, {}, longueurMax));
  TextNouveauNom->setMaxLength(longueurMax);
  // The prefix counts in the 255: "C:\" leaves 252 characters and "[CD]\" leaves 250, so a longer
  // proposal loses its end. The limit is set before the text so that both agree.
  TextNouveauNom->setText(propose.left(longueurMax));
  // The path label may now need more lines.
  setFixedSize(QDialog::sizeHint());
  reponse.reset();
}

Utilisateur::ReponseNomLong FrmTropLong::Attendre() {
  // An answer from an earlier wait must not be taken for the new one.
  reponse.reset();
  show();
  activateWindow();
  QEventLoop attente;
  // The loop is the receiver, so the connection disappears with it when this method returns.
  connect(this, &FrmTropLong::Repondu, &attente, &QEventLoop::quit);
  attente.exec();
  return *reponse;
}

void FrmTropLong::Command1_Click() { Repondre(Utilisateur::ChoixNomLong::Memoriser); }
void FrmTropLong::Command2_Click() { Repondre(Utilisateur::ChoixNomLong::ModifierTous); }
void FrmTropLong::CommandIgnorer_Click() { Repondre(Utilisateur::ChoixNomLong::Ignorer); }
void FrmTropLong::CommandIgnorerTous_Click() { Repondre(Utilisateur::ChoixNomLong::IgnorerTous); }

void FrmTropLong::Repondre(Utilisateur::ChoixNomLong choix) {
  // The answer is stored before the signal, because Attendre reads it as soon as the loop ends.
  // The text of the box goes with every choice, the two that ignore files included.
  reponse = Utilisateur::ReponseNomLong{choix, TextNouveauNom->text()};
  emit Repondu();
}

// Closing would hide the window while Attendre is still waiting for a button.
void FrmTropLong::closeEvent(QCloseEvent* evenement) { evenement->ignore(); }

// QDialog::reject would hide the window without an answer; a click on CommandIgnorer gives one and
// ends the wait.
void FrmTropLong::reject() { CommandIgnorer->click(); }

Utilisateur::ReponseNomLong DemanderNomLong(const QWidget& centre, const QString& cheminLong, const QString& prefixe,
                                            const QString& propose) {
  FrmTropLong fenetre(centre);
  fenetre.Preparer(cheminLong, prefixe, propose);
  // Preparer may have changed the height since the constructor centred the window, so it is
  // centred again before it is shown.
  CentrerSur(fenetre, centre);
  return fenetre.Attendre();
}
