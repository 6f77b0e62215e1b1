#pragma once
#include <QString>

// A small tmpfs mounted over a folder for one test (a full disk, a read-only medium), unmounted
// when it goes. Mounting needs root; Monte() is false where it could not be done.
class MontageTmpfs {
 public:
  MontageTmpfs(const QString& dossier, const QString& taille);
  ~MontageTmpfs();
  MontageTmpfs(const MontageTmpfs&) = delete;
  MontageTmpfs& operator=(const MontageTmpfs&) = delete;

  bool Monte() const { return monte; }
  // What is on it stays; nothing can be written any more.
  bool LectureSeule();

 private:
  QString dossier;
  bool monte = false;
};
