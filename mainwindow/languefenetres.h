#pragma once
#include <QLocale>
#include <QString>
#include <optional>

// The locale the windows take under a session locale of this name ("fr_FR.UTF-8", "C"):
// French when it names no language (C or POSIX, with or without a codeset, or nothing);
// otherwise none, and the session's own locale holds.
std::optional<QLocale> LangueFenetres(const QString& langueSession);

// The session's locale for every category not named on its own: LC_ALL, else LANG.
QString LangueSession();

// Run by the window program before its application object exists. Under a session locale
// that names no language, French becomes the default locale and the one Qt takes for the
// system's (the file dialogs' sizes and dates follow the latter); the environment, the C
// library's locale and the programs started later keep the session's.
void ChoisirLangueFenetres();
