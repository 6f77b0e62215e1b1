#include "core/requeteliste.h"

#include <QStringList>
#include <algorithm>

#include "platform/sqlite/requete.h"

namespace {

// The engine's NOCASE, which the Type column compares with: ASCII letters fold, every other
// character must be the same. A null type (no type, or not text) matches nothing.
bool MemeType(const QString& stocke, const QString& extension) {
  if (stocke.isNull() || stocke.size() != extension.size()) return false;
  const auto majuscule = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  for (qsizetype i = 0; i < stocke.size(); ++i)
    if (majuscule(stocke[i].unicode()) != majuscule(extension[i].unicode())) return false;
  return true;
}

bool ToutSelectionne(const QStringList& presents, const QStringList& selection) {
  return std::all_of(presents.begin(), presents.end(), [&selection](const QString& type) {
    return std::any_of(selection.begin(), selection.end(),
                       [&type](const QString& extension) { return MemeType(type, extension); });
  });
}

QString Ou(const QString& conditions) {
  return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions;
}

}  // namespace

QString RequeteListe::Selection(const QString& champs, const QString& suite, const QString& jointure) const {
  QString conditions = Conditions;
  if (!suite.isEmpty()) conditions = conditions.isEmpty() ? suite : QStringLiteral("(%1) AND %2").arg(conditions, suite);
  QString sql = QStringLiteral("SELECT %1 FROM Listdonnees").arg(champs) + jointure + Ou(conditions);
  if (!Ordre.isEmpty()) sql += QLatin1Char(' ') + Ordre;
  return sql;
}

QStringList RequeteListe::Suites(const QList<bool>& nuls, int parametre) const {
  const QString rowid = QStringLiteral("?%1").arg(parametre);
  QStringList suites{QStringLiteral("rowid > ") + rowid};
  // From the last key to the first: equal on this key and after on the next ones, then
  // after on this key (a null sorts first, and compares as nothing).
  for (qsizetype i = Cles.size() - 1; i >= 0; --i) {
    const QString& cle = Cles[i];
    const QString valeur = QStringLiteral("(SELECT %1 FROM Listdonnees WHERE rowid = %2)").arg(cle, rowid);
    const QString egale = nuls.value(i) ? cle + QStringLiteral(" IS NULL") : QStringLiteral("%1 = %2").arg(cle, valeur);
    for (QString& suite : suites) suite = egale + QStringLiteral(" AND ") + suite;
    suites << (nuls.value(i) ? cle + QStringLiteral(" IS NOT NULL") : QStringLiteral("%1 > %2").arg(cle, valeur));
  }
  return suites;
}

QString RequeteListe::Compte() const {
  return QStringLiteral("SELECT COUNT(*) FROM Listdonnees") + Ou(ConditionsCompte);
}

RequeteListe ConstruireRequeteListe(const ChoixListe& choix, const TableFormats& formats,
                                    const std::optional<QStringList>& typesPresents) {
  RequeteListe requete;
  requete.ChampAffiche = choix.Chemin ? QStringLiteral("Fichier") : QStringLiteral("Nom");
  if (choix.NomDuCD) requete.ChampAffiche += QStringLiteral("compil");

  QStringList types;
  for (int i = 0; i <= formats.DernierFormat; ++i)
    if (formats.SelFormat[i][0] == 1) types << formats.ExtFormat[i];
  if (types.isEmpty()) {
    // Nothing selected shows nothing, whatever types the catalogue holds.
    requete.Conditions = requete.ConditionsCompte = QStringLiteral("0");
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
  static const char* const colonnes[] = {"", "Nom", "Fichier", "Taille"};
  if (choix.Tri >= 1 && choix.Tri <= 3) {
    const QString colonne = QString::fromLatin1(colonnes[choix.Tri]);
    // Type and rowid give equal values the order of the column's index, which walks them at
    // no cost. "+" keeps the column's collation but leaves every index out of the order (a
    // bare rowid lets the engine walk an index for it). The rowid is named with its table,
    // which a query joined to a table of no rowid needs.
    requete.Cles = QStringList{colonne, QStringLiteral("Type")};
    requete.Ordre = choix.LectureEntiere && !recherche.isEmpty()
                        ? QStringLiteral("ORDER BY +%1, +Type, +Listdonnees.rowid").arg(colonne)
                        : QStringLiteral("ORDER BY %1, Type, Listdonnees.rowid").arg(colonne);
  } else {
    requete.Ordre = QStringLiteral("ORDER BY Listdonnees.rowid");
  }
  const QString et = QStringLiteral(" AND ");
  if (typesPresents && ToutSelectionne(*typesPresents, types)) {
    requete.Conditions = requete.ConditionsCompte = conditions.join(et);
    return requete;
  }
  const QString enTete = conditions.isEmpty() ? QString() : conditions.join(et) + et;
  for (const QString& type : types) requete.Valeurs << type;
  QStringList marques;
  for (int i = 0; i < types.size(); ++i) marques << QStringLiteral("?");
  const QString filtre = QStringLiteral("Type IN (%1)").arg(marques.join(QLatin1Char(',')));
  // The rows must come through the order's index, so "+Type" keeps the Type index out of
  // the way; over the whole catalogue that index is what counts fastest.
  requete.Conditions = enTete + QLatin1Char('+') + filtre;
  requete.ConditionsCompte = enTete + (conditions.isEmpty() ? filtre : QLatin1Char('+') + filtre);
  return requete;
}

QStringList LireTypesPresents(BaseSqlite& base, qsizetype maximum) {
  QStringList types;
  if (!Requete(base, QStringLiteral("SELECT 1 FROM Listdonnees WHERE Type IS NULL LIMIT 1")).Fin()) types << QString();
  // Each seek lands on the first row of the next type (the column's NOCASE puts every letter
  // case of a type together), whatever the number of rows of each.
  const auto garder = [&types, maximum](const Requete& type) {
    if (type.Fin() || types.size() > maximum) return false;
    if (type.Texte(1) != QLatin1String("text")) {  // a blob sorts after every text
      types << QString();
      return false;
    }
    types << type.Texte(0);
    return types.size() <= maximum;
  };
  const QString saut = QStringLiteral("SELECT Type, typeof(Type) FROM Listdonnees WHERE Type %1 ORDER BY Type LIMIT 1");
  if (!garder(Requete(base, saut.arg(QStringLiteral(">= ''"))))) return types;
  Requete suivant(base, saut.arg(QStringLiteral("> ?")), {types.last()});
  while (garder(suivant)) suivant.Relancer({types.last()});
  return types;
}

RequeteListe RequeteListeCatalogue(BaseSqlite& base, const ChoixListe& choix, const TableFormats& formats) {
  qsizetype selectionnes = 0;
  for (int i = 0; i <= formats.DernierFormat; ++i) selectionnes += formats.SelFormat[i][0] == 1;
  if (selectionnes == 0) return ConstruireRequeteListe(choix, formats);
  return ConstruireRequeteListe(choix, formats, LireTypesPresents(base, selectionnes));
}

QString TexteCompteur(qint64 nombre) {
  if (nombre == 0) return AucunMorceau;
  return QStringLiteral(" %1 morceau%2.").arg(nombre).arg(nombre > 1 ? QStringLiteral("x") : QString());
}
