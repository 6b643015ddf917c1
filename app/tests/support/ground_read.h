// Waiting for a Ground's first whole reading. The screens may make it notify
// earlier, for readings of their own; what a test checks after the first
// refresh follows the first notification that comes with the home snapshot.
#pragma once

#include "core/session_state/ground.h"
#include "support/core_replies.h"

#include <QObject>
#include <QTest>

namespace quillet::app::testing {

inline bool homeReadNotified(const Ground& ground, int milliseconds = coreWaitMs) {
  bool read = false;
  QObject context;
  QObject::connect(&ground, &Ground::changed, &context, [&] { read = read || ground.home().has_value(); });
  return QTest::qWaitFor([&] { return read; }, milliseconds);
}

}  // namespace quillet::app::testing
