// The texts the app's benchmarks over long documents read, made here: dense
// German and English business lines (names, IBANs, e-mail addresses, phone
// and customer numbers, addresses drawn from a pool of 400 parties), and
// plain prose with 200 waiting words in it.
#pragma once

#include <QString>

namespace bench_texts {

// A German IBAN of the bank code 37040044 with a valid check number.
inline QString iban(quint32 n) {
  const QString account = QString::number(532013000u + n * 7919u);
  const QString bban = QStringLiteral("37040044") + QString(10 - account.size(), u'0') + account;
  quint32 rest = 0;
  for (QChar c : bban + QStringLiteral("131400")) rest = (rest * 10 + static_cast<quint32>(c.digitValue())) % 97;
  const quint32 check = 98 - rest;
  const QString plain = QStringLiteral("DE") + (check < 10 ? QStringLiteral("0") : QString()) + QString::number(check) + bban;
  QString spaced;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    if (i > 0 && i % 4 == 0) spaced += u' ';
    spaced += plain[i];
  }
  return spaced;
}

inline QString denseLine(quint32 n) {
  static const char* given[] = {"Jürgen", "Anna",  "Maria",  "Thomas", "Sabine", "James",     "Emily", "Oliver", "Sophie",
                                "Lukas",  "Hannah", "William", "Charlotte", "Felix", "Laura", "Henry", "Greta",  "Paul"};
  static const char* family[] = {"Müller",  "Schmidt", "Lindqvist", "Becker", "Hoffmann", "Smith",
                                 "Johnson", "Brown",   "Wagner",    "Taylor", "Fischer",  "Weber",
                                 "Wilson",  "Koch",    "Richter",   "Evans",  "Krause"};
  static const char* streets[] = {"Hauptstraße", "Bahnhofstraße", "Gartenweg", "Lindenallee", "Schillerplatz"};
  static const char* cities[] = {"Köln", "Berlin", "München", "Hamburg", "Leipzig"};
  static const char* roads[] = {"High Street", "Baker Street", "Church Road", "Station Lane", "Mill Road"};
  static const char* towns[] = {"London", "Leeds", "Bristol", "York", "Norwich"};
  const quint32 p = n % 400;
  const QString g1 = QString::fromUtf8(given[p % 18]), g2 = QString::fromUtf8(given[(p * 7 + 3) % 18]);
  const QString f1 = QString::fromUtf8(family[(p / 3) % 17]), f2 = QString::fromUtf8(family[(p * 5 + 1) % 17]);
  const QString no = QString::number(p);
  switch (n % 6) {
    case 0:
      return QStringLiteral("Vertrag %1 zwischen %2 %3 und %4 %5, %6 %7, %8 %9.\n")
          .arg(n).arg(g1, f1, g2, f2, QString::fromUtf8(streets[p % 5])).arg(p % 97 + 1).arg(50667 + p)
          .arg(QString::fromUtf8(cities[p % 5]));
    case 1:
      return QStringLiteral("Die Zahlung von %1,50 € erfolgt auf %2 bis zum %3. März 2024.\n")
          .arg(n % 900 + 100).arg(iban(p)).arg(n % 28 + 1);
    case 2:
      return QStringLiteral("Rückfragen an %1.%2@beispiel.de oder unter +49 221 %3.\n")
          .arg(g1.toLower(), f1.toLower()).arg(4711000 + p);
    case 3:
      return QStringLiteral("Kundennummer KD-%1, Ansprechpartner %2 %3.\n").arg(100000 + p).arg(g2, f2);
    case 4:
      return QStringLiteral("Dear %1 %2, your order %3 ships to %4 %5, %6.\n")
          .arg(g1, f2).arg(n).arg(p % 90 + 1).arg(QString::fromUtf8(roads[p % 5]), QString::fromUtf8(towns[p % 5]));
    default:
      return QStringLiteral("Mit freundlichen Grüßen, %1 %2 (%3)\n").arg(g2, f1, no);
  }
}

inline QString denseText(qsizetype bytes) {
  QString text;
  qsizetype written = 0;
  for (quint32 n = 0;; ++n) {
    const QString line = denseLine(n);
    written += line.toUtf8().size();
    if (written > bytes) return text;
    text += line;
  }
}

// Prose without personal data, with a line naming two people every so
// often: 100 lines, 200 waiting words.
inline QString proseWithTwoHundredWords(qsizetype bytes) {
  static const char* given[] = {"Anna", "Peter", "Maria", "Thomas", "Sabine", "Lukas", "Hannah", "Felix", "Laura", "Greta"};
  static const char* family[] = {"Schneider", "Braun",  "Müller",  "Schmidt", "Becker",
                                 "Hoffmann",  "Wagner", "Fischer", "Weber",   "Koch"};
  const QString filler = QStringLiteral("Die Lieferung erfolgt wie vereinbart und ohne weitere Kosten für beide Seiten.\n");
  const qsizetype fillerLines = bytes / filler.toUtf8().size() - 100;
  const qsizetype every = fillerLines / 100;
  QString text;
  int named = 0;
  for (qsizetype i = 0; i < fillerLines; ++i) {
    if (named < 100 && i % every == 0) {
      text += QStringLiteral("Gruß von %1 %2.\n")
                  .arg(QString::fromUtf8(given[named % 10]), QString::fromUtf8(family[named / 10]));
      ++named;
    }
    text += filler;
  }
  return text;
}

// The core reads no text of more than 4 MiB: the largest ones stay just under.
constexpr qsizetype kJustUnder4MiB = (4 << 20) - 4096;

}  // namespace bench_texts
