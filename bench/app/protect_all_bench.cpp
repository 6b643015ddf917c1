// "Protect all" in the review panel on long documents, as a user presses it:
// from the press until the run has read the document for the last time, on
// the built core library, with the panel shown and rebuilt as the Workbench
// notifies. The texts are made here: dense German and English business lines
// (names, IBANs, e-mail addresses, phone and customer numbers, addresses
// drawn from a pool of 400 parties), 1 MiB and 4 MiB; and a 4 MiB text of
// plain prose with 200 waiting words in it.
//
// Counters: the words waiting before, the snapshots read during the run, the
// words still waiting after it, the longest stretch the UI thread did not
// get to a 1 ms timer, the UI thread's CPU time over the run, how long
// building the panel over them took, and the longest and the whole time the
// panel spent following the Workbench's notifications during the run. Goals:
// the dense 1 MiB under 10 s and 4 MiB under 40 s; the 200 words under 1 s;
// the longest UI wait under 100 ms.
//
// Run with BRIDGE_LIBRARY_DIR set to the folder of the built libq_bridge.so.
#include "offscreen_main.h"
#include "thread_cpu.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/review/review_panel.h"
#include "widgets/bits/q_button.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using namespace quillet::app;

template <class T>
T waitFor(const Pending<T>& pending) {
  while (!pending.isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return pending.value();
}

template <class T>
void waitFor(Task<T>& task) {
  while (!task.isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The bridge started on a data directory of the benchmark's own.
bool theCoreIsReady() {
  static QTemporaryDir home;
  static const bool ready = [] {
    if (!home.isValid()) return false;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"}) {
      qputenv(name, home.path().toLocal8Bit());
    }
    const auto started = BridgeEntry::init();
    while (!started.isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!started.result()) return false;
    return waitFor(api::setDataDir(home.path())).has_value();
  }();
  return ready;
}

// A German IBAN of the bank code 37040044 with a valid check number.
QString iban(quint32 n) {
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

QString denseLine(quint32 n) {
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

QString denseText(qsizetype bytes) {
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
QString proseWithTwoHundredWords(qsizetype bytes) {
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

void protectAll(benchmark::State& state, const QString& text) {
  if (!theCoreIsReady()) {
    state.SkipWithError("the core did not start");
    return;
  }
  for (auto _ : state) {
    const auto session = waitFor(api::openSession(std::nullopt, QStringLiteral("de")));
    if (!session) return state.SkipWithError("openSession failed");
    const auto imported =
        waitFor(api::importDocument(*session, QStringLiteral("export.txt"), text.toUtf8(), DocumentKind::txt));
    if (!imported) {
      const std::string said = "importDocument: " + imported.error().message().toStdString();
      return state.SkipWithError(said.c_str());
    }
    Workbench workbench(QStringLiteral("de"), std::nullopt, *session);
    auto read = workbench.readTheScanThatArrivedWithIt();
    waitFor(read);
    const auto waitingBefore = static_cast<double>(workbench.suggested().size());

    // Started just before the panel follows a notification, read just after.
    QElapsedTimer following;
    bool inRun = false;
    qint64 followedLongestNs = 0;
    qint64 followedNs = 0;
    QObject::connect(&workbench, &Workbench::changed, [&] { following.start(); });

    QElapsedTimer building;
    building.start();
    QWidget window;
    auto* fill = new QVBoxLayout(&window);
    auto* panel = new ReviewPanel(sentences::current(), workbench, 360, &window);
    fill->addWidget(panel);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    const double buildMs = static_cast<double>(building.nsecsElapsed()) / 1e6;

    QObject::connect(&workbench, &Workbench::changed, &window, [&] {
      if (!inRun) return;
      const qint64 took = following.nsecsElapsed();
      followedLongestNs = std::max(followedLongestNs, took);
      followedNs += took;
    });
    QButton* press = panel->findChild<QButton*>(QStringLiteral("review-all-protect"));
    if (!press || !press->isEnabled()) return state.SkipWithError("no Protect all button to press");

    // What the run reads: every snapshot of a new revision that lands.
    std::optional<quint32> revision = workbench.snapshot()->revision();
    int snapshots = 0;
    QObject::connect(&workbench, &Workbench::changed, &window, [&] {
      if (workbench.answeringEach() && workbench.snapshot() && workbench.snapshot()->revision() != revision) {
        revision = workbench.snapshot()->revision();
        ++snapshots;
      }
    });
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
      longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
      sinceTick.restart();
    });

    QElapsedTimer running;
    running.start();
    sinceTick.start();
    ticks.start();
    const double cpuFrom = threadCpuMs();
    inRun = true;
    press->click();
    while (workbench.answeringEach()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    inRun = false;
    const double uiCpuMs = threadCpuMs() - cpuFrom;
    ticks.stop();
    state.SetIterationTime(static_cast<double>(running.nsecsElapsed()) / 1e9);

    state.counters["waiting"] = waitingBefore;
    state.counters["left"] = static_cast<double>(workbench.suggested().size());
    state.counters["snapshots"] = snapshots;
    state.counters["longestUiWaitMs"] = static_cast<double>(longestNs) / 1e6;
    state.counters["uiCpuMs"] = uiCpuMs;
    state.counters["panelBuildMs"] = buildMs;
    state.counters["panelFollowLongestMs"] = static_cast<double>(followedLongestNs) / 1e6;
    state.counters["panelFollowTotalMs"] = static_cast<double>(followedNs) / 1e6;
    workbench.dispose();
  }
}

// The core reads no text of more than 4 MiB: the largest ones stay just under.
constexpr qsizetype kJustUnder4MiB = (4 << 20) - 4096;

void BM_ProtectAllDense1MiB(benchmark::State& state) { protectAll(state, denseText(1 << 20)); }
void BM_ProtectAllDense4MiB(benchmark::State& state) { protectAll(state, denseText(kJustUnder4MiB)); }
void BM_ProtectAll200WordsIn4MiB(benchmark::State& state) {
  protectAll(state, proseWithTwoHundredWords(kJustUnder4MiB));
}

BENCHMARK(BM_ProtectAll200WordsIn4MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllDense1MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ProtectAllDense4MiB)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
