/*
 * Wraps one prepared catalogue lookup: bind the values of a track, then call Existe, whose
 * Repondre gives the yes or no.
 */
#include "compare/questioncatalogue.h"

QuestionCatalogue::QuestionCatalogue(BaseSqlite& base, const char* sql)
    : question(Requete::Question(base, QString::fromUtf8(sql))) {}

void QuestionCatalogue::LierTexte(int parametre, QByteArrayView texte) { question.LierTexte(parametre, texte); }

void QuestionCatalogue::LierEntier(int parametre, qint64 valeur) { question.LierEntier(parametre, valeur); }

bool QuestionCatalogue::Existe() { return question.Repondre(); }
