/*
 * Puts the settings panel in a bare window, with callbacks that record its requests in place of
 * the shell's. Opening runs in order: read the core, build the panel, show it, wait for its
 * models. Each wait is bounded, and a timeout comes back as false for the test to check.
 */
#include "settings_panel_support.h"

#include "support/core_replies.h"
#include "support/sentences.h"

#include "bridge/api.h"

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>

namespace quillet::app::testing {

namespace {

// The shell opens it and answers nothing.
Task<std::optional<QString>> keptOpened() { co_return std::nullopt; }

}  // namespace

bool ShownPanel::open(std::optional<SettingsRoom> room, std::optional<quint32> openDocument, const QString& language,
                      bool read) {
  if (read) {
    auto refreshed = ground.refresh();
    if (!QTest::qWaitFor([&] { return refreshed.isDone(); }, coreWaitMs)) return false;
  }
  SettingsActions actions;
  // The callbacks capture this, so the ShownPanel must not move or die while its panel lives.
  actions.close = [this] { ++closed; };
  actions.fromZero = [this] { ++fromZero; };
  actions.openKept = [this](quint32 conversation, quint32 entry, bool isChat) {
    opened << Opened{conversation, entry, isChat};
    return keptOpened();
  };
  actions.goToTheSession = [this](QWidget*, ConversationRow row, std::optional<quint32>) { wentTo << row.id(); };
  panel = new SettingsScreen(catalogueOf(language), ground, actions, room, openDocument);
  if (language == u"ar") window.setLayoutDirection(Qt::RightToLeft);
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  // The stretch takes the spare width, so the panel sits at the right edge, or the left in Arabic.
  row->addStretch(1);
  row->addWidget(panel);
  window.resize(900, 800);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  // The models come after the panel opened and the AI room reads them again,
  // its new cards shown a turn later: a test begins once that is done.
  if (!QTest::qWaitFor([this] { return !panel->catalogue().isEmpty(); }, coreWaitMs)) return false;
  QCoreApplication::sendPostedEvents();
  return true;
}

bool ShownPanel::refresh() {
  auto refreshed = ground.refresh();
  // Waits for the Ground only; what the panel redraws afterwards may need its own wait.
  return QTest::qWaitFor([&] { return refreshed.isDone(); }, coreWaitMs);
}

bool ShownPanel::shows(const QString& key) const {
  const QWidget* widget = find(key);
  // Visibility is judged relative to the panel, so a hidden parent inside it counts as not shown.
  return widget && panel && widget->isVisibleTo(panel);
}

std::optional<Settings> settingsNow() {
  const auto read = awaited(api::homeSnapshot());
  if (!read || !*read) return std::nullopt;
  return (*read)->settings();
}

}  // namespace quillet::app::testing
