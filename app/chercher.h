/*
 * Declares the command that searches one drive and prints its tracks.
 */
#pragma once
#include <QStringList>

struct Etat;

int Chercher(Etat& etat, const QStringList& arguments);
