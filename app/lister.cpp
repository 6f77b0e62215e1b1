#include "app/lister.h"

#include "app/formatliste.h"
#include "app/optionscommande.h"
#include "app/sortiestandard.h"

#include <QTextStream>
#include <optional>

#include "core/demarrage.h"
#include "core/requeteliste.h"
#include "mainwindow/exportliste.h"
#include "platform/sqlite/basesqlite.h"

namespace {

struct OptionsListe {
  ChoixListe Choix;
  std::optional<QStringList> Formats;  // nothing: every known format
  FormatListe Format = FormatListe::Texte;
};

OptionsListe LireOptions(const QStringList& arguments) {
  OptionsListe options;
  options.Choix.LigneCD = 0;
  options.Choix.LectureEntiere = true;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& option = arguments[i];
    const auto valeur = [&] { return ValeurOption(arguments, i); };
    if (option == QLatin1String("--cd")) {
      options.Choix.LigneCD = 1;
      options.Choix.NomCD = valeur();
    } else if (option == QLatin1String("--formats")) {
      options.Formats = ExtensionsDemandees(valeur());
    } else if (option == QLatin1String("--chercher")) {
      options.Choix.Recherche = valeur();
    } else if (option == QLatin1String("--tri")) {
      const QString tri = valeur();
      static const char* const tris[] = {"nom", "chemin", "taille"};
      options.Choix.Tri = 0;
      for (int t = 0; t < 3; ++t)
        if (tri.compare(QLatin1String(tris[t]), Qt::CaseInsensitive) == 0) options.Choix.Tri = t + 1;
      if (options.Choix.Tri == 0)
        throw ErreurOption{QStringLiteral("Tri inconnu : %1 (nom, chemin ou taille)").arg(tri)};
    } else if (option == QLatin1String("--format")) {
      const QString nom = valeur();
      const std::optional<FormatListe> format = FormatNomme(nom);
      if (!format) throw ErreurOption{QStringLiteral("Format inconnu : %1 (texte, csv, json ou m3u8)").arg(nom)};
      options.Format = *format;
    } else if (option == QLatin1String("--chemin")) {
      options.Choix.Chemin = true;
    } else if (option == QLatin1String("--nomcd")) {
      options.Choix.NomDuCD = true;
    } else {
      throw ErreurOption{QStringLiteral("Option inconnue : %1").arg(option)};
    }
  }
  return options;
}

// The main window's filter, set on a copy so the saved selection is left alone: every known
// format, or exactly those asked for, an extension unknown to the table being added to it.
TableFormats SelectionFormats(const TableFormats& table, const std::optional<QStringList>& demandes) {
  TableFormats copie = table;
  // Column 0 is the list's filter; the copy command sets column 1.
  for (int i = 0; i <= copie.DernierFormat; ++i) copie.SelFormat[i][0] = demandes ? 0 : 1;
  if (!demandes) return copie;
  for (const QString& extension : *demandes) {
    bool connue = false;
    for (int i = 0; i <= copie.DernierFormat; ++i)
      if (copie.ExtFormat[i] == extension) {
        copie.SelFormat[i][0] = 1;
        connue = true;
      }
    // An extension added for an earlier request is found here too, so "XYZ,XYZ" adds one entry.
    if (connue) continue;
    // The new entry goes to index DernierFormat + 1, which must stay below Capacite; the test
    // precedes the increment so that nothing is written past the table.
    if (copie.DernierFormat + 1 >= TableFormats::Capacite)
      throw ErreurOption{QStringLiteral("Trop de formats : %1 ne peut pas être ajouté").arg(extension)};
    ++copie.DernierFormat;
    copie.ExtFormat[copie.DernierFormat] = extension;
    copie.SelFormat[copie.DernierFormat][0] = 1;
  }
  return copie;
}

}  // namespace

int Lister(Etat& etat, const QStringList& arguments) {
  QTextStream erreurs(stderr);
  OptionsListe options;
  TableFormats formats;
  if (!LireArguments(erreurs, [&] {
        options = LireOptions(arguments);
        formats = SelectionFormats(etat.Formats, options.Formats);
      }))
    return 2;
  SortieStandard sortie;
  const RequeteListe requete = RequeteListeCatalogue(*etat.BaseCatalogue, options.Choix, formats);
  if (options.Format != FormatListe::Texte) {
    // Each row is read from the table and the side table in the order's index order, at
    // random: mapped, their pages need no read call each, and they stay the file's pages,
    // shared and dropped at will, not the process's memory.
    etat.BaseCatalogue->Executer("PRAGMA mmap_size = 2147418112");
    EcrireFormatListe(options.Format, *etat.BaseCatalogue, requete, *etat.Fso, etat.LecteurCD, sortie);
    return FinirSortie(sortie);
  }
  ParcourirListe(*etat.BaseCatalogue, requete, options.Choix.Chemin, etat.LecteurCD, [&](QByteArrayView ligne) {
    sortie.Ecrire(ligne);
    sortie.Ecrire("\r\n");
  });
  return FinirSortie(sortie);
}
