/*
 * Runs a file dialog and turns its outcome into an optional path.
 */
#include "platform/formes/dialogues.h"

#include <QFileDialog>

std::optional<QString> FichierChoisi(QFileDialog& dialogue) {
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return std::nullopt;
  return dialogue.selectedFiles().constFirst();
}
