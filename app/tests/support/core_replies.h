// Waiting for the core in a test: a call's reply, or a coroutine of a state
// object, awaited on the event loop as QTRY_* waits (never a sleep), with
// how the call ended in words a failed check prints.
#pragma once

#include "bridge/call_failure.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"

#include <QString>
#include <QTest>

#include <optional>

namespace quillet::app::testing {

// Generous: the library runs under the sanitizers on a busy machine.
inline constexpr int coreWaitMs = 300'000;

// The result of `pending` once it has come, or nothing when none came
// within `milliseconds`.
template <class T>
std::optional<T> awaited(const Pending<T>& pending, int milliseconds = coreWaitMs) {
  if (!QTest::qWaitFor([&] { return pending.isDone(); }, milliseconds)) return std::nullopt;
  return pending.value();
}

// "apiError: " and the message, "bridgePanic: " and the message, ...
QString describe(const CallFailure& failure);

// "value", or the failure as describe() gives it.
template <class T>
QString outcomeOf(const CallResult<T>& result) {
  return result ? QStringLiteral("value") : describe(result.error());
}

// Whether the call ended with the core's error of variant `V`.
template <class V, class T>
bool endedWith(const CallResult<T>& result) {
  return !result && result.error().apiError() != nullptr && result.error().apiError()->template is<V>();
}

}  // namespace quillet::app::testing

// Awaits `call` and names its value `name`; the test fails when the call
// ends otherwise or no reply comes.
#define AWAIT_VALUE(name, call)                                                                   \
  const auto name##Reply = ::quillet::app::testing::awaited(call);                                \
  QVERIFY2(name##Reply.has_value(), "no reply came");                                             \
  QVERIFY2(name##Reply->has_value(), qPrintable(::quillet::app::testing::outcomeOf(*name##Reply))); \
  const auto& name = **name##Reply

// Awaits `call`, an operation without a value, which must succeed.
#define AWAIT_DONE(call)                                                                 \
  do {                                                                                   \
    const auto reply = ::quillet::app::testing::awaited(call);                           \
    QVERIFY2(reply.has_value(), "no reply came");                                        \
    QVERIFY2(reply->has_value(), qPrintable(::quillet::app::testing::outcomeOf(*reply))); \
  } while (false)

// Awaits `call`, which must end with the core's error of variant `Variant`;
// names that error `name`.
#define AWAIT_API_ERROR(name, call, Variant)                                         \
  const auto name##Reply = ::quillet::app::testing::awaited(call);                   \
  QVERIFY2(name##Reply.has_value(), "no reply came");                                \
  QVERIFY2(::quillet::app::testing::endedWith<Variant>(*name##Reply),                \
           qPrintable(::quillet::app::testing::outcomeOf(*name##Reply)));            \
  [[maybe_unused]] const auto& name = *name##Reply->error().apiError()->as<Variant>()

// Waits until the Task `task` (a variable) has run to its end; its result()
// is then there.
#define AWAIT_TASK(task) QTRY_VERIFY_WITH_TIMEOUT((task).isDone(), ::quillet::app::testing::coreWaitMs)
