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

  QStringList marques;
  for (int i = 0; i <= formats.DernierFormat; ++i)
    if (formats.SelFormat[i][0] == 1) {
      marques << QStringLiteral("?");
      requete.Valeurs << formats.ExtFormat[i];
    }
  if (marques.isEmpty()) {
    requete.Conditions = requete.ConditionsCompte = QStringLiteral("Type = ?");
    requete.Valeurs = {QStringLiteral("X")};
    return requete;
  }
  const QString types = QStringLiteral("Type IN (%1)").arg(marques.join(QLatin1Char(',')));
  QStringList autres;
  if (choix.LigneCD >= 1) {
    autres << QStringLiteral("Compilation = ?");
    requete.Valeurs << choix.NomCD;
  }
  const QString recherche = choix.Recherche.trimmed();
  if (!recherche.isEmpty()) {
    const int numero = static_cast<int>(requete.Valeurs.size()) + 1;
    autres << QStringLiteral("(CONTIENT(Nom, ?%1) OR CONTIENT(Fichier, ?%1))").arg(numero);
    requete.Valeurs << recherche;
  }
  // Over the whole catalogue the Type index counts fastest; with a CD or a search the
  // CD's index or a plain scan does better, and for the rows the order's index must serve.
  const QString suite = autres.isEmpty() ? QString() : QStringLiteral(" AND ") + autres.join(QStringLiteral(" AND "));
  requete.Conditions = QLatin1Char('+') + types + suite;
  requete.ConditionsCompte = (autres.isEmpty() ? types : QLatin1Char('+') + types) + suite;
  static const char* const ordres[] = {"", "ORDER BY Nom", "ORDER BY Fichier", "ORDER BY Taille"};
  if (choix.Tri >= 1 && choix.Tri <= 3) requete.Ordre = QString::fromLatin1(ordres[choix.Tri]);
  return requete;
}

QString TexteCompteur(qint64 nombre) {
  if (nombre == 0) return AucunMorceau;
  return QStringLiteral(" %1 morceau%2.").arg(nombre).arg(nombre > 1 ? QStringLiteral("x") : QString());
}
