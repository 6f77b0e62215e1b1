/*
 * Declares the command that copies a drive's selected tracks to a folder.
 */
#pragma once
#include <QStringList>

struct Etat;

int Copier(Etat& etat, const QStringList& arguments);
