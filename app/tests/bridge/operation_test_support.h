// What the tests of the client's operations on the built library share:
// starting the bridge once in folders of the test's own, waiting for a
// call's reply on the event loop, and one row of the table of every
// operation: the call, the id and bytes it must send, and how it ended.
#pragma once

#include "bridge_test_support.h"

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

// The result of `pending` once it has come, or nothing when none came
// within `milliseconds`. Waits on the event loop.
template <class T>
std::optional<T> awaited(const app::Pending<T>& pending, int milliseconds = 300'000);

// "value", or the failure as describe() gives it.
template <class T>
QString outcomeOf(const app::CallResult<T>& result) {
  return result ? QStringLiteral("value") : describe(result.error());
}

// Whether the call ended with the core's error of variant `V`.
template <class V, class T>
bool endedWith(const app::CallResult<T>& result) {
  return !result && result.error().apiError() != nullptr && result.error().apiError()->template is<V>();
}

// Points every folder the core may look in for its own at `folder`: the
// per-user folders of every system it knows, and Qt's.
void pointFoldersAt(const QString& folder);

// Starts the bridge on the built library with every reply read to its last
// byte, and checks that the library's content hash is the app's. Empty on
// success, else what failed.
QString startBridge();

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

// Awaits `call` and names its value `name`; the test fails when the call
// ends otherwise or no reply comes.
#define AWAIT_VALUE(name, call)                                                              \
  const auto name##Reply = ::quillet::testing::awaited(call);                                \
  QVERIFY2(name##Reply.has_value(), "no reply came");                                        \
  QVERIFY2(name##Reply->has_value(), qPrintable(::quillet::testing::outcomeOf(*name##Reply))); \
  const auto& name = **name##Reply

// Awaits `call`, an operation without a value, which must succeed.
#define AWAIT_DONE(call)                                                            \
  do {                                                                              \
    const auto reply = ::quillet::testing::awaited(call);                           \
    QVERIFY2(reply.has_value(), "no reply came");                                   \
    QVERIFY2(reply->has_value(), qPrintable(::quillet::testing::outcomeOf(*reply))); \
  } while (false)

// Awaits `call`, which must end with the core's error of variant `Variant`;
// names that error `name`.
#define AWAIT_API_ERROR(name, call, Variant)                                         \
  const auto name##Reply = ::quillet::testing::awaited(call);                        \
  QVERIFY2(name##Reply.has_value(), "no reply came");                                \
  QVERIFY2(::quillet::testing::endedWith<Variant>(*name##Reply),                     \
           qPrintable(::quillet::testing::outcomeOf(*name##Reply)));                 \
  [[maybe_unused]] const auto& name = *name##Reply->error().apiError()->as<Variant>()

namespace quillet::testing {

template <class T>
std::optional<T> awaited(const app::Pending<T>& pending, int milliseconds) {
  if (!QTest::qWaitFor([&] { return pending.isDone(); }, milliseconds)) return std::nullopt;
  return pending.value();
}

}  // namespace quillet::testing
