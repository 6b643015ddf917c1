// The program as a user meets it: without a display it says so and ends
// with 1; on a display its one window stands at (10, 10), 1280 by 720, scaled
// with the screen, and closing it ends the program with 0; a core library of
// another build shows why in a window, and closing that ends with 1.
#include "virtual_display.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

namespace {

constexpr int startTimeout = 60000;

// The test's own environment without any display or chosen platform, and
// with every per-user folder inside `home`, so nothing touches the real one.
QProcessEnvironment environmentWithout(const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const auto* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(u"HOME"_s, home);
  environment.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
  environment.insert(u"XDG_DOCUMENTS_DIR"_s, home + u"/documents"_s);
  environment.insert(u"LOCALAPPDATA"_s, home + u"/local"_s);
  environment.insert(u"USERPROFILE"_s, home);
  environment.insert(u"XDG_RUNTIME_DIR"_s, home);
  // Under the sanitizers: what system libraries keep to the end is theirs.
  environment.insert(u"LSAN_OPTIONS"_s, u"suppressions=" QUILLET_SYSTEM_LEAKS ":print_suppressions=0"_s);
  return environment;
}

// The program on a virtual display of its own, started in a home of its own.
struct OnADisplay {
  testing::VirtualDisplay display;
  QTemporaryDir home;
  QProcessEnvironment environment = environmentWithout(home.path());
  QProcess program;

  bool isReady() {
    environment.insert(u"DISPLAY"_s, display.name());
    return display.isRunning() && home.isValid();
  }

  // Empty once a window titled "quillet" is shown; what the program said
  // when it ended first.
  QString startAndWaitForTheWindow() {
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLET_PROGRAM), {});
    const auto shownOrEnded = [&] {
      return display.shownWindow(u"quillet"_s) || program.state() == QProcess::NotRunning;
    };
    if (QTest::qWaitFor(shownOrEnded, startTimeout) && display.shownWindow(u"quillet"_s)) return {};
    return u"no window; the program said: "_s + QString::fromUtf8(program.readAllStandardError());
  }

  // Closes that window as a window manager would: the status the program
  // ended with (-1 when it did not end on its own), and what it said.
  std::pair<int, QString> closeTheWindow() {
    const bool ended = display.close(u"quillet"_s) && program.waitForFinished(startTimeout);
    const int code = ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    return {code, QString::fromUtf8(program.readAllStandardError())};
  }
};

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void withoutADisplayItSaysSoAndEnds() {
    QTemporaryDir home;
    QVERIFY(home.isValid());
    struct Case {
      const char* name;
      std::vector<std::pair<QString, QString>> set;
      QString says;
    };
    const QString x = testing::anUnansweredXDisplay();
    const std::vector<Case> cases{
        {"no display", {}, u"neither DISPLAY nor WAYLAND_DISPLAY is set"_s},
        {"a display nobody serves", {{u"DISPLAY"_s, x}}, u"DISPLAY=%1 does not answer"_s.arg(x)},
        {"a Wayland socket that is not there", {{u"WAYLAND_DISPLAY"_s, u"wayland-7"_s}},
         u"WAYLAND_DISPLAY=wayland-7 does not answer"_s},
    };
    for (const Case& c : cases) {
      QProcessEnvironment environment = environmentWithout(home.path());
      for (const auto& [name, value] : c.set) environment.insert(name, value);
      QProcess program;
      program.setProcessEnvironment(environment);
      program.start(QStringLiteral(QUILLET_PROGRAM), {});
      QVERIFY2(program.waitForFinished(startTimeout), c.name);
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 1);
      const QString said = QString::fromUtf8(program.readAllStandardError());
      QVERIFY2(said.endsWith(u'\n') && said.count(u'\n') == 1, qPrintable(said));
      QVERIFY2(said.contains(c.says), qPrintable(said));
      QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
  }

  void theWindowOnADisplay_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("dataDirectoryInAFile");
    QTest::addColumn<QRect>("window");
    QTest::newRow("100 %") << QString() << false << QRect(10, 10, 1280, 720);
    QTest::newRow("150 %") << u"1.5"_s << false << QRect(15, 15, 1920, 1080);
    // The UI starts all the same, the sentence in its strip.
    QTest::newRow("data directory in a file") << QString() << true << QRect(10, 10, 1280, 720);
  }
  void theWindowOnADisplay() {
    QFETCH(QString, scale);
    QFETCH(bool, dataDirectoryInAFile);
    QFETCH(QRect, window);
    OnADisplay run;
    QVERIFY2(run.isReady(), qPrintable(run.display.why()));
    if (!scale.isEmpty()) run.environment.insert(u"QT_SCALE_FACTOR"_s, scale);
    if (dataDirectoryInAFile) {
      QFile file(run.home.filePath(u"local"_s));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString ended = run.startAndWaitForTheWindow();
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    QCOMPARE(*run.display.shownWindow(u"quillet"_s), window);
    const auto [code, said] = run.closeTheWindow();
    QVERIFY2(code == 0, qPrintable(said));
  }

  void aLibraryOfAnotherBuildIsShownAndEndsTheProgram() {
    OnADisplay run;
    QVERIFY2(run.isReady(), qPrintable(run.display.why()));
    run.environment.insert(u"BRIDGE_LIBRARY_DIR"_s, QStringLiteral(QUILLET_STUB_OTHER_HASH_DIR));
    const QString ended = run.startAndWaitForTheWindow();
    QVERIFY2(ended.isEmpty(), qPrintable(ended));
    const auto [code, said] = run.closeTheWindow();
    QVERIFY2(code == 1, qPrintable(said));
    QVERIFY2(said.contains(u"content hash"_s), qPrintable(said));
  }
};

}  // namespace quillet::app::runner

QTEST_GUILESS_MAIN(quillet::app::runner::ProgramTest)
#include "program_test.moc"
