// The fixture of a road through the whole window on the real core: the
// loopback fake as the provider a test connects, and the shell as a person
// at the keyboard meets it. The core keeps a provider for the whole
// program, so the one a test function connected is disconnected after it,
// and a test that speaks another language leaves the next one in English.
#pragma once

#include "support/fake_provider.h"
#include "support/real_core.h"
#include "support/shell_window.h"

#include "app_localizations.h"

#include <QString>

namespace quillet::app::testing {

// Made where a test begins its road; ready() says whether both stand.
struct TheWholeWindow {
  FakeProvider fake;
  AWindow shell;

  // The fake answering and the window active; false, with a line in the
  // log, when either is not.
  bool ready();
};

// The app speaks `language` as the root makes it once it is chosen: its
// catalogue is the current one and the window reads in its direction.
const AppLocalizations& speak(const QString& language);

class WindowRoadTestCase : public RealCoreTestCase {
  Q_OBJECT

protected slots:
  void cleanup();
};

}  // namespace quillet::app::testing
