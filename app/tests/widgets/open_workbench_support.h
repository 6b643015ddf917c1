// A Workbench on the real core for the workspace's band tests: a document
// opened as the shell opens one, a session with nothing in it but what the
// test types, a vault made and locked, and a widget standing in a window of
// its own as a screen shows it.
#pragma once

#include "core/session_state/workbench.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace quillet::app::testing {

// A document of `text` opened in a session of its own, read with `pack` as
// the shell reads a new one; null when a step failed.
std::unique_ptr<Workbench> aWorkbenchOver(const QString& text, const QString& pack = QStringLiteral("en"),
                                          const QString& name = QStringLiteral("letter.txt"));

// A session with no document, read as the shell reads one.
std::unique_ptr<Workbench> aWorkbenchWithNothingIn(const QString& pack = QStringLiteral("en"));

// A vault made with `passphrase`, then locked; false when a step failed.
bool aLockedVault(const QString& passphrase);

// `widget` alone in a window `width` wide, shown and active.
struct InAWindow {
  QWidget window;

  explicit InAWindow(QWidget* widget, int width = 720);
  bool shown();
};

}  // namespace quillet::app::testing
