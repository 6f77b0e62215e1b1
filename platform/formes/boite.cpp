#include "platform/formes/boite.h"

#include "platform/formes/formes.h"

int MontrerBoite(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
                 QMessageBox::StandardButtons boutons, QMessageBox::StandardButton parDefaut) {
  QMessageBox boite(icone, titre, texte, boutons, parent);
  if (parDefaut != QMessageBox::NoButton) boite.setDefaultButton(parDefaut);
  PreparerBoite(boite);
  return boite.exec();
}
