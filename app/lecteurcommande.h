#pragma once
#include <QString>

class QTextStream;
class ServiceLecteurs;
struct Etat;

// What a drive argument may hold after "G:": nothing or a backslash, or anything at all, as
// cataloguer takes it (it walks the drive of the first two characters).
enum class SuiteLecteur { Racine, Libre };

// The drive a command's argument names ("g:", "G:\"...) as "G:"; any other form is refused
// with ErreurOption.
QString LecteurArgument(const QString& argument, SuiteLecteur suite = SuiteLecteur::Racine);

// True when the drive table knows `lecteur` ("G:"); else it is told on `erreurs` and the
// command ends with 1.
bool LecteurConnu(ServiceLecteurs& fso, const QString& lecteur, QTextStream& erreurs);

// The end of a command's walk of its drive: the names the walk could not read are told on
// `erreurs`, then `abandon` when `abandonne`. `erreurs` is flushed, so that it stays ahead of
// what the command's user and its standard output write next. False when abandoned: the
// command ends with 1.
bool FinParcours(const Etat& etat, bool abandonne, const QString& abandon, QTextStream& erreurs);
