#pragma once
#include <QString>
#include <optional>

class QFileDialog;

// The standard dialogs (files, fonts, colours) are Qt's own, not the system's, and bear the
// name of the common dialog they stand for: the tests find them by that name and answer them.
template <typename Dialogue>
void PreparerDialogue(Dialogue& dialogue, const char* nom) {
  dialogue.setObjectName(QString::fromLatin1(nom));
  dialogue.setOption(Dialogue::DontUseNativeDialog);
}

// Runs a file dialog: the first file chosen, nothing when it was cancelled or chose none.
std::optional<QString> FichierChoisi(QFileDialog& dialogue);
