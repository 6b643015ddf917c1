// quillet, the program: it checks that a window can open at all, starts Qt
// and the app's look, and hands over to start-up, which brings the core and
// the UI up inside the one window.
#include "application_dress.h"
#include "display_check.h"
#include "focus_trace.h"
#include "host_window.h"
#include "program_arguments.h"
#include "start_up.h"
#include "win32_bits.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  using namespace quillet::app;
  runner::attachConsole();
  // Before Qt: without a display it would abort the process.
  if (const auto why = runner::whyNoWindowCanOpen(argc, argv, [](const char* name) { return std::getenv(name); })) {
    std::fprintf(stderr, "%s\n", why->c_str());
    return 1;
  }
  runner::enterComApartment();
  const QStringList arguments = runner::programArguments(argc, argv);

  // Fractional scales as the screen asks (150 % stays 150 %).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication application(argc, argv);
  runner::dressTheApplication(application);
  runner::traceTheFocus(application);

  runner::HostWindow window;
  QObject::connect(&window, &runner::HostWindow::startFailureSeen, &application, [&application] {
    application.exit(1);
  });
  // From the event loop, so that an early end finds it running.
  QMetaObject::invokeMethod(
      &window, [&window, arguments] { runner::startUp(&window, arguments).detach(); }, Qt::QueuedConnection);
  const int status = application.exec();
  runner::leaveComApartment();
  return status;
}
