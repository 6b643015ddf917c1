// Coroutines on the UI thread: they go on in order when their results
// arrive, and nothing runs for an object that is gone — its frames are freed
// (the sanitizer build checks that no frame is left behind).
#include "bridge/task.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace quillet::app;

namespace {

// Counts frames alive: each coroutine below keeps one on its frame.
int framesAlive = 0;
// Kept as a local of a coroutine, it is destroyed when the body ends or when a suspended frame is
// destroyed, so the count covers both ways out. Copying is deleted because a copy would lower the
// count without having raised it.
struct FrameMark {
  FrameMark() { ++framesAlive; }
  FrameMark(const FrameMark&) = delete;
  ~FrameMark() { --framesAlive; }
};

// Writes what its coroutines did into a log that outlives it.
class Steps : public QObject {
public:
  // Only a reference is kept, so each test declares its log before the Steps and can still read it
  // once the object is destroyed.
  explicit Steps(std::vector<QString>& log) : done(log) {}
  std::vector<QString>& done;

  // The Pendings are taken by value so that they live in the frame across each wait. A copy shares
  // its result with the original: completing the test's own `a` resumes this coroutine.
  Task<int> add(Pending<int> a, Pending<int> b) {
    FrameMark mark;
    int first = co_await a;
    done.push_back("first");
    int second = co_await b;
    done.push_back("second");
    co_return first + second;
  }

  // Waits for a coroutine of another object, then records what it gave.
  Task<> waitFor(Steps* other, Pending<int> a, Pending<int> b) {
    FrameMark mark;
    int sum = co_await other->add(std::move(a), std::move(b));
    done.push_back(QString::number(sum));
  }

  Task<> once(Pending<int> a) {
    FrameMark mark;
    int value = co_await a;
    done.push_back(QString::number(value));
  }
};

// A free coroutine belongs to the QObject it is handed first.
Task<> recordInto(Steps* steps, Pending<int> a) {
  FrameMark mark;
  int value = co_await a;
  steps->done.push_back(QString::number(value));
}

}  // namespace

class TaskTest : public QObject {
  Q_OBJECT

private slots:
  void init() { framesAlive = 0; }
  // Runs after each test, so a leftover frame fails the test that left it, and init() keeps the
  // count from spoiling the next.
  void cleanup() { QCOMPARE(framesAlive, 0); }

  void goesOnInOrderAsResultsArrive() {
    std::vector<QString> log;
    Steps steps(log);
    Pending<int> a, b;
    auto sum = steps.add(a, b);
    QVERIFY(!sum.isDone());
    a.complete(2);
    // complete() resumes the coroutine before it returns, so the log can be checked without
    // running the event loop.
    QCOMPARE(log, (std::vector<QString>{"first"}));
    b.complete(3);
    QVERIFY(sum.isDone());
    QCOMPARE(sum.result(), 5);
  }

  void aResultAlreadyThereDoesNotWait() {
    std::vector<QString> log;
    Steps steps(log);
    // Both waits find their result at once, so add() has run to its end by the time it returns.
    auto sum = steps.add(Pending<int>::done(1), Pending<int>::done(4));
    QVERIFY(sum.isDone());
    QCOMPARE(sum.result(), 5);
  }

  void nothingRunsForAnObjectThatIsGone() {
    struct Case {
      const char* name;
      bool detached;
    };
    for (const Case& c : {Case{"detached", true}, Case{"held", false}}) {
      std::vector<QString> log;
      auto steps = std::make_unique<Steps>(log);
      Pending<int> a;
      {
        auto task = steps->once(a);
        // The object goes while the coroutine is suspended on `a`; completing `a` afterwards must
        // not resume it, since it would write through the destroyed object.
        steps.reset();
        a.complete(7);
        QVERIFY2(log.empty(), c.name);
        if (c.detached) {
          std::move(task).detach();
        } else {
          // Given up, but its frame waits for the Task that holds it.
          QVERIFY2(task.isAbandoned(), c.name);
          QVERIFY2(framesAlive == 1, c.name);
        }
      }
      // In the held case it is the end of the block above, where the Task is destroyed, that frees
      // the frame.
      QVERIFY2(framesAlive == 0, c.name);
    }
  }

  void aWaiterWhoseObjectIsGoneLetsTheOtherFinish() {
    std::vector<QString> workerLog, waiterLog;
    Steps worker(workerLog);
    auto waiter = std::make_unique<Steps>(waiterLog);
    Pending<int> a, b;
    waiter->waitFor(&worker, a, b).detach();
    // One frame is waitFor's, the other that of the add() it is waiting for.
    QCOMPARE(framesAlive, 2);
    a.complete(1);
    // Only the waiter's object goes. The worker's coroutine still has a living owner, so it takes
    // the second result and finishes, but its sum, 3, is recorded nowhere.
    waiter.reset();
    b.complete(2);
    QCOMPARE(workerLog, (std::vector<QString>{"first", "second"}));
    QVERIFY(waiterLog.empty());
    QCOMPARE(framesAlive, 0);
  }

  void aWaitedForObjectThatIsGoneTakesTheWaiterWithIt() {
    std::vector<QString> workerLog, waiterLog;
    Steps waiter(waiterLog);
    auto worker = std::make_unique<Steps>(workerLog);
    Pending<int> a, b;
    waiter.waitFor(worker.get(), a, b).detach();
    a.complete(1);
    // With the worker gone, add() can never give a sum. The waiter is given up too, although its
    // own object lives, or its frame would stay suspended for good.
    worker.reset();
    b.complete(2);
    QCOMPARE(workerLog, (std::vector<QString>{"first"}));
    QVERIFY(waiterLog.empty());
    QCOMPARE(framesAlive, 0);
  }

  void aDetachedTaskFinishesAndFreesItself() {
    std::vector<QString> log;
    Steps steps(log);
    Pending<int> a;
    steps.once(a).detach();
    QCOMPARE(framesAlive, 1);
    a.complete(9);
    QCOMPARE(log, (std::vector<QString>{"9"}));
    // No Task is left to free the frame, so it has to go as soon as the coroutine finishes.
    QCOMPARE(framesAlive, 0);
  }

  void aFreeCoroutineBelongsToItsFirstObject() {
    std::vector<QString> keptLog, lostLog;
    Steps kept(keptLog);
    auto lost = std::make_unique<Steps>(lostLog);
    Pending<int> forKept, forLost;
    recordInto(&kept, forKept).detach();
    // The same coroutine with another first argument: its life is tied to `lost`, so only the call
    // above records anything.
    recordInto(lost.get(), forLost).detach();
    lost.reset();
    forKept.complete(1);
    forLost.complete(2);
    QCOMPARE(keptLog, (std::vector<QString>{"1"}));
    QVERIFY(lostLog.empty());
    QCOMPARE(framesAlive, 0);
  }

  void thenRunsOnlyWhileItsContextLives() {
    Pending<int> pending;
    auto alive = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    std::vector<int> got;
    pending.then(alive.get(), [&](int v) { got.push_back(v); });
    // Negated so that a wrongly run callback would show up as -5.
    pending.then(gone.get(), [&](int v) { got.push_back(-v); });
    gone.reset();
    pending.complete(5);
    QCOMPARE(got, (std::vector<int>{5}));
  }

  void thenOnAResultAlreadyThereRunsFromTheEventLoop() {
    auto pending = Pending<int>::done(3);
    QObject context;
    int got = 0;
    pending.then(&context, [&](int v) { got = v; });
    // Unlike co_await on a finished result, then() does not run its callback inside the call, so a
    // caller can finish its own work first; QTRY_COMPARE runs the event loop until the value
    // arrives.
    QCOMPARE(got, 0);
    QTRY_COMPARE(got, 3);
  }
};

QTEST_GUILESS_MAIN(TaskTest)
#include "task_test.moc"
