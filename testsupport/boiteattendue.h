#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

// Answers the next message box with OK once it is open, and keeps "title | text" and its icon.
struct BoiteAttendue {
  QString Texte;
  QMessageBox::Icon Icone = QMessageBox::NoIcon;
  BoiteAttendue() {
    QTimer::singleShot(0, [this] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!boite) qFatal("no message box open");
      Texte = boite->windowTitle() + " | " + boite->text();
      Icone = boite->icon();
      boite->button(QMessageBox::Ok)->click();
    });
  }
};
