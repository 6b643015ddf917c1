// The bytes of a chosen document: read whole up to the core's limit of
// 25 MiB, refused from the size the file system gives past it without a
// byte read, with the very refusal the core makes of such bytes, and refused
// too when the file turns out longer than it said while it is read.
#include "core/chosen_document.h"

#include "support/core_replies.h"
#include "support/file_reads.h"
#include "support/real_core.h"

#include "bridge/api.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

constexpr qint64 kLimit = 25 * 1024 * 1024;

// A file of `size` bytes that holds no data blocks: a size the file system
// gives without the bytes being there to read.
QString aSparseFile(const QString& folder, const QString& name, qint64 size) {
  const QString path = QDir(folder).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !file.resize(size)) return {};
  return path;
}

// The size and limit in MiB of a documentTooLarge refusal; none for any other outcome.
std::optional<std::pair<quint32, quint32>> tooLargeIn(const ChosenDocumentUnread& unread) {
  const auto* refused = unread.refusal ? unread.refusal->as<ApiError_DocumentRefused>() : nullptr;
  const auto* large = refused ? refused->reason().as<Refusal_DocumentTooLarge>() : nullptr;
  if (large == nullptr) return std::nullopt;
  return std::pair(large->mib(), large->limitMib());
}

}  // namespace

class ChosenDocumentTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void aFileIsReadWholeUpToTheLimitAndNotAByteOfItPast() {
    struct Case {
      const char* name;
      qint64 size;
      std::optional<std::pair<quint32, quint32>> refused;  // MiB said, limit
    };
    const Case cases[] = {
        {"a short letter", 11, std::nullopt},
        {"exactly the limit", kLimit, std::nullopt},
        {"a byte past the limit", kLimit + 1, std::pair(26u, 25u)},
        {"a 50 MB export", 50'000'000, std::pair(48u, 25u)},
    };
    for (const Case& c : cases) {
      const QString path = aSparseFile(core_.folder(), QString::fromUtf8(c.name) + u".txt"_s, c.size);
      QVERIFY2(!path.isEmpty(), c.name);
      const testing::FileReads reads(path);
      QVERIFY2(reads.watching(), c.name);
      const auto bytes = bytesOfAChosenDocument(path);
      if (!c.refused) {
        QVERIFY2(bytes.has_value(), c.name);
        QCOMPARE(qint64(bytes->size()), c.size);
        QVERIFY2(std::ranges::all_of(*bytes, [](char b) { return b == 0; }), c.name);
        // The watch sees a read, so its silence below means what it says.
        QVERIFY2(reads.anyByteWasRead(), c.name);
        continue;
      }
      QVERIFY2(!bytes.has_value(), c.name);
      QCOMPARE(tooLargeIn(bytes.error()), c.refused);
      QCOMPARE(bytes.error().size, c.size);
      QVERIFY2(!reads.anyByteWasRead(), c.name);
    }
  }

  void theRefusalIsTheOneTheCoreMakesOfTheBytes() {
    const QString path = aSparseFile(core_.folder(), u"export.txt"_s, kLimit + 1);
    const auto unread = bytesOfAChosenDocument(path);
    QVERIFY(!unread && unread.error().refusal);

    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    const QByteArray bytes(kLimit + 1, 'a');
    AWAIT_API_ERROR(refused, api::importDocument(session, u"export.txt"_s, bytes, DocumentKind::txt),
                    ApiError_DocumentRefused);
    QCOMPARE(*unread.error().refusal, ApiError(refused));
  }

  void aFileLongerThanItSaidIsRefusedAtTheFirstBytePastTheLimit() {
    // A pipe's size is nought whatever comes through it, as a file that
    // grows after its size was asked.
    const QString path = QDir(core_.folder()).filePath(u"growing.txt"_s);
    QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const int end = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(end >= 0);
    std::atomic<bool> stop = false;
    std::thread writer([&] {
      const QByteArray chunk(1 << 16, 'a');
      qint64 left = kLimit + 1;
      while (left > 0 && !stop) {
        const ssize_t put = write(end, chunk.constData(), static_cast<size_t>(std::min<qint64>(left, chunk.size())));
        if (put > 0) {
          left -= put;
        } else {
          pollfd room{end, POLLOUT, 0};
          poll(&room, 1, 50);
        }
      }
    });
    const auto bytes = bytesOfAChosenDocument(path);
    stop = true;
    writer.join();
    close(end);
    QVERIFY(!bytes.has_value());
    QCOMPARE(tooLargeIn(bytes.error()), std::optional(std::pair(26u, 25u)));
    QCOMPARE(bytes.error().size, kLimit + 1);
  }

  void aFileThatCannotBeOpenedIsUnreadWithoutARefusal() {
    const auto bytes = bytesOfAChosenDocument(QDir(core_.folder()).filePath(u"gone.txt"_s));
    QVERIFY(!bytes.has_value());
    QVERIFY(!bytes.error().refusal);
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ChosenDocumentTest)
#include "chosen_document_test.moc"
