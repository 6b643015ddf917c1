// The pipe the tests of a chosen file lean on to say that no reader opened
// it: a look at the pipe is no opening; a reader that does not wait, gone
// again at once, is reported all the same; and a reader that waits is let
// go and reported.
#include "support/a_pipe_without_a_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// The wait for a reader the watch should let go: a busy machine is slow.
constexpr int kLetGoMs = 10'000;

bool lookAt(const QByteArray& name) {
  struct stat seen{};
  return ::stat(name.constData(), &seen) == 0 && S_ISFIFO(seen.st_mode);
}

bool openWithoutWaiting(const QByteArray& name) {
  const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) return false;
  ::close(reader);
  return true;
}

// A reader that waits for a writer, on a thread of its own; when the watch
// does not let it go in time, the test opens the writing end itself, so
// that the thread ends and the test fails instead of hanging.
bool openAndWait(const QByteArray& name) {
  std::atomic<bool> done = false;
  std::thread reader([&] {
    const int end = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (end >= 0) ::close(end);
    done = true;
  });
  const bool letGo = QTest::qWaitFor([&] { return done.load(); }, kLetGoMs);
  if (!letGo) {
    const int writer = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
  }
  reader.join();
  return letGo;
}

}  // namespace

class APipeWithoutAWriterTest : public QObject {
  Q_OBJECT

 private slots:
  void whatTheWatchReports() {
    struct Case {
      const char* name;
      bool (*reach)(const QByteArray&);
      bool opened;
    };
    const Case cases[] = {
        {"only looked at", lookAt, false},
        {"opened by a reader that does not wait", openWithoutWaiting, true},
        {"opened by a reader that waits", openAndWait, true},
    };
    for (const Case& c : cases) {
      QTemporaryDir folder;
      QVERIFY(folder.isValid());
      const testing::APipeWithoutAWriter pipe(folder.filePath(u"letter.txt"_s));
      QVERIFY2(pipe.made(), c.name);
      QVERIFY2(c.reach(QFile::encodeName(pipe.path())), c.name);
      QVERIFY2(pipe.aReaderOpenedIt() == c.opened, c.name);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::APipeWithoutAWriterTest)
#include "a_pipe_without_a_writer_test.moc"
