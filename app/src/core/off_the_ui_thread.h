// Work that would hold up the window (a file opened and read, a PDF built
// and written) done on a worker thread, its result handed back on the UI
// thread as a Pending: whoever waits names a context object, or is a
// coroutine of one, and nothing runs for one that is gone by then. The work
// itself goes on either way, so it must own what it touches.
#pragma once

#include "bridge/pending.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>
#include <utility>

namespace quillet::app {

template <class Work>
Pending<std::invoke_result_t<Work&>> doneOffTheUiThread(Work work) {
  using Result = std::invoke_result_t<Work&>;
  Pending<Result> pending;
  // The watcher lives on the application, which outlives every waiter, so
  // the result always arrives and each waiter decides whether it still runs.
  auto* watcher = new QFutureWatcher<Result>(QCoreApplication::instance());
  QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher, [watcher, pending] {
    watcher->deleteLater();
    pending.complete(watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(std::move(work)));
  return pending;
}

}  // namespace quillet::app
