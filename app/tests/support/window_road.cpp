#include "support/window_road.h"

#include "bridge/api.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

bool TheWholeWindow::ready() {
  if (fake.port() == 0) {
    qWarning("the fake provider did not start");
    return false;
  }
  if (!QTest::qWaitForWindowActive(&shell.window)) {
    qWarning("the window did not become active");
    return false;
  }
  return true;
}

void WindowRoadTestCase::cleanup() {
  (void)awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
  RealCoreTestCase::cleanup();
}

}  // namespace quillet::app::testing
