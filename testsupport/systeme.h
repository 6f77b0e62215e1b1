#pragma once
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the system's place: records every address the program asks it to open.
class Systeme : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> ouvertes;

  // Stands for the system for the addresses of these schemas, until Rendre.
  void Remplacer(const QStringList& schemas) {
    remplaces = schemas;
    for (const QString& schema : remplaces) QDesktopServices::setUrlHandler(schema, this, "Ouvrir");
  }
  void Rendre() {
    for (const QString& schema : remplaces) QDesktopServices::unsetUrlHandler(schema);
    remplaces.clear();
  }

 public slots:
  void Ouvrir(const QUrl& url) { ouvertes << url; }

 private:
  QStringList remplaces;
};
