#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the program: owned by parent (none: a box of its own) and centred over
// its window, given the default button asked for (none: the box's own choice), prepared by
// PreparerBoite and run.
// Gives back what QMessageBox::exec does, the standard button it was closed with.
int MontrerBoite(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
                 QMessageBox::StandardButtons boutons = QMessageBox::Ok,
                 QMessageBox::StandardButton parDefaut = QMessageBox::NoButton);
