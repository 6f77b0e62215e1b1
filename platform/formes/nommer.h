#pragma once
#include <QObject>
#include <QString>
#include <QWidget>

// A control takes the program's name as its objectName (tests find it by that name), and
// its tooltip when it has one.
template <typename T>
T* Nommer(T* controle, const QString& nom, const char* bulle = nullptr) {
  controle->setObjectName(nom);
  if (bulle) controle->setToolTip(QString::fromUtf8(bulle));
  return controle;
}

template <typename T>
T* Nommer(T* controle, const char* nom, const char* bulle = nullptr) {
  return Nommer(controle, QString::fromLatin1(nom), bulle);
}
