#include "mainwindow/exportliste.h"

#include "core/chemins.h"
#include "core/requeteliste.h"
#include "platform/sqlite/requete.h"

QString TexteExporte(const QString& texte, bool chemin, const QString& lecteurCD) {
  return chemin ? CheminReel(texte, lecteurCD) : texte;
}

void ParcourirListe(BaseSqlite& base, const RequeteListe& requete, bool chemin, const QString& lecteurCD,
                    const std::function<void(QByteArrayView)>& ligne) {
  for (Requete RsCatalogue(base, requete.Selection(requete.ChampAffiche), requete.Valeurs); !RsCatalogue.Fin();
       RsCatalogue.Suivant()) {
    const QByteArrayView octets = RsCatalogue.Octets(0);
    if (chemin && octets.startsWith('['))
      ligne(TexteExporte(QString::fromUtf8(octets), true, lecteurCD).toUtf8());
    else
      ligne(octets);
  }
}
