// The waits for the core that every test of the app leans on: a wait that
// cannot come true fails within its time, at its own line, saying what it
// waited for and what came instead, and the function goes no further. Each
// such wait fails a test function, so each runs in a process of its own (this
// program, started again with kFailingWaits) and this test reads its output.
#include "support/core_replies.h"

#include "bridge/task.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// The argument that makes this program run the waits below instead.
constexpr char kFailingWaits[] = "--waits-that-cannot-come-true";

// The wait given to them: long enough for a busy machine to start looking,
// short enough for the test to see it end.
constexpr int kWaitMs = 2000;

// Says at which line its function waits, the wait being on the next one,
// and how long the function ran, once it leaves it.
class Leaving {
 public:
  explicit Leaving(int waitsAt) {
    qInfo("waits at line %d", waitsAt);
    since_.start();
  }
  ~Leaving() { qInfo("left after %lld ms", since_.elapsed()); }
  Leaving(const Leaving&) = delete;
  Leaving& operator=(const Leaving&) = delete;

 private:
  QElapsedTimer since_;
};

// What a function that is to stop at its failed wait must never say.
void wentOn() { qInfo("went on past the wait"); }

Task<> waitingFor(Pending<bool> never) { co_await never; }

}  // namespace

// Each waits for what does not come, then would go on.
class WaitsThatCannotComeTrue : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::shortenTheCoreWait(kWaitMs); }

  void aValueThatStays() {
    const int value = 1;
    const Leaving leaving(__LINE__ + 1);
    AWAIT_COMPARE(value, 2);
    wentOn();
  }

  void aValueThatNeverMoves() {
    const int value = 1;
    const Leaving leaving(__LINE__ + 1);
    AWAIT_CHANGE(value, 1, 2);
    wentOn();
  }

  void aValueThatMovesElsewhere() {
    int value = 1;
    QTimer::singleShot(0, [&value] { value = 3; });
    const Leaving leaving(__LINE__ + 1);
    AWAIT_CHANGE(value, 1, 2);
    wentOn();
  }

  void aConditionThatStaysFalse() {
    const bool held = false;
    const Leaving leaving(__LINE__ + 1);
    AWAIT_VERIFY(held);
    wentOn();
  }

  void aConditionThatSaysWhy() {
    const int left = 3;
    const Leaving leaving(__LINE__ + 1);
    AWAIT_VERIFY2(left == 0, QByteArray::number(left) + " left");
    wentOn();
  }

  void aTaskThatNeverEnds() {
    const Pending<bool> never;
    // Once the function has left: the task ends, and frees itself.
    const auto endIt = qScopeGuard([never] { never.complete(true); });
    auto task = waitingFor(never);
    const Leaving leaving(__LINE__ + 1);
    AWAIT_TASK(task);
    wentOn();
  }

  void aReplyThatNeverComes() {
    const Pending<CallResult<quint32>> never;
    const Leaving leaving(__LINE__ + 1);
    AWAIT_VALUE(number, never);
    Q_UNUSED(number);
    wentOn();
  }

  void aReplyThatRefuses() {
    const Leaving leaving(__LINE__ + 1);
    AWAIT_VALUE(number, failedAtOnce<quint32>(CallFailure(ApiError(ApiError_VaultLocked()))));
    Q_UNUSED(number);
    wentOn();
  }
};

class CoreRepliesTest : public QObject {
  Q_OBJECT

  // The milliseconds after `words` in `output`; none when they are not there.
  static std::optional<qint64> numberAfter(const QByteArray& output, const QByteArray& words) {
    const qsizetype at = output.indexOf(words);
    if (at < 0) return std::nullopt;
    qsizetype end = at + words.size();
    while (end < output.size() && std::isdigit(static_cast<unsigned char>(output[end]))) ++end;
    bool read = false;
    const qint64 number = output.mid(at + words.size(), end - at - words.size()).toLongLong(&read);
    return read ? std::optional(number) : std::nullopt;
  }

 private slots:
  void aWaitThatCannotComeTrueFailsWithinItsTimeSayingWhatCame() {
    struct Case {
      const char* function;
      QByteArrayList said;  // in the failure, in this order
      bool atOnce;          // fails as soon as the wrong thing came
    };
    const Case cases[] = {
        {"aValueThatStays", {"waited 2 s for value to be 2; came 1, awaited 2"}, false},
        {"aValueThatNeverMoves", {"waited 2 s for value to change from 1; it stayed so"}, false},
        {"aValueThatMovesElsewhere", {"Actual   (value): 3", "Expected (2)"}, true},
        {"aConditionThatStaysFalse", {"waited 2 s for held; it stayed false"}, false},
        {"aConditionThatSaysWhy", {"waited 2 s for left == 0; it stayed false (3 left)"}, false},
        {"aTaskThatNeverEnds", {"waited 2 s for task to end; it had not"}, false},
        {"aReplyThatNeverComes", {"no reply came to never"}, false},
        {"aReplyThatRefuses", {"apiError: ApiError.vaultLocked()"}, true},
    };
    // All at once: each takes the wait.
    std::vector<std::unique_ptr<QProcess>> runs;
    const auto endThem = qScopeGuard([&runs] {
      for (const auto& run : runs) {
        run->kill();
        run->waitForFinished();
      }
    });
    for (const Case& c : cases) {
      auto& run = runs.emplace_back(std::make_unique<QProcess>());
      run->setProcessChannelMode(QProcess::MergedChannels);
      run->start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(kFailingWaits), QString::fromLatin1(c.function)});
    }
    const QDeadlineTimer allEnded(testing::coreWaitMs);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Case& c = cases[i];
      QProcess& run = *runs[i];
      const bool ended = run.waitForFinished(static_cast<int>(std::max<qint64>(allEnded.remainingTime(), 1)));
      if (!ended) run.kill();
      const QByteArray output = run.readAll();
      QVERIFY2(ended, qPrintable(u"%1 was still waiting after %2 s"_s.arg(QLatin1StringView(c.function))
                                     .arg(testing::coreWaitMs / 1000)));
      const auto failed = [&](const QString& what) {
        return (QLatin1StringView(c.function) + u": "_s + what + u"\n"_s + QString::fromUtf8(output)).toUtf8();
      };
      QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 1,
               failed(u"did not fail once"_s).constData());
      qsizetype from = output.indexOf("FAIL!");
      QVERIFY2(from >= 0, failed(u"no failure"_s).constData());
      for (const QByteArray& words : c.said) {
        from = output.indexOf(words, from);
        QVERIFY2(from >= 0, failed(u"did not say "_s + QString::fromUtf8(words)).constData());
      }
      const std::optional<qint64> line = numberAfter(output, "waits at line ");
      QVERIFY2(line, failed(u"did not say where it waits"_s).constData());
      QVERIFY2(output.contains("core_replies_test.cpp(" + QByteArray::number(*line) + ")]"),
               failed(u"did not fail at line %1"_s.arg(*line)).constData());
      QVERIFY2(!output.contains("went on past the wait"), failed(u"went on past the wait"_s).constData());
      const std::optional<qint64> left = numberAfter(output, "left after ");
      QVERIFY2(left, failed(u"did not say when it left"_s).constData());
      // At once, or at the end of the wait, with as long again for a busy
      // machine: Qt's own waits fail only after three times theirs.
      const qint64 within = c.atOnce ? kWaitMs : 2 * kWaitMs;
      QVERIFY2(*left < within, failed(u"left after %1 ms, not within %2"_s.arg(*left).arg(within)).constData());
    }
  }
};

}  // namespace quillet::app

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTEST_SET_MAIN_SOURCE_PATH
  QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() > 1 && arguments[1] == QLatin1StringView(quillet::app::kFailingWaits)) {
    arguments.removeAt(1);
    quillet::app::WaitsThatCannotComeTrue failing;
    return QTest::qExec(&failing, arguments);
  }
  quillet::app::CoreRepliesTest test;
  return QTest::qExec(&test, arguments);
}

#include "core_replies_test.moc"
