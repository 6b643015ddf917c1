// Start-up that fails says what failed and sends nothing; a call before
// start-up fails at once. In processes of their own: the folder a program
// starts in is never searched for the library, and quitting with calls on
// the way loses and warns of nothing.
#include "bridge_test_support.h"

#include "bridge/bridge_entry.h"
#include "bridge/client_codec.h"
#include "bridge/operation_ids.h"

#include "q_bridge_content_hash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// QTest keeps the cells of a data table by meta-type, so the two types used as columns below are
// declared here, outside any namespace and by their full names.
Q_DECLARE_METATYPE(quillet::app::StartFailure::Kind)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

// The build passes both folders in as macros. The library in the first answers with the app's
// content hash but lacks the other exports, so start-up gets past the hash check and then fails.
const QString kStubSameHash = QStringLiteral(QUILLET_STUB_SAME_HASH_DIR);
// The library here answers with a content hash that differs from the app's in its lowest bit
// alone.
const QString kStubOtherHash = QStringLiteral(QUILLET_STUB_OTHER_HASH_DIR);

// An empty string in a data row stands for a folder that is not given. It must become nullopt,
// because an empty path would still count as a chosen folder.
std::optional<std::filesystem::path> folder(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return std::filesystem::path(path.toStdString());
}

// Builds the path as the failure messages spell it. cleanPath drops doubled slashes and "." parts,
// so a folder written "/a//b" gives "/a/b/libq_bridge.so".
QString fileIn(const QString& folder) {
  return QDir::cleanPath(folder + u"/libq_bridge.so"_s);
}

// The probe, run in `workingFolder` with BRIDGE_LIBRARY_DIR as the test has
// it unless `unsetLibraryDir`; its exit code and everything it printed.
struct ProbeRun {
  // Stays -1 when the probe does not start, runs out of time or crashes, so a test that asks for 0
  // fails in each of those cases.
  int exitCode = -1;
  QString output;
};

// Runs the probe to its end and blocks meanwhile. A separate process is needed because the working
// folder, the environment and quitting belong to a whole process, and this one must go on testing.
ProbeRun runProbe(const QString& mode, const QString& workingFolder, const QString& dataFolder,
                  bool unsetLibraryDir) {
  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (unsetLibraryDir) environment.remove(u"BRIDGE_LIBRARY_DIR"_s);
  // Both point into the test's own folder, so the probe does not read or write the data of the
  // user who runs the tests.
  environment.insert(u"XDG_DATA_HOME"_s, dataFolder);
  environment.insert(u"HOME"_s, dataFolder);
  probe.setProcessEnvironment(environment);
  probe.setWorkingDirectory(workingFolder);
  // Warnings and sanitizer reports go to standard error. Merging the channels lets the tests
  // search one text for them.
  probe.setProcessChannelMode(QProcess::MergedChannels);
  probe.start(QStringLiteral(QUILLET_BRIDGE_PROBE), {mode});
  // Gives up after 120000 ms, two minutes. The empty run returned has exit code -1 and no output,
  // and leaving the function destroys the QProcess, which kills a probe still running.
  if (!probe.waitForFinished(120000)) return {};
  ProbeRun run;
  run.output = QString::fromUtf8(probe.readAll());
  // exitCode() has a meaning after a normal exit only.
  if (probe.exitStatus() == QProcess::NormalExit) run.exitCode = probe.exitCode();
  return run;
}

}  // namespace

class BridgeStartUpTest : public QObject {
  Q_OBJECT

private:
  // Removed with everything in it when the test object goes, so the rows may name paths in it that
  // are never created.
  QTemporaryDir scratch_;

private slots:
  // Runs before every other slot. It makes one folder without a library and one whose
  // libq_bridge.so is plain text, the two states the table below tells apart.
  void initTestCase() {
    QVERIFY(scratch_.isValid());
    QVERIFY(QDir(scratch_.path()).mkpath(u"empty"_s));
    QVERIFY(QDir(scratch_.path()).mkpath(u"not a library"_s));
    QFile junk(scratch_.filePath(u"not a library/libq_bridge.so"_s));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is no library");
    junk.close();
    // Switched on before any test, since the later checks that no id was sent would prove nothing
    // without a record.
    CallRunner::recordIdsForTests(true);
  }

  void aFailedStartUpSaysWhatFailed_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("build");
    QTest::addColumn<StartFailure::Kind>("kind");
    QTest::addColumn<QStringList>("sayings");  // in this order

    const QString missing = scratch_.filePath(u"missing"_s);
    const QString alsoMissing = scratch_.filePath(u"also missing"_s);
    const QString notALibrary = scratch_.filePath(u"not a library"_s);
    // The chained arg calls fill %1 with the app's hash and %2 with the library's. Xor 1 flips the
    // lowest bit, so a hash of 6 would be met by 7.
    QTest::newRow("another hash")
        << kStubOtherHash << QString() << StartFailure::Kind::contentHashMismatch
        << QStringList{u"the core library %1 was built from another interface description"_s.arg(
                           fileIn(kStubOtherHash)),
                       u"the app carries content hash %1, the library %2."_s.arg(
                           Q_BRIDGE_CONTENT_HASH)
                           .arg(Q_BRIDGE_CONTENT_HASH ^ 1)};
    QTest::newRow("the app's hash and no other export")
        << kStubSameHash << QString() << StartFailure::Kind::exportMissing
        << QStringList{u"the core library %1 has no export bridge_store_post_object"_s.arg(
               fileIn(kStubSameHash))};
    // The sayings give the search order: chosen folder, build folder, then the system's search by
    // name. The last one ends at the colon, because what follows is the system loader's own
    // wording.
    QTest::newRow("no library in any place")
        << missing << alsoMissing << StartFailure::Kind::libraryNotFound
        << QStringList{u"the core library was not found: "_s,
                       u"BRIDGE_LIBRARY_DIR (%1): there is no file %2; "_s.arg(missing,
                                                                              fileIn(missing)),
                       u"the build folder (%1): there is no file %2; "_s.arg(alsoMissing,
                                                                            fileIn(alsoMissing)),
                       u"by the name libq_bridge.so through the system's search: "_s};
    QTest::newRow("neither folder given")
        << QString() << QString() << StartFailure::Kind::libraryNotFound
        << QStringList{u"BRIDGE_LIBRARY_DIR is not set; no build folder is known; by the name "
                       u"libq_bridge.so through the system's search: "_s};
    // The chosen folder exists but holds no such file, so the search goes on. The hash failure
    // naming the other stub proves that the build folder's library was the one opened.
    QTest::newRow("a chosen folder without it gives way to the build folder")
        << scratch_.filePath(u"empty"_s) << kStubOtherHash
        << StartFailure::Kind::contentHashMismatch << QStringList{fileIn(kStubOtherHash)};
    // The search goes on only past a missing file. One that exists and cannot be loaded ends it,
    // even though the build folder holds a library that loads.
    QTest::newRow("a file there that will not load is not passed over")
        << notALibrary << kStubSameHash << StartFailure::Kind::libraryNotOpened
        << QStringList{u"the core library %1 could not be opened: "_s.arg(fileIn(notALibrary))};
  }
  void aFailedStartUpSaysWhatFailed() {
    QFETCH(QString, chosen);
    QFETCH(QString, build);
    QFETCH(StartFailure::Kind, kind);
    QFETCH(QStringList, sayings);
    const LibraryPlaces places{folder(chosen), folder(build), "libq_bridge.so"};
    const auto started = BridgeEntry::init(places);
    // Each fails before anything is sent, so at once.
    QVERIFY(started.isDone());
    QVERIFY(!started.result());
    const StartFailure& failure = started.result().error();
    QCOMPARE(failure.kind(), kind);
    // Each search begins where the last saying ended, so the sayings must follow one another
    // without overlap. One of 4 characters found at 10 makes the next search start at 14.
    qsizetype at = 0;
    for (const QString& saying : sayings) {
      const qsizetype found = failure.message().indexOf(saying, at);
      QVERIFY2(found >= 0, qPrintable(u"«%1» not after %2 in «%3»"_s.arg(saying).arg(at).arg(
                               failure.message())));
      at = found + saying.size();
    }
    // A failed start-up must leave no client behind, and the call test further down relies on that
    // too.
    QCOMPARE(BridgeEntry::instance().client(), nullptr);
    // init_app above all.
    QCOMPARE(CallRunner::sentIdsForTests(), std::vector<std::int32_t>{});
  }

  void theChosenFolderComesFromTheEnvironment_data() {
    // An optional string keeps a variable that is set but empty apart from one that is unset.
    QTest::addColumn<std::optional<QString>>("value");
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::newRow("set") << std::optional<QString>(u"/opt/quillet/lib"_s)
                         << std::optional<QString>(u"/opt/quillet/lib"_s);
    QTest::newRow("empty, which would be the current folder")
        << std::optional<QString>(QString()) << std::optional<QString>();
    QTest::newRow("unset") << std::optional<QString>() << std::optional<QString>();
  }
  void theChosenFolderComesFromTheEnvironment() {
    QFETCH(std::optional<QString>, value);
    QFETCH(std::optional<QString>, chosen);
    const QByteArray before = qgetenv("BRIDGE_LIBRARY_DIR");
    if (value)
      qputenv("BRIDGE_LIBRARY_DIR", value->toUtf8());
    else
      qunsetenv("BRIDGE_LIBRARY_DIR");
    const LibraryPlaces places = LibraryPlaces::standard();
    qputenv("BRIDGE_LIBRARY_DIR", before);
    QCOMPARE(places.chosen_folder.has_value(), chosen.has_value());
    if (chosen) QCOMPARE(QString::fromStdString(places.chosen_folder->string()), *chosen);
    // The build folder does not depend on the variable, so it is known in all three rows.
    QVERIFY(places.build_folder.has_value());
    QCOMPARE(places.file_name, std::filesystem::path("libq_bridge.so"));
  }

  // The failed start-ups above ran in this same process, so this also shows that they left the
  // bridge uninitialised.
  void aCallBeforeStartUpFailsAtOnceSendingNothing() {
    const auto call = BridgeEntry::call(CallTask<std::optional<quint32>>{
        .id = operation::conversationOpen, .success = decodeOptionalU32, .failure = decodeApiErrorFailure});
    QVERIFY(call.isDone());
    QCOMPARE(call.value(), CallResult<std::optional<quint32>>(
                               std::unexpected(CallFailure::notInitialised())));
    const auto initialisers = BridgeEntry::executeCoreInitializers();
    QVERIFY(initialisers.isDone());
    QCOMPARE(initialisers.value(), CallResult<void>(std::unexpected(CallFailure::notInitialised())));
    // coreVersion answers directly rather than through a future, yet it reports the same failure
    // as the calls above.
    QCOMPARE(core::coreVersion(), CallResult<QString>(std::unexpected(CallFailure::notInitialised())));
    QCOMPARE(CallRunner::sentIdsForTests(), std::vector<std::int32_t>{});
  }

  // A library planted in the folder the program starts in is never opened:
  // the build folder's is.
  void theStartingFolderIsNeverSearched_data() {
    QTest::addColumn<QString>("startIn");
    QTest::newRow("beside the app's hash") << kStubSameHash;
    QTest::newRow("beside another hash") << kStubOtherHash;
  }
  void theStartingFolderIsNeverSearched() {
    QFETCH(QString, startIn);
    // The variable is removed so that the search has to reach the build folder. Neither stub can
    // start, so an answer of "started" means that the one in the working folder was passed over.
    const ProbeRun run = runProbe(u"start"_s, startIn, scratch_.path(), true);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.startsWith(u"started: q_core "_s), qPrintable(run.output));
  }

  // The replies still on the way are given back to the library, none is
  // reported lost, and the sanitizer build finds nothing left behind.
  void quittingWithCallsOnTheWay() {
    // The library folder stays as the test run has it, because this test is about quitting and not
    // about the search.
    const ProbeRun run = runProbe(u"quit"_s, scratch_.path(), scratch_.path(), false);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(!run.output.contains(u"could not be posted"_s), qPrintable(run.output));
    QVERIFY2(!run.output.contains(u"Sanitizer"_s), qPrintable(run.output));
  }
};

}  // namespace quillet::app

// The main function made here creates a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(quillet::app::BridgeStartUpTest)
#include "bridge_start_up_test.moc"
