// The whole window of the program for the app's benchmarks: the shell with
// the real workspace over the built library, in a home of the benchmark's
// own with a vault made, opening a text through the file question as a
// user does; and what the process uses meanwhile.
#pragma once

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/settings_copies.h"
#include "core/sentences.h"
#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/shell/q_shell.h"
#include "screens/shell/shell_state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <ctime>
#include <optional>
#include <unistd.h>

namespace bench_window {

using namespace quillet::app;

template <class T>
void waitFor(const T& isDone) {
  while (!isDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <class T>
std::optional<T> valueOf(const Pending<CallResult<T>>& pending) {
  waitFor([&] { return pending.isDone(); });
  if (!pending.value()) return std::nullopt;
  return *pending.value();
}

// CPU time of every thread of the process, in milliseconds.
inline double processCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

inline double residentMb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  if (fields.size() < 2) return -1;
  return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The machine's load over the last minute.
inline double loadNow() {
  QFile loadavg(QStringLiteral("/proc/loadavg"));
  if (!loadavg.open(QIODevice::ReadOnly)) return -1;
  return loadavg.readAll().split(' ').value(0).toDouble();
}

// The bridge in a home of its own. Once for the process.
inline bool aStartedBridge(const QString& home) {
  static bool started = false;
  if (started) return true;
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "LOCALAPPDATA", "USERPROFILE"})
    qputenv(name, home.toLocal8Bit());
  auto start = BridgeEntry::init();
  waitFor([&] { return start.isDone(); });
  started = start.result().has_value();
  return started;
}

// A data directory of its own with a vault made, the first run over and a
// conversation open in German: nothing an earlier run protected is
// protected by itself here (the vault remembers protected words), and no
// question stands between the choice of the file and its import.
inline bool aFreshHome(const QString& home) {
  static int made = 0;
  if (!aStartedBridge(home)) return false;
  const auto set = api::setDataDir(home + QStringLiteral("/Quillet-%1").arg(++made));
  waitFor([&] { return set.isDone(); });
  if (!set.value()) return false;
  if (!valueOf(api::vaultCreateWithPassphrase(QStringLiteral("a passphrase of some length")))) return false;
  const auto homeSnapshot = valueOf(api::homeSnapshot());
  if (!homeSnapshot) return false;
  if (!valueOf(api::saveSettings(withPreferences(homeSnapshot->settings(), {.firstRunCompleted = true})))) return false;
  const auto conversation = valueOf(api::conversationBegin(QStringLiteral("Bench"), std::nullopt));
  if (!conversation) return false;
  const auto packed = api::conversationSetPack(conversation->id(), QStringLiteral("de"));
  waitFor([&] { return packed.isDone(); });
  return packed.value().has_value();
}

// A shell in a window that opens `text` when asked for a file.
struct AWindow {
  std::optional<Ground> ground;
  std::optional<ShellState> shell;
  QWidget window;
  QString path;

  bool open(const QString& text) {
    static QTemporaryDir home;
    if (!home.isValid() || !aFreshHome(home.path())) return false;
    path = home.filePath(QStringLiteral("long.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) return false;
    file.close();
    ground.emplace();
    auto refresh = ground->refresh();
    waitFor([&] { return refresh.isDone(); });
    shell.emplace(*ground, std::nullopt, FileSelector([this](QWidget*, const FileQuestion&) {
                    return Pending<FileChoice>::done(FileChoice(path));
                  }));
    auto* fill = new QVBoxLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(new QShell(sentences::current(), *shell));
    window.resize(1280, 800);
    window.show();
    auto begun = shell->begin();
    waitFor([&] { return begun.isDone(); });
    // The first paint of the document.
    window.repaint();
    return shell->documentIsPresent();
  }
};

}  // namespace bench_window
