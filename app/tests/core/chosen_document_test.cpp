// The bytes of a chosen document: read whole up to the core's limit of
// 25 MiB, refused from the size the file system gives past it without a
// byte read, with the very refusal the core makes of such bytes, and refused
// too when the file turns out longer than it said while it is read. What is
// not a regular file is refused, never opened, and said in the window's own
// language; a read that fails after the file opened is said with the
// system's reason; the reading is done off the UI thread, and a pipe swapped
// in for the file before it opens is not waited on. A plain text is refused by the core
// past its text limit, and only there, with a sentence of its own.
#include "core/chosen_document.h"

#include "support/a_pipe_without_a_writer.h"
#include "support/core_replies.h"
#include "support/file_reads.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "core/messages.h"

#include "bridge/api.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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
    // grows after its size was asked. A chosen pipe is refused before it is
    // opened, so the test opens it itself and reads what it gives.
    const QString path = QDir(core_.folder()).filePath(u"growing.txt"_s);
    QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const int end = open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK);
    QVERIFY(end >= 0);
    const auto closeEnd = qScopeGuard([end] { close(end); });
    // With the other end open, opening to read waits for nothing.
    QFile pipe;
    QVERIFY(pipe.open(open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC), QIODevice::ReadOnly,
                      QFileDevice::AutoCloseHandle));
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
    const auto bytes = bytesOfAnOpenDocument(pipe);
    stop = true;
    writer.join();
    QVERIFY(!bytes.has_value());
    QCOMPARE(tooLargeIn(bytes.error()), std::optional(std::pair(26u, 25u)));
    QCOMPARE(bytes.error().size, kLimit + 1);
  }

  void aFileThatCannotBeOpenedIsUnreadWithoutARefusal() {
    const auto bytes = bytesOfAChosenDocument(QDir(core_.folder()).filePath(u"gone.txt"_s));
    QVERIFY(!bytes.has_value());
    QVERIFY(!bytes.error().refusal);
  }

  // Nothing of a named pipe, a folder, a socket or a device is read: each is
  // refused with what it is, and the pipe, whose opening would wait for a
  // writer, is never opened. The reading is handed to another thread: its
  // result is not there when the call returns, and comes on the event loop.
  void whatIsNotARegularFileIsRefusedWithoutWaiting() {
    const QDir folder(core_.folder());
    const testing::APipeWithoutAWriter pipe(folder.filePath(u"letter.txt"_s));
    QVERIFY(pipe.made());
    QVERIFY(folder.mkdir(u"letters.txt"_s));
    const QString socketPath = folder.filePath(u"socket.txt"_s);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(socket >= 0);
    const auto closeSocket = qScopeGuard([socket] { ::close(socket); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    QVERIFY(static_cast<std::size_t>(socketName.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<std::size_t>(socketName.size()));
    QVERIFY(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(QFile::link(u"/dev/null"_s, folder.filePath(u"null.txt"_s)));

    struct Case {
      const char* name;
      QString file;
      NotARegularFile is;
      QString said;
    };
    const Case cases[] = {
        {"a named pipe", u"letter.txt"_s, NotARegularFile::namedPipe, u"it is a named pipe, not a regular file"_s},
        {"a folder", u"letters.txt"_s, NotARegularFile::folder, u"it is a folder, not a regular file"_s},
        {"a socket", u"socket.txt"_s, NotARegularFile::socket, u"it is a socket, not a regular file"_s},
        {"a device", u"null.txt"_s, NotARegularFile::device, u"it is a device, not a regular file"_s},
    };
    for (const Case& c : cases) {
      const Pending<ChosenDocument> read = readAChosenDocument(folder.filePath(c.file));
      QVERIFY2(!read.isDone(), c.name);
      const std::optional<ChosenDocument> came = testing::awaited(read);
      QVERIFY2(came.has_value(), c.name);
      QVERIFY2(!came->has_value(), c.name);
      QVERIFY2(!came->error().refusal, c.name);
      QVERIFY2(came->error().notARegularFile == c.is, c.name);
      QVERIFY2(came->error().reason.isEmpty(), c.name);
      QCOMPARE(whatItIs(testing::english(), c.is), c.said);
    }
    QVERIFY(!pipe.aReaderOpenedIt());
  }

  // A text file swapped for a named pipe between the look at it and its
  // opening is not waited on either: the file and a pipe no program writes
  // to trade places under one name while it is read again and again, and
  // every read ends, with the text or refused, none waiting for a writer.
  void aPipeSwappedInBeforeTheOpeningIsNotWaitedFor() {
    const QDir folder(core_.folder());
    const QByteArray name = QFile::encodeName(folder.filePath(u"letter.txt"_s));
    const QByteArray other = QFile::encodeName(folder.filePath(u"other.txt"_s));
    const QByteArray letter = "Dear Anna Schneider,\nthe rent is due on Friday.\n";
    QFile text(QFile::decodeName(name));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write(letter) == letter.size());
    text.close();
    QVERIFY(mkfifo(other.constData(), 0600) == 0);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
      while (!stop) renameat2(AT_FDCWD, name.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
    });
    const auto stopSwapping = qScopeGuard([&] {
      stop = true;
      swapper.join();
      // A reader left waiting reads nothing and goes.
      for (const QByteArray& path : {name, other}) {
        const int end = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (end >= 0) close(end);
      }
    });
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 500; ++i) {
      const std::optional<ChosenDocument> came = testing::awaited(readAChosenDocument(QFile::decodeName(name)));
      QVERIFY2(came.has_value(), qPrintable(u"read %1 was still waiting for a writer after %2"_s.arg(i).arg(
                                     QString::fromLatin1(testing::waitedFor()))));
      if (came->has_value()) {
        QCOMPARE(**came, letter);
        ++read;
      } else {
        QVERIFY(came->error().notARegularFile == NotARegularFile::namedPipe);
        ++refused;
      }
    }
    // The name changed hands under the reads.
    QVERIFY(read > 0 && refused > 0);
  }

  // The process's own memory opens as a regular file of no size, and its
  // first byte cannot be read: the user is told the file could not be read,
  // with the system's reason.
  void aReadThatFailsAfterTheFileOpenedIsSaidWithTheSystemsReason() {
    const QString path = QDir(core_.folder()).filePath(u"memory.txt"_s);
    QVERIFY(QFile::link(u"/proc/self/mem"_s, path));
    QFile opens(path);
    QVERIFY(opens.open(QIODevice::ReadOnly));
    opens.close();

    const std::optional<ChosenDocument> came = testing::awaited(readAChosenDocument(path));
    QVERIFY(came.has_value());
    QVERIFY(!came->has_value());
    QVERIFY(!came->error().refusal);
    QCOMPARE(came->error().reason, QString::fromLocal8Bit(std::strerror(EIO)));
    QCOMPARE(messages::theFileCouldNotBeRead(testing::english(), u"memory.txt"_s, came->error().reason),
             u"Quillet could not read «\u2068memory.txt\u2069» — \u2066input/output error\u2069."_s);
  }
  // That a file is not a regular file is the window's own reason: said in
  // the window's language, in the sentence's own direction (not isolated as
  // the system's words are), in all six languages.
  void whatIsNotARegularFileIsSaidInTheWindowsLanguage() {
    struct Case {
      QString language;
      NotARegularFile is;
      QString said;
    };
    const Case cases[] = {
        {u"en"_s, NotARegularFile::namedPipe,
         u"Quillet could not read «\u2068letter.txt\u2069» — it is a named pipe, not a regular file."_s},
        {u"ar"_s, NotARegularFile::namedPipe,
         u"لم يتمكّن Quillet من قراءة «\u2068letter.txt\u2069» — إنّه أنبوب مسمّى، وليس ملفّاً عادياً."_s},
        {u"ar"_s, NotARegularFile::folder,
         u"لم يتمكّن Quillet من قراءة «\u2068letter.txt\u2069» — إنّه مجلّد، وليس ملفّاً عادياً."_s},
        // A device file, never the user's own device.
        {u"ar"_s, NotARegularFile::device,
         u"لم يتمكّن Quillet من قراءة «\u2068letter.txt\u2069» — إنّه ملفّ جهاز، وليس ملفّاً عادياً."_s},
        {u"de"_s, NotARegularFile::device,
         u"Quillet konnte «\u2068letter.txt\u2069» nicht lesen — es ist eine Gerätedatei, keine gewöhnliche Datei."_s},
        {u"es"_s, NotARegularFile::device,
         u"Quillet no pudo leer «\u2068letter.txt\u2069» — es un archivo de dispositivo, no un archivo normal."_s},
        {u"sv"_s, NotARegularFile::device,
         u"Quillet kunde inte läsa «\u2068letter.txt\u2069» — det är en enhetsfil, inte en vanlig fil."_s},
        {u"fr"_s, NotARegularFile::device,
         u"Quillet n’a pas pu lire «\u00a0\u2068letter.txt\u2069\u00a0» — c’est un fichier de périphérique, pas un "
         u"fichier ordinaire."_s},
        {u"fr"_s, NotARegularFile::socket,
         u"Quillet n’a pas pu lire «\u00a0\u2068letter.txt\u2069\u00a0» — c’est un socket, pas un fichier ordinaire."_s},
        {u"es"_s, NotARegularFile::another,
         u"Quillet no pudo leer «\u2068letter.txt\u2069» — no es un archivo normal."_s},
        {u"sv"_s, NotARegularFile::folder,
         u"Quillet kunde inte läsa «\u2068letter.txt\u2069» — det är en mapp, inte en vanlig fil."_s},
    };
    for (const Case& c : cases) {
      ChosenDocumentUnread unread;
      unread.notARegularFile = c.is;
      QCOMPARE(whyItWasNotRead(testing::catalogueOf(c.language), u"letter.txt"_s, unread), c.said);
    }
    // The system's reason stays as the system gave it, left to right.
    ChosenDocumentUnread bySystem;
    bySystem.reason = u"Input/output error"_s;
    QCOMPARE(whyItWasNotRead(testing::catalogueOf(u"ar"_s), u"letter.txt"_s, bySystem),
             u"لم يتمكّن Quillet من قراءة «\u2068letter.txt\u2069» — \u2066input/output error\u2069."_s);
  }


  // The core reads a plain text up to 4 MiB as it stands, less a byte-order
  // mark before it and blank separators past the limit after it; a text
  // longer than that is refused, and the sentence says it is longer than
  // Quillet reads, not that anything was unpacked. A bound on the file's size
  // alone would refuse the second and third.
  void aPlainTextIsSaidToBeTooLongOnlyWhereTheCoreRefusesIt() {
    constexpr qsizetype kText = 4 * 1024 * 1024;
    const QString tooLong =
        u"This text is more than 4 MiB — longer than Quillet reads in one document, so none of it was imported."_s;
    struct Case {
      const char* name;
      QByteArray bytes;
      bool read;
    };
    const Case cases[] = {
        {"exactly 4 MiB", QByteArray(kText, 'a'), true},
        {"4 MiB after a byte-order mark", "\xEF\xBB\xBF" + QByteArray(kText, 'a'), true},
        {"4 MiB, then blank lines and page breaks", QByteArray(kText, 'a') + QByteArray("\n\n\f").repeated(4096), true},
        {"a byte past 4 MiB", QByteArray(kText + 1, 'a'), false},
        {"4 MiB, then a page break and a word", QByteArray(kText, 'a') + "\fb", false},
        {"5 MiB", QByteArray(5 * 1024 * 1024, 'a'), false},
    };
    for (const Case& c : cases) {
      QFile file(QDir(core_.folder()).filePath(u"long.txt"_s));
      QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(c.bytes) == c.bytes.size(), c.name);
      file.close();
      const std::optional<ChosenDocument> bytes = testing::awaited(readAChosenDocument(file.fileName()));
      QVERIFY2(bytes && bytes->has_value(), c.name);
      QCOMPARE(**bytes, c.bytes);

      AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
      const auto imported = testing::awaited(api::importDocument(session, u"long.txt"_s, **bytes, DocumentKind::txt));
      QVERIFY2(imported.has_value(), c.name);
      if (c.read) {
        QVERIFY2(imported->has_value(), qPrintable(QString::fromUtf8(c.name) + u": "_s + testing::outcomeOf(*imported)));
        continue;
      }
      QVERIFY2(testing::endedWith<ApiError_DocumentRefused>(*imported), c.name);
      QCOMPARE(messages::refusalOfAChosenFile(testing::english(), *imported->error().apiError(), DocumentKind::txt),
               tooLong);
    }
  }
};

}  // namespace quillet::app

QTEST_GUILESS_MAIN(quillet::app::ChosenDocumentTest)
#include "chosen_document_test.moc"
