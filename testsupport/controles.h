#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QTest>

// The caption a control shows: a frame's title, a label's or a button's text, a text box's
// contents; nothing for the others.
inline QString Legende(const QWidget* controle) {
  if (auto* cadre = qobject_cast<const QGroupBox*>(controle)) return cadre->title();
  if (auto* label = qobject_cast<const QLabel*>(controle)) return label->text();
  if (auto* bouton = qobject_cast<const QAbstractButton*>(controle)) return bouton->text();
  if (auto* texte = qobject_cast<const QLineEdit*>(controle)) return texte->text();
  return {};
}

// Gives a control a look no window has by default (DejaVu Serif 13 bold italic, text
// rgb(200, 10, 20) on rgb(5, 40, 90)), so that a window that copies it can be seen to.
inline void DonnerApparenceDistincte(QWidget& controle) {
  QFont police("DejaVu Serif", 13);
  police.setBold(true);
  police.setItalic(true);
  controle.setFont(police);
  QPalette couleurs = controle.palette();
  couleurs.setColor(QPalette::Text, QColor(200, 10, 20));
  couleurs.setColor(QPalette::Base, QColor(5, 40, 90));
  controle.setPalette(couleurs);
}

// The columns of a table of controls: each row names a control, its caption and its tooltip.
inline void ColonnesControles() {
  QTest::addColumn<QString>("nom");
  QTest::addColumn<QString>("legende");
  QTest::addColumn<QString>("bulle");
}

// The current row of that table, its control looked up by name in the window (null when
// missing).
struct ControleAttendu {
  QString Nom;
  QWidget* Controle;
  QString Legende;
  QString Bulle;
};
inline ControleAttendu ControleDuCas(const QWidget& fenetre) {
  QFETCH(QString, nom);
  QFETCH(QString, legende);
  QFETCH(QString, bulle);
  return {nom, fenetre.findChild<QWidget*>(nom), legende, bulle};
}
