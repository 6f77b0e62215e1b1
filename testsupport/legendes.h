#pragma once
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include "platform/formes/legendeelidee.h"

// Hides the shown tooltip at once: QToolTip::hideText lets it fade out later.
inline void CacherBulle() {
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (fenetre->objectName() == QLatin1String("qtooltip_label")) fenetre->hide();
}

// The tooltip a control shows when the pointer rests on its middle; empty when none shows.
inline QString BulleMontree(QWidget& controle) {
  CacherBulle();
  const QPoint milieu = controle.rect().center();
  QHelpEvent aide(QEvent::ToolTip, milieu, controle.mapToGlobal(milieu));
  QApplication::sendEvent(&controle, &aide);
  const QString bulle = QToolTip::isVisible() ? QToolTip::text() : QString();
  CacherBulle();
  return bulle;
}

// A caption drawn within its room: whole and fitting, or cut with "…" and then named whole
// at the head of the tooltip, above the control's own. Gives whether it was cut.
template <typename Legende>
bool VerifierLegende(Legende& controle, const QString& bulle) {
  const QString affiche = controle.TexteAffiche();
  const bool coupee = affiche != controle.text();
  const QString nom = controle.objectName();
  [&] {
    QVERIFY2(controle.fontMetrics().horizontalAdvance(affiche) <= controle.Zone().width(), qPrintable(nom));
    QVERIFY2(controle.rect().contains(controle.Zone()), qPrintable(nom));
    if (!coupee) {
      QCOMPARE(BulleMontree(controle), bulle);
      return;
    }
    QVERIFY2(affiche.endsWith(QChar(0x2026)), qPrintable(nom + ": " + affiche));
    QVERIFY2(controle.text().startsWith(affiche.chopped(1)), qPrintable(nom + ": " + affiche));
    QCOMPARE(BulleMontree(controle), bulle.isEmpty() ? controle.text() : controle.text() + "\n" + bulle);
  }();
  return coupee;
}
