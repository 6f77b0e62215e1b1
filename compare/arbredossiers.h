#pragma once
#include <QTreeWidget>

class ServiceLecteurs;

// A folder tree over the drive service, one drive at a time, in drive form: the top item is
// the drive's root ("E:\"), and the sub-folders of a folder are read only when it is first
// expanded, so a large disk is never walked. The highlighted folder is the chosen one.
class ArbreDossiers : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ArbreDossiers(QWidget* parent = nullptr);

  void ChoisirService(ServiceLecteurs& service);
  // Shows the root of a drive ("E:", "e: [DATA]", "E:\..."), highlighted and opened. Throws
  // ErreurES when the drive cannot be read (71 not ready); the tree is then left as it was.
  void OuvrirLecteur(const QString& lecteur);
  // Opens the tree down to a drive-form folder of the drive shown and highlights it; false,
  // nothing changed, when that folder is not there (another drive, gone, unreadable).
  bool ChoisirDossier(const QString& chemin);
  // The drive-form path of the highlighted folder ("E:\" for the root, "E:\Musique\Rock"
  // below it); empty while no drive is shown.
  QString Chemin() const;
  // The letter and colon of the drive shown ("E:"); empty while none is.
  QString Lecteur() const;

 private:
  QTreeWidgetItem* NouvelElement(const QString& nom, const QString& chemin);
  // Reads the sub-folders of an item once; a folder that cannot be read shows none.
  void ChargerSousDossiers(QTreeWidgetItem* element);
  // Hangs the sub-folders read under an item, sorted without regard to case.
  void AjouterSousDossiers(QTreeWidgetItem* element, QStringList noms);

  ServiceLecteurs* service = nullptr;
};
