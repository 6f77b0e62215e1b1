#pragma once
#include <QString>
#include <stdexcept>

// The catalogue file cannot be used; Message is the French text shown to the user.
struct ErreurCatalogue : std::runtime_error {
  explicit ErreurCatalogue(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};
