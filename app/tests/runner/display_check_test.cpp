// Whether a window can open, asked before Qt is touched: a platform chosen
// by the user is taken at its word; otherwise an X display or a Wayland
// socket must answer, and the line says which did not.
#include "display_check.h"
#include "virtual_display.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::runner {

namespace {

using Environment = std::map<std::string, std::string>;

// Asks whyNoWindowCanOpen about made-up environments and expects either one line saying why not or
// nothing. The helper puts the program's name in front of the arguments, as in a real argv, and
// answers lookups from a map, so the variables of the machine running the test play no part. A
// name missing from the map gives null, which keeps "not set" distinct from "set but empty". The
// pointers handed out belong to the map's strings, which outlive the call. The tests then supply
// displays that are dead, made up or really listening.
std::optional<std::string> check(const Environment& environment, std::vector<const char*> arguments = {}) {
  arguments.insert(arguments.begin(), "quillet");
  return whyNoWindowCanOpen(static_cast<int>(arguments.size()), arguments.data(), [&](const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

// A Unix socket that accepts connections, as a Wayland compositor's does.
class ListeningSocket {
 public:
  // The socket is opened here and stays open until the destructor, so the path answers exactly as
  // long as this object lives.
  explicit ListeningSocket(const QString& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = path.toLocal8Bit();
    // The extra byte copies the terminating zero that QByteArray keeps after its data.
    std::memcpy(address.sun_path, bytes.constData(), bytes.size() + 1);
    // bind creates the socket file at the path, and listen, tried only once that worked, lets
    // clients connect. Nobody has to call accept: the system completes a connection while it waits
    // in the queue of 4.
    listening_ = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(socket_, 4) == 0;
  }
  // Closing leaves the socket file on disk; the temporary folder it stands in removes it.
  ~ListeningSocket() { ::close(socket_); }
  bool isListening() const { return listening_; }

 private:
  int socket_;
  bool listening_ = false;
};

}  // namespace

class DisplayCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void noWindowCanOpen() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const std::string x = testing::anUnansweredXDisplay().toStdString();
    const std::string runtimeDir = runtime.path().toStdString();
    struct Case {
      const char* name;
      Environment environment;
      std::string says;
    };
    // Each text is looked for as a part of the line, so a case names only the words that matter to
    // it. In the last one the escape character in ":9\x1b[2J" must come out as a question mark,
    // giving ":9?[2J", so that a variable's value cannot steer the terminal.
    const std::vector<Case> cases{
        {"nothing set", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"both empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
         "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"an X display nobody serves", {{"DISPLAY", x}}, "the display DISPLAY=" + x + " does not answer."},
        {"a Wayland socket that is not there",
         {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", runtimeDir}},
         "the Wayland display WAYLAND_DISPLAY=wayland-9 does not answer."},
        {"a relative Wayland name with no runtime folder", {{"WAYLAND_DISPLAY", "wayland-0"}},
         "WAYLAND_DISPLAY=wayland-0 does not answer."},
        {"neither answers",
         {{"DISPLAY", x}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", runtimeDir}},
         "the display DISPLAY=" + x + " does not answer, nor does the Wayland display WAYLAND_DISPLAY=wayland-9."},
        {"a control character is not printed", {{"DISPLAY", ":9\x1b[2J"}}, "DISPLAY=:9?[2J does not answer"},
    };
    for (const Case& c : cases) {
      const auto line = check(c.environment);
      QVERIFY2(line, c.name);
      QVERIFY2(line->starts_with("quillet needs a desktop session or a virtual display"), line->c_str());
      QVERIFY2(line->find(c.says) != std::string::npos, line->c_str());
      // Checked for each case, because whoever reads the output expects one line without a break
      // inside.
      QVERIFY2(line->find('\n') == std::string::npos, c.name);
    }
  }

  void aChosenPlatformIsTakenAtItsWord() {
    const std::string x = testing::anUnansweredXDisplay().toStdString();
    // The X display here does not answer, so an empty result shows that the chosen platform
    // settles the matter before any display counts.
    QCOMPARE(check({{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", x}}), std::nullopt);
    QCOMPARE(check({}, {"-platform", "offscreen"}), std::nullopt);
    QCOMPARE(check({}, {"--platform", "offscreen"}), std::nullopt);
    // A word that only looks like the option chooses nothing.
    QVERIFY(check({}, {"-platformoffscreen"}));
  }

  void aWaylandSocketThatAnswers() {
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // Declared after the folder and therefore destroyed before it, so the socket is closed by the
    // time its file is removed.
    ListeningSocket compositor(runtime.filePath(u"wayland-1"_s));
    QVERIFY(compositor.isListening());
    const std::string x = testing::anUnansweredXDisplay().toStdString();
    // A bare name is looked up inside XDG_RUNTIME_DIR.
    QCOMPARE(check({{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_RUNTIME_DIR", runtime.path().toStdString()}}),
             std::nullopt);
    // A full path needs no runtime folder, and one display that answers is enough even though
    // DISPLAY names a dead one.
    QCOMPARE(check({{"WAYLAND_DISPLAY", runtime.filePath(u"wayland-1"_s).toStdString()}, {"DISPLAY", x}}),
             std::nullopt);
  }

  void anXDisplayThatAnswers() {
    testing::VirtualDisplay display;
    // A virtual display that did not start fails the test with its reason instead of skipping it.
    if (!display.isRunning()) QFAIL(qPrintable(display.why()));
    QCOMPARE(check({{"DISPLAY", display.name().toStdString()}}), std::nullopt);
  }
};

}  // namespace quillet::app::runner

QTEST_GUILESS_MAIN(quillet::app::runner::DisplayCheckTest)
#include "display_check_test.moc"
