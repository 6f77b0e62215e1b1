#include "core/chemins.h"

#include <QDir>
#include <QFileInfo>

QString CheminCD(const QString& cheminLecteur) { return QStringLiteral("[CD]") + cheminLecteur.mid(2); }

QString CheminReel(const QString& cheminStocke, const QString& lecteurCD) {
  if (!cheminStocke.startsWith(QLatin1Char('['))) return cheminStocke;
  return lecteurCD.left(2) + cheminStocke.mid(4);
}

namespace {

QString Absolu(const QString& dossier, const QString& courant) {
  return QDir::toNativeSeparators(QDir::cleanPath(QDir(courant).absoluteFilePath(dossier)));
}

// The folder tunevault-lanceur runs the program in, with the same reading of XDG_DATA_HOME:
// unset, empty or relative, it is the XDG default.
QString DossierUtilisateur() {
  QString donnees = qEnvironmentVariable("XDG_DATA_HOME");
  if (!QDir::isAbsolutePath(donnees)) donnees = QDir::homePath() + QStringLiteral("/.local/share");
  return donnees + QStringLiteral("/tunevault");
}

}  // namespace

QString DossierCommande(const QString& donne, const QString& courant) {
  if (!donne.isEmpty()) return Absolu(donne, courant);
  if (const QString variable = qEnvironmentVariable("TUNEVAULT_DOSSIER"); !variable.isEmpty())
    return Absolu(variable, courant);
  // The files the program keeps in its directory: the catalogue, the settings, the drive table.
  for (const char* fichier : {"Tunevault.mdb", "Tunevault.ini", "Tunevault.drives"})
    if (QFileInfo::exists(QDir(courant).filePath(QLatin1String(fichier)))) return Absolu(courant, courant);
  if (const QString utilisateur = DossierUtilisateur(); QFileInfo(utilisateur).isDir()) return Absolu(utilisateur, courant);
  return Absolu(courant, courant);
}
