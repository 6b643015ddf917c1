// Waiting for the core in a test: a call's reply, a coroutine of a state
// object, or what a widget shows once the core has answered, awaited on the
// event loop (never a sleep), with what was awaited and what came in words a
// failed check prints.
//
// Which wait to use for the core:
//   AWAIT_VALUE, AWAIT_DONE, AWAIT_API_ERROR  a call the test makes itself
//   AWAIT_TASK                                a Task (a state object's coroutine)
//   AWAIT_COMPARE(actual, expected)           a value read again until it is the one expected
//   AWAIT_VERIFY(condition), AWAIT_VERIFY2    a condition read again until it holds
//   AWAIT_CHANGE(actual, before, expected)    a value that must move, compared once it moved
// Each fails within coreWait() of its start. Not QTRY_*_WITH_TIMEOUT with
// coreWaitMs: on a time-out Qt's QTRY waits twice as long again before it
// fails, and its failure does not say what came.
#pragma once

#include "bridge/call_failure.h"
#include "bridge/call_runner.h"
#include "bridge/pending.h"
#include "bridge/task.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillet::app::testing {

// Generous, for the library runs under the sanitizers on a busy machine,
// yet well within QTest's 300 s for a whole test function: a wait that
// fails ends its function with a line saying what it waited for, where the
// watchdog would abort the program and leave the functions after it unrun.
inline constexpr int coreWaitMs = 60'000;

// The wait the helpers below give the core: coreWaitMs, unless the helpers'
// own test has shortened it, to see a wait fail within it.
int coreWait();
void shortenTheCoreWait(int milliseconds);

// The result of `pending` once it has come, or nothing when none came
// within `milliseconds`.
template <class T>
std::optional<T> awaited(const Pending<T>& pending, int milliseconds = coreWait()) {
  if (!QTest::qWaitFor([&] { return pending.isDone(); }, milliseconds)) return std::nullopt;
  return pending.value();
}

// What `read()` gives once it is no longer `before`: the awaited reply has
// come, with the value hoped for or another, and the caller compares at once
// instead of waiting out the time for the right one. Still `before` when
// nothing changed within `milliseconds`.
template <class Read>
auto awaitedChange(Read read, const std::invoke_result_t<Read&>& before, int milliseconds = coreWait()) {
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

// The time a wait took before it failed, as its failure line says it: "60 s".
QByteArray waitedFor(int milliseconds = coreWait());

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

// A value in the words of a failed check: QTest's own text for it; what an
// optional holds, or "nothing".
template <class T>
QByteArray printed(const T& value) {
  if constexpr (std::is_same_v<T, std::nullopt_t>) {
    return "nothing";
  } else if constexpr (isOptional<T>) {
    return value ? ::quillet::app::testing::printed(*value) : QByteArray("nothing");
  } else {
    const std::unique_ptr<char[]> text(QTest::toString(value));
    return text ? QByteArray(text.get()) : QByteArray("(a value QTest cannot write)");
  }
}

// "waited 60 s for `what` to change from "en"; it stayed so".
template <class T>
QByteArray nothingCame(const char* what, const T& before, int milliseconds = coreWait()) {
  return "waited " + waitedFor(milliseconds) + " for " + what + " to change from " + printed(before) + "; it stayed so";
}

// Whether the test function has failed already, in a reply handled while a
// wait went on: the wait stops there, as QTRY's do.
inline bool failedAlready() { return QTest::runningTest() && QTest::currentTestFailed(); }

// Fails the test at `file`:`line` with "waited 60 s for `what`; " and what
// came.
void failWaiting(const char* what, const QByteArray& came, const char* file, int line);

// Reads `holds()` until it is true, in QTRY's rhythm (once, then after
// every 50 ms of events), for at most coreWait(); whether it came true. The
// same rhythm as QTRY's makes a wait end where it ended before: what a test
// checks right after a wait has had the same time to settle.
template <class Holds>
bool cameTrue(Holds& holds) {
  constexpr qint64 stepMs = 50;
  const QDeadlineTimer deadline(coreWait());
  if (holds()) return true;
  QTest::qWait(0);
  while (!holds()) {
    if (failedAlready() || deadline.hasExpired()) return false;
    QTest::qWait(static_cast<int>(std::min(stepMs, deadline.remainingTime())));
  }
  return true;
}

// Waits until `holds()` is true; whether it came true. Fails the test with
// what `stayed()` says when it did not.
template <class Holds, class Stayed>
bool awaitedTrue(Holds holds, const char* what, Stayed stayed, const char* file, int line) {
  auto held = [&] { return static_cast<bool>(holds()); };
  if (cameTrue(held)) return true;
  if (!failedAlready()) failWaiting(what, stayed(), file, line);
  return false;
}

// Waits until `actual()` equals `expected()`, both read again each time;
// whether it did. Fails the test with the last value that came and the one
// awaited when it did not.
template <class Actual, class Expected>
bool awaitedEqual(Actual actual, Expected expected, const char* actualText, const char* expectedText,
                  const char* file, int line) {
  std::optional<std::invoke_result_t<Actual&>> came;
  auto equal = [&] {
    came.emplace(actual());
    return *came == expected();
  };
  if (cameTrue(equal)) return true;
  if (!failedAlready()) {
    const QByteArray what = QByteArray(actualText) + " to be " + expectedText;
    failWaiting(what.constData(), "came " + printed(*came) + ", awaited " + printed(expected()), file, line);
  }
  return false;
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

// A compared optional that fails writes what it holds.
namespace QTest {
template <>
inline char* toString(const std::optional<QString>& value) {
  return qstrdup(::quillet::app::testing::printed(value).constData());
}
template <>
inline char* toString(const std::optional<quint32>& value) {
  return qstrdup(::quillet::app::testing::printed(value).constData());
}
template <>
inline char* toString(const std::optional<quint64>& value) {
  return qstrdup(::quillet::app::testing::printed(value).constData());
}
template <>
inline char* toString(const std::optional<int>& value) {
  return qstrdup(::quillet::app::testing::printed(value).constData());
}
template <>
inline char* toString(const std::optional<bool>& value) {
  return qstrdup(::quillet::app::testing::printed(value).constData());
}
}  // namespace QTest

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
#define AWAIT_TASK(task)                                                                                  \
  do {                                                                                                    \
    if (!::quillet::app::testing::awaitedTrue([&] { return (task).isDone(); }, #task " to end",            \
                                              [] { return QByteArray("it had not"); }, __FILE__, __LINE__)) \
      return;                                                                                             \
  } while (false)

// Waits until `condition`, read again and again, holds; fails after
// coreWait() saying it stayed false, and with AWAIT_VERIFY2 the message
// (read once the wait is over) as QVERIFY2 gives it.
#define AWAIT_VERIFY(condition)                                                                           \
  do {                                                                                                    \
    if (!::quillet::app::testing::awaitedTrue([&] { return static_cast<bool>(condition); }, #condition,   \
                                              [] { return QByteArray("it stayed false"); }, __FILE__,       \
                                              __LINE__))                                                  \
      return;                                                                                             \
  } while (false)

#define AWAIT_VERIFY2(condition, message)                                                                 \
  do {                                                                                                    \
    if (!::quillet::app::testing::awaitedTrue(                                                            \
            [&] { return static_cast<bool>(condition); }, #condition,                                     \
            [&] { return QByteArray("it stayed false (") + (message) + ")"; }, __FILE__, __LINE__))        \
      return;                                                                                             \
  } while (false)

// Waits until `actual`, read again and again, equals `expected` (read again
// too); fails after coreWait() with the last value that came and the one
// awaited.
#define AWAIT_COMPARE(actual, expected)                                                                   \
  do {                                                                                                    \
    if (!::quillet::app::testing::awaitedEqual([&] { return (actual); }, [&] { return (expected); },      \
                                               #actual, #expected, __FILE__, __LINE__))                   \
      return;                                                                                             \
  } while (false)

// Waits until `actual`, read again and again, is no longer `before`, and
// compares it then with `expected`: a wrong value fails as soon as it comes,
// and no change fails after coreWait(); each says what was awaited and what
// came.
#define AWAIT_CHANGE(actual, before, expected)                                                               \
  do {                                                                                                       \
    const auto awaitedBefore = (before);                                                                     \
    const auto came = ::quillet::app::testing::awaitedChange([&] { return (actual); }, awaitedBefore);       \
    QVERIFY2(came != awaitedBefore, ::quillet::app::testing::nothingCame(#actual, awaitedBefore).constData()); \
    if (!QTest::qCompare(came, (expected), #actual, #expected, __FILE__, __LINE__)) return;                  \
  } while (false)
