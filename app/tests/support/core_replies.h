// Waiting for the core in a test: a call's reply, or a coroutine of a state
// object, awaited on the event loop as QTRY_* waits (never a sleep), with
// how the call ended in words a failed check prints.
#pragma once

#include "bridge/call_failure.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>
#include <type_traits>

namespace quillet::app::testing {

// Generous, for the library runs under the sanitizers on a busy machine,
// yet well within QTest's 300 s for a whole test function: a wait that
// fails ends its function with a line saying what it waited for, where the
// watchdog would abort the program and leave the functions after it unrun.
inline constexpr int coreWaitMs = 60'000;

// The result of `pending` once it has come, or nothing when none came
// within `milliseconds`.
template <class T>
std::optional<T> awaited(const Pending<T>& pending, int milliseconds = coreWaitMs) {
  if (!QTest::qWaitFor([&] { return pending.isDone(); }, milliseconds)) return std::nullopt;
  return pending.value();
}

// What `read()` gives once it is no longer `before`: the awaited reply has
// come, with the value hoped for or another, and the caller compares at once
// instead of waiting out the time for the right one. Still `before` when
// nothing changed within `milliseconds`.
template <class Read>
auto awaitedChange(Read read, const std::invoke_result_t<Read&>& before, int milliseconds = coreWaitMs) {
  std::invoke_result_t<Read&> now = read();
  // Whether it changed is in what comes back.
  [[maybe_unused]] const bool changed = QTest::qWaitFor(
      [&] {
        now = read();
        return now != before;
      },
      milliseconds);
  return now;
}

// "waited 60 s for `what` to change from "en"; it stayed so".
template <class T>
QByteArray nothingCame(const char* what, const T& before, int milliseconds = coreWaitMs) {
  const std::unique_ptr<char[]> shown(QTest::toString(before));
  return QByteArray("waited ") + QByteArray::number(milliseconds / 1000) + " s for " + what + " to change from " +
         (shown ? shown.get() : "its value") + "; it stayed so";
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
  QVERIFY2(name##Reply.has_value(), "no reply came to " #call);                                  \
  QVERIFY2(name##Reply->has_value(), qPrintable(#call ": " + ::quillet::app::testing::outcomeOf(*name##Reply))); \
  const auto& name = **name##Reply

// Awaits `call`, an operation without a value, which must succeed.
#define AWAIT_DONE(call)                                                                 \
  do {                                                                                   \
    const auto reply = ::quillet::app::testing::awaited(call);                           \
    QVERIFY2(reply.has_value(), "no reply came to " #call);                              \
    QVERIFY2(reply->has_value(), qPrintable(#call ": " + ::quillet::app::testing::outcomeOf(*reply))); \
  } while (false)

// Awaits `call`, which must end with the core's error of variant `Variant`;
// names that error `name`.
#define AWAIT_API_ERROR(name, call, Variant)                                         \
  const auto name##Reply = ::quillet::app::testing::awaited(call);                   \
  QVERIFY2(name##Reply.has_value(), "no reply came to " #call);                     \
  QVERIFY2(::quillet::app::testing::endedWith<Variant>(*name##Reply),                \
           qPrintable(#call ": " + ::quillet::app::testing::outcomeOf(*name##Reply))); \
  [[maybe_unused]] const auto& name = *name##Reply->error().apiError()->as<Variant>()

// Waits until the Task `task` (a variable) has run to its end; its result()
// is then there.
#define AWAIT_TASK(task) QTRY_VERIFY_WITH_TIMEOUT((task).isDone(), ::quillet::app::testing::coreWaitMs)

// Waits until `actual`, read again and again, is no longer `before`, and
// compares it then with `expected`: a wrong value fails as soon as it comes,
// and no change fails after coreWaitMs; each says what was awaited and what
// came.
#define AWAIT_CHANGE(actual, before, expected)                                                               \
  do {                                                                                                       \
    const auto awaitedBefore = (before);                                                                     \
    const auto came = ::quillet::app::testing::awaitedChange([&] { return (actual); }, awaitedBefore);       \
    QVERIFY2(came != awaitedBefore, ::quillet::app::testing::nothingCame(#actual, awaitedBefore).constData()); \
    if (!QTest::qCompare(came, (expected), #actual, #expected, __FILE__, __LINE__)) return;                  \
  } while (false)
