#include "help/liens.h"

#include <QDesktopServices>
#include <QFile>

#include "tags/texte.h"

namespace {

// A shortcut is a few lines; a large file is not one.
constexpr qint64 TailleMax = 64 * 1024;

}  // namespace

std::optional<QUrl> LireRaccourciInternet(const QString& chemin) {
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return std::nullopt;
  // One byte past the limit tells a large file from one that fills it exactly.
  QByteArray octets = fichier.read(TailleMax + 1);
  if (octets.size() > TailleMax) return std::nullopt;
  if (octets.startsWith("\xEF\xBB\xBF")) octets.remove(0, 3);
  bool dansSection = false;
  std::optional<QString> adresse;
  for (QByteArray ligne : octets.split('\n')) {
    ligne = ligne.trimmed();
    if (ligne.startsWith('[')) {
      dansSection = ligne.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
    } else if (dansSection && ligne.size() >= 4 && ligne.first(4).compare("URL=", Qt::CaseInsensitive) == 0) {
      // The first URL= of the section holds, as the system reads it.
      adresse = DecoderUtf8(ligne.sliced(4)).trimmed();
      break;
    }
  }
  if (!adresse) return std::nullopt;
  const QUrl url(*adresse, QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")) || url.host().isEmpty())
    return std::nullopt;
  return url;
}

bool OuvrirSite(const QString& cheminAppli) {
  const std::optional<QUrl> url = LireRaccourciInternet(cheminAppli + NomRaccourciSite);
  if (!url) return false;
  QDesktopServices::openUrl(*url);
  return true;
}

void EcrireMail() { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + AdresseMail)); }
