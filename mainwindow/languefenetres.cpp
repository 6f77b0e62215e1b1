#include "mainwindow/languefenetres.h"

namespace {

// Sets an environment variable for the life of this object, then gives it back as it was.
class VariableProvisoire {
 public:
  VariableProvisoire(const char* nom, const QByteArray& valeur)
      : nom(nom), existait(qEnvironmentVariableIsSet(nom)), ancienne(qgetenv(nom)) {
    qputenv(nom, valeur);
  }
  ~VariableProvisoire() {
    if (existait) qputenv(nom, ancienne);
    else qunsetenv(nom);
  }
  VariableProvisoire(const VariableProvisoire&) = delete;
  VariableProvisoire& operator=(const VariableProvisoire&) = delete;

 private:
  const char* nom;
  bool existait;
  QByteArray ancienne;
};

}  // namespace

std::optional<QLocale> LangueFenetres(const QString& langueSession) {
  // "language_TERRITORY.codeset@modifier": the codeset and the modifier name no language.
  const QString langue = langueSession.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  if (langue.isEmpty() || langue == QLatin1String("C") || langue == QLatin1String("POSIX"))
    return QLocale(QLocale::French, QLocale::France);
  return std::nullopt;
}

QString LangueSession() {
  const QString tout = qEnvironmentVariable("LC_ALL");
  return tout.isEmpty() ? qEnvironmentVariable("LANG") : tout;
}

void ChoisirLangueFenetres() {
  const std::optional<QLocale> langue = LangueFenetres(LangueSession());
  if (!langue) return;
  {
    // Qt reads the system locale from the environment once, at its first use, and keeps it.
    // LC_ALL wins over every category when set; else LANG stands behind those the session
    // names on its own.
    const char* variable = qEnvironmentVariable("LC_ALL").isEmpty() ? "LANG" : "LC_ALL";
    const VariableProvisoire francais(variable, langue->name().toLatin1() + ".UTF-8");
    QLocale::system();
  }
  QLocale::setDefault(*langue);
}
