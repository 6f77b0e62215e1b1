#pragma once
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>
#include <functional>
#include <optional>

#include "tags/proprietes.h"

struct Etat;
struct RequeteListe;
class BaseSqlite;
class ServiceLecteurs;
class Utilisateur;

// The playlist of the whole list, beside the catalogue.
inline const QString NomPlaylist = QStringLiteral("Tunevault.m3u");

// The track list's mouse, as the program-wide flags remember it. A press with this button:
// true when it asks for the track information (a right press on a list that holds tracks and
// was pressed with the left button since it was rebuilt).
bool AppuiListeMorceaux(Etat& etat, Qt::MouseButton bouton, bool listeVide);
// A click: true when it plays the selected track, which only a left press before it allows
// (a click made by the keyboard or the program plays nothing).
bool ClicListeMorceaux(Etat& etat, bool listeVide);
// A double-click: true when it plays the whole list (a right press before it forbids it).
bool DoubleClicListeMorceaux(const Etat& etat, bool listeVide);

// What the track information shows of one row, paths in drive form.
struct InfosTitre {
  QString Nom;
  QString Chemin;  // the real path
  QString TexteTaille;
  QString Compilation;
  ProprietesAudio Proprietes;  // unknown where the catalogue holds none
};
// The row of this rowid, or nothing when it is gone. Throws ErreurSqlite.
std::optional<InfosTitre> LireInfosTitre(Etat& etat, BaseSqlite& base, qint64 rowid);
// The stored path of the row of this rowid, or nothing when it is gone. Throws ErreurSqlite.
std::optional<QString> LireFichier(BaseSqlite& base, qint64 rowid);

// The native path a player is given for a real (drive-form) path, the drives read anew so a
// disc put in meanwhile is found. Throws ErreurES: 68 no such drive, 71 a drive with no
// native folder (no disc, unplugged), 52 not a drive path.
QString CheminPourPlayer(ServiceLecteurs& fso, const QString& cheminReel);

// Writes the playlist to a native file: the native path of every row of the query, in its
// order, in UTF-8, each line ended by CR LF. Rows on a drive with no native folder are left
// out. The old file is replaced only by a complete playlist; when no row is left it stays,
// and the first row's failure is thrown (ErreurES), as is a failure to write (ErreurES) or
// to read the catalogue (ErreurSqlite). Returns the number of lines written. `patienter` is
// called every tenth of a second or so, for the window to let its events run.
qint64 EcrirePlaylist(ServiceLecteurs& fso, BaseSqlite& base, const RequeteListe& requete,
                      const QString& lecteurCD, const QString& fichier, const std::function<void()>& patienter = {});
// The same for a list of stored paths, in their order (the result lists of a new CD).
qint64 EcrirePlaylist(ServiceLecteurs& fso, const QStringList& chemins, const QString& lecteurCD,
                      const QString& fichier, const std::function<void()>& patienter = {});

// Starts the current player on the track of this stored path. A player that cannot be run
// is corrected through the user (then the action starts again); any other failure is shown
// with Retry and Cancel. True once a player was started.
bool EcouterTitre(Etat& etat, Utilisateur& utilisateur, const QString& fichier);
// Writes the playlist of the query's rows (CheminAppli + NomPlaylist) and starts the current
// player on it, with the same failure handling; Cancel leaves the old playlist. The user's
// progress is called while the playlist is written, with no text. True once a player was started.
bool EcouterTous(Etat& etat, Utilisateur& utilisateur, BaseSqlite& base, const RequeteListe& requete);
// The same for a list of stored paths, in their order.
bool EcouterListe(Etat& etat, Utilisateur& utilisateur, const QStringList& chemins);
