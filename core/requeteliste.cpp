#include "core/requeteliste.h"

#include <QStringList>

QString RequeteListe::Selection(const QString& champs) const {
  QString sql = QStringLiteral("SELECT %1 FROM Listdonnees WHERE %2").arg(champs, Conditions);
  if (!Ordre.isEmpty()) sql += QLatin1Char(' ') + Ordre;
  return sql;
}

QString RequeteListe::Compte() const {
  return QStringLiteral("SELECT COUNT(*) FROM Listdonnees WHERE ") + ConditionsCompte;
}

RequeteListe ConstruireRequeteListe(const ChoixListe& choix, const TableFormats& formats) {
  RequeteListe requete;
  requete.ChampAffiche = choix.Chemin ? QStringLiteral("Fichier") : QStringLiteral("Nom");
  if (choix.NomDuCD) requete.ChampAffiche += QStringLiteral("compil");

  QVariantList types;
  for (int i = 0; i <= formats.DernierFormat; ++i)
    if (formats.SelFormat[i][0] == 1) types << formats.ExtFormat[i];
  if (types.isEmpty()) {
    requete.Conditions = requete.ConditionsCompte = QStringLiteral("Type = ?");
    requete.Valeurs = {QStringLiteral("X")};
    return requete;
  }
  // The CD and the search come first: most rows fail them, and their type is then never
  // compared. Values are bound in the order their marks stand in the text.
  QStringList conditions;
  if (choix.LigneCD >= 1) {
    conditions << QStringLiteral("Compilation = ?");
    requete.Valeurs << choix.NomCD;
  }
  const QString recherche = choix.Recherche.trimmed();
  if (!recherche.isEmpty()) {
    conditions << QStringLiteral("(CONTIENT(Nom, ?%1) OR CONTIENT(Fichier, ?%1))").arg(requete.Valeurs.size() + 1);
    requete.Valeurs << recherche;
  }
  const QString enTete = conditions.isEmpty() ? QString() : conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ");
  requete.Valeurs += types;
  QStringList marques;
  for (int i = 0; i < types.size(); ++i) marques << QStringLiteral("?");
  const QString filtre = QStringLiteral("Type IN (%1)").arg(marques.join(QLatin1Char(',')));
  // The rows must come through the order's index, so "+Type" keeps the Type index out of
  // the way; over the whole catalogue that index is what counts fastest.
  requete.Conditions = enTete + QLatin1Char('+') + filtre;
  requete.ConditionsCompte = enTete + (conditions.isEmpty() ? filtre : QLatin1Char('+') + filtre);
  static const char* const ordres[] = {"", "ORDER BY Nom", "ORDER BY Fichier", "ORDER BY Taille"};
  if (choix.Tri >= 1 && choix.Tri <= 3) requete.Ordre = QString::fromLatin1(ordres[choix.Tri]);
  return requete;
}

QString TexteCompteur(qint64 nombre) {
  if (nombre == 0) return AucunMorceau;
  return QStringLiteral(" %1 morceau%2.").arg(nombre).arg(nombre > 1 ? QStringLiteral("x") : QString());
}
