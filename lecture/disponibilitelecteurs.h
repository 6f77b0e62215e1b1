#pragma once
#include <QString>
#include <array>

class ServiceLecteurs;

// A drive's readiness, found once per letter for a whole list: the native paths of the
// playlist and of the exports, a row on a drive with no native folder left out.
class DisponibiliteLecteurs {
 public:
  // The drives are read anew, so a disc put in meanwhile is found.
  explicit DisponibiliteLecteurs(ServiceLecteurs& fso);
  // 0 and the native path of a real (drive-form) path, or the failure's number (ErreurES).
  int Natif(const QString& cheminReel, QString& natif);

 private:
  ServiceLecteurs& fso;
  std::array<int, 26> numeros{};
};
