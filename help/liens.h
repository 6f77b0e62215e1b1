#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// The maker's web site and mail address, shown by the about box.
inline const QString AdresseSite = QStringLiteral("www.pelicorn.example");
inline const QString AdresseMail = QStringLiteral("tunevault@pelicorn.example");
inline const QString NomRaccourciSite = QStringLiteral("Pelicorn.url");

// The URL= key of the [InternetShortcut] section of an internet-shortcut file at this native
// path; none when the file, the section or the key is missing, when the file is over 64 KiB
// (no shortcut is), or when the address is not an http or https one (a shortcut may name a
// local file or a program).
std::optional<QUrl> LireRaccourciInternet(const QString& chemin);

// Asks the system to open the web site of CheminAppli + "Pelicorn.url"; false when the
// shortcut gave no address to open. The system's answer is not awaited.
bool OuvrirSite(const QString& cheminAppli);
// Asks the system for a new mail to AdresseMail.
void EcrireMail();
