/*
 * Tells whether the fake provider and the window are up, switches catalogue and layout direction
 * together, and after each test function puts the language, the provider and then the core fixture
 * back.
 */
#include "support/window_road.h"

#include "bridge/api.h"
#include "core/sentences.h"

#include <QGuiApplication>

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

const AppLocalizations& speak(const QString& language) {
  const AppLocalizations& catalogue = sentences::theSentencesAreNow(QLocale(language), sentences::builtInCatalogues());
  QGuiApplication::setLayoutDirection(catalogue.textDirection());
  return catalogue;
}

void WindowRoadTestCase::cleanup() {
  speak(u"en"_s);
  (void)awaited(api::disconnectProvider(ProviderId(u"openai"_s)));
  // The base cleanup comes last, once the disconnect above has been awaited.
  RealCoreTestCase::cleanup();
}

}  // namespace quillet::app::testing
