#pragma once
#include <QByteArrayView>

#include "platform/sqlite/requete.h"

class BaseSqlite;

// One lookup the analysis asks of the catalogue for every track: prepared once, bound for
// each track and reset as soon as it is answered, so no read stays open while the window's
// events run (another program may then write the catalogue meanwhile).
class QuestionCatalogue {
 public:
  QuestionCatalogue(BaseSqlite& base, const char* sql);

  // The values of the next question; texts are UTF-8 and must live until Existe returns.
  void LierTexte(int parametre, QByteArrayView texte);
  void LierEntier(int parametre, qint64 valeur);
  // True when a row answers; throws ErreurSqlite.
  bool Existe();

 private:
  Requete question;
};
