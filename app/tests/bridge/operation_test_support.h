// What the tests of the client's operations on the built library share,
// beside the app's own support for tests on the core (starting it, waiting
// for replies): one row of the table of every operation: the call, the id
// and bytes it must send, and how it ended.
#pragma once

#include "bridge_test_support.h"
#include "support/real_core.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"

#include <QObject>
#include <QString>
#include <QTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillet::testing {

using app::testing::awaited;
using app::testing::endedWith;
using app::testing::outcomeOf;
using app::testing::pointFoldersAt;
using app::testing::startBridge;

// pointFoldersAt(folder), startBridge(), and `folder`/data made the core's
// data directory. Empty on success, else what failed.
QString startBridgeIn(const QString& folder);

// The object the tables' callbacks belong to; lives as long as the program.
QObject& context();

// The texts of `segments` one after another, only those of the piece `only`
// when one is given.
QString joined(const QList<app::Segment>& segments, std::optional<app::Piece> only = std::nullopt);

// A call as the table of every operation sees it: how it ended, and how
// often its result arrived.
struct Watched {
  app::Pending<QString> outcome;
  std::shared_ptr<int> ends;
};

template <class T>
Watched watch(const app::Pending<app::CallResult<T>>& call) {
  Watched watched{app::Pending<QString>(), std::make_shared<int>(0)};
  call.then(&context(), [watched](const app::CallResult<T>& result) {
    ++*watched.ends;
    if (!watched.outcome.isDone()) watched.outcome.complete(outcomeOf(result));
  });
  return watched;
}

// One row: `call` must send operation `id` with exactly the bytes `hex` and
// end with a value or the core's error.
struct OperationCase {
  const char* name;
  std::function<Watched()> call;
  std::int32_t id;
  QByteArray hex;
};

// Runs the rows one after another. Empty when every row held, else what did
// not, one line a row.
QString runOperationCases(const std::vector<OperationCase>& cases);

}  // namespace quillet::testing
