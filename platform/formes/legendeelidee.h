#pragma once
#include <QCheckBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

// Captions that keep to the width their control is given: drawn whole when they fit, else
// cut with "…". A cut caption is then named whole in the tooltip, above the control's own.
// text() stays the whole caption: only the drawing is cut.

// The tooltip of a caption: its whole text first when it is cut, then the control's own.
inline QString BulleLegende(const QString& texte, bool coupee, const QString& bulle) {
  if (!coupee) return bulle;
  return bulle.isEmpty() ? texte : texte + QLatin1Char('\n') + bulle;
}

// Shows that tooltip for a help event over a cut caption; false for anything else, which
// the control handles as usual.
inline bool MontrerBulleCoupee(QWidget& controle, QEvent* evenement, const QString& texte, bool coupee) {
  if (evenement->type() != QEvent::ToolTip || !coupee) return false;
  QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), BulleLegende(texte, true, controle.toolTip()),
                     &controle);
  return true;
}

// A one-line label.
class EtiquetteElidee : public QLabel {
 public:
  using QLabel::QLabel;

  // The room of the text, inside the frame and the margin.
  QRect Zone() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }
  QString TexteAffiche() const { return fontMetrics().elidedText(text(), Qt::ElideRight, Zone().width()); }
  bool Coupee() const { return TexteAffiche() != text(); }

 protected:
  void paintEvent(QPaintEvent* evenement) override {
    if (!Coupee()) {
      QLabel::paintEvent(evenement);
      return;
    }
    QPainter peintre(this);
    drawFrame(&peintre);
    style()->drawItemText(&peintre, Zone(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), TexteAffiche(), foregroundRole());
  }
  bool event(QEvent* evenement) override {
    return MontrerBulleCoupee(*this, evenement, text(), Coupee()) || QLabel::event(evenement);
  }
};

// A check box, its caption right of its indicator.
class CaseElidee : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

  QRect Zone() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  }
  QString TexteAffiche() const { return fontMetrics().elidedText(text(), Qt::ElideRight, Zone().width()); }
  bool Coupee() const { return TexteAffiche() != text(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter peintre(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = TexteAffiche();
    peintre.drawControl(QStyle::CE_CheckBox, option);
  }
  bool event(QEvent* evenement) override {
    return MontrerBulleCoupee(*this, evenement, text(), Coupee()) || QCheckBox::event(evenement);
  }
};
