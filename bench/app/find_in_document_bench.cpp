// Finding a word that stands 5,000 times in a 4 MiB text, as the find box
// does it. Timed apart: the core's search (straight through the client), and
// what the box does with its answer — the result shown with its counts (as
// on every answer or change of the document) and "Go to it" scrolling the
// Original text to the place. The figure that matters is `ui_ms`, the median
// of the second. Goal: under 100 ms.
#include "offscreen_main.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/data_directory.h"
#include "core/sentences.h"
#include "core/session_state/workbench.h"
#include "screens/find/find_in_document.h"
#include "widgets/bits/q_button.h"
#include "widgets/document_text/original_text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace quillet::app;
using Clock = std::chrono::steady_clock;

template <class Done>
void runUntil(Done done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
std::optional<T> answered(const Pending<CallResult<T>>& pending) {
  runUntil([&] { return pending.isDone(); });
  if (!pending.value()) return std::nullopt;
  return *pending.value();
}

// 4 MiB of plain lines, "Brakvelt" once in every 840 bytes or so.
QString theText() {
  constexpr qsizetype bytes = 4 << 20;
  constexpr qsizetype places = 5000;
  const QString filler = QStringLiteral("the board agreed that all invoices will be sent by post and reviewed. ");
  QString text;
  text.reserve(bytes);
  for (qsizetype i = 0; i < places; ++i) {
    text += QStringLiteral("Brakvelt ");
    while (text.size() < (i + 1) * (bytes / places) - filler.size()) text += filler;
    text += u'\n';
  }
  return text;
}

Task<> scrollTo(OriginalText* view, Span span, bool* scrolled) {
  view->showOffset(span.start());
  *scrolled = true;
  co_return;
}

double median(std::vector<double> samples) {
  std::ranges::sort(samples);
  return samples[samples.size() / 2];
}

void BM_FindAndGo(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
  auto start = BridgeEntry::init();
  runUntil([&] { return start.isDone(); });
  if (!start.result()) return state.SkipWithError("the bridge did not start");
  auto dataDir = setDefaultDataDirectory();
  runUntil([&] { return dataDir.isDone(); });
  if (dataDir.result()) return state.SkipWithError("no data directory");

  const QString text = theText();
  const auto session = answered(api::openSession(std::nullopt, QStringLiteral("en")));
  if (!session) return state.SkipWithError("no session");
  if (!answered(api::importDocument(*session, QStringLiteral("long.txt"), text.toUtf8(), DocumentKind::txt)))
    return state.SkipWithError("the import failed");
  Workbench workbench(QStringLiteral("en"), std::nullopt, *session);
  auto read = workbench.readTheScanThatArrivedWithIt();
  runUntil([&] { return read.isDone(); });

  OriginalText view(sentences::current());
  view.setText(workbench.snapshot()->document().text());
  view.resize(800, 600);
  view.show();
  bool scrolled = false;
  FindInDocument box(
      sentences::current(), workbench,
      [&](Span span) { return scrollTo(&view, span, &scrolled); },
      [](const QString&) {});
  box.resize(600, 200);
  box.show();
  box.findChild<QLineEdit*>(QStringLiteral("find-field"))->setText(QStringLiteral("Brakvelt"));
  QButton* go = box.findChild<QButton*>(QStringLiteral("find-go"));

  auto first = box.search();
  runUntil([&] { return first.isDone(); });
  if (!box.places() || box.places()->size() != 5000) return state.SkipWithError("the box did not find 5,000 places");

  std::vector<double> ui;
  std::vector<double> core;
  for (auto _ : state) {
    const auto before = Clock::now();
    const auto places = answered(api::findInDocument(*session, QStringLiteral("Brakvelt")));
    core.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    if (!places || places->size() != 5000) return state.SkipWithError("the core did not find 5,000 places");

    scrolled = false;
    const auto begun = Clock::now();
    emit workbench.changed();
    go->click();
    runUntil([&] { return scrolled; });
    QCoreApplication::processEvents();
    ui.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
  }
  state.counters["core_ms"] = median(core);
  state.counters["ui_ms"] = median(ui);
}

}  // namespace

BENCHMARK(BM_FindAndGo)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
