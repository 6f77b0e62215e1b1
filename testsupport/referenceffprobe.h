#pragma once
// Sound files made at test time by Debian's encoders, and what ffprobe says of them: the
// reference the properties' readers are held to.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>

#include "tags/proprietes.h"

// Runs a program to its end; false (with its error output shown) when it fails or is missing.
inline bool LancerOutil(const QString& programme, const QStringList& arguments, QByteArray* sortie = nullptr) {
  if (QStandardPaths::findExecutable(programme).isEmpty()) {
    qWarning("%s est introuvable", qPrintable(programme));
    return false;
  }
  QProcess processus;
  processus.start(programme, arguments);
  if (!processus.waitForFinished(120000) || processus.exitStatus() != QProcess::NormalExit ||
      processus.exitCode() != 0) {
    qWarning("%s %s : %s", qPrintable(programme), qPrintable(arguments.join(' ')),
             processus.readAllStandardError().constData());
    return false;
  }
  if (sortie) *sortie = processus.readAllStandardOutput();
  return true;
}

// A sine wave of `secondes` at `frequence` Hz, `canaux` channels, 16-bit PCM, written as WAV
// by ffmpeg: the source every encoder starts from.
inline bool FabriquerSinus(const QString& fichier, double secondes, int frequence = 44100, int canaux = 2) {
  return LancerOutil(QStringLiteral("ffmpeg"),
                     {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                      QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(frequence).arg(secondes),
                      "-ac", QString::number(canaux), "-c:a", "pcm_s16le", fichier});
}

// What ffprobe reads of the file's first audio stream: its duration (the stream's, else the
// container's), sample rate and channels, and the bit rate it gives for the stream, else for
// the whole file. A value it does not give stays unknown.
inline ProprietesAudio SelonFfprobe(const QString& fichier) {
  QByteArray sortie;
  ProprietesAudio reference;
  if (!LancerOutil(QStringLiteral("ffprobe"),
                   {"-v", "error", "-select_streams", "a:0", "-show_entries",
                    "stream=duration,bit_rate,sample_rate,channels:format=duration,bit_rate", "-of", "json", fichier},
                   &sortie))
    return reference;
  const QJsonObject racine = QJsonDocument::fromJson(sortie).object();
  const QJsonObject flux = racine.value("streams").toArray().at(0).toObject();
  const QJsonObject format = racine.value("format").toObject();
  const auto nombre = [](const QJsonObject& objet, const char* cle) -> std::optional<double> {
    bool ok = false;
    const double valeur = objet.value(QLatin1String(cle)).toString().toDouble(&ok);
    if (!ok) return std::nullopt;
    return valeur;
  };
  if (auto d = nombre(flux, "duration")) reference.DureeMs = std::llround(*d * 1000);
  else if (auto d = nombre(format, "duration")) reference.DureeMs = std::llround(*d * 1000);
  if (auto b = nombre(flux, "bit_rate")) reference.DebitKbits = int(std::lround(*b / 1000));
  else if (auto b = nombre(format, "bit_rate")) reference.DebitKbits = int(std::lround(*b / 1000));
  if (auto f = nombre(flux, "sample_rate")) reference.FrequenceHz = int(*f);
  if (flux.contains("channels")) reference.Canaux = flux.value("channels").toInt();
  return reference;
}

// Within 1 % of the reference (the duration also within 50 ms), the sample rate and channels
// exactly. `debitAttendu` false: the format records no bit rate the reader can give.
inline void ComparerAReference(const ProprietesAudio& lu, const ProprietesAudio& reference, bool debitAttendu = true) {
  const auto proche = [](double a, double b, double marge) { return std::fabs(a - b) <= marge; };
  QVERIFY2(lu.DureeMs && reference.DureeMs, "durée inconnue");
  QVERIFY2(proche(double(*lu.DureeMs), double(*reference.DureeMs), std::max(50.0, *reference.DureeMs * 0.01)),
           qPrintable(QStringLiteral("durée %1 ms, ffprobe %2 ms").arg(*lu.DureeMs).arg(*reference.DureeMs)));
  QCOMPARE(lu.FrequenceHz, reference.FrequenceHz);
  QCOMPARE(lu.Canaux, reference.Canaux);
  if (!debitAttendu) return;
  QVERIFY2(lu.DebitKbits && reference.DebitKbits, "débit inconnu");
  QVERIFY2(proche(*lu.DebitKbits, *reference.DebitKbits, std::max(1.0, *reference.DebitKbits * 0.01)),
           qPrintable(QStringLiteral("débit %1 kbit/s, ffprobe %2 kbit/s").arg(*lu.DebitKbits).arg(*reference.DebitKbits)));
}
