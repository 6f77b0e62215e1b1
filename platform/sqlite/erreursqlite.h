#pragma once
#include <QString>
#include <stdexcept>

// A failed engine call: the SQLite result code and the engine's own message.
class ErreurSqlite : public std::runtime_error {
 public:
  ErreurSqlite(int code, const QString& message)
      : std::runtime_error(message.toStdString()), Code(code), Message(message) {}
  int Code;
  QString Message;
};
