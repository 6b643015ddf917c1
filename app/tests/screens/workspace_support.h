// What the workspace's tests share: a document opened on the real core as
// the shell opens one, a Ground that has read the home, and the settings of
// the run put back after a test changed them (the core keeps settings saved
// without a vault for the whole run).
#pragma once

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/workspace/workspace_screen.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillet::app::testing {

// The document `text` (none when empty) read with `pack`, its waiting words protected first
// when `answered`; null when a step failed.
std::unique_ptr<Workbench> aDocument(const QString& text, const QString& pack, bool answered = false);

// A Ground that has read the whole picture once; null when it could not.
std::unique_ptr<Ground> aGround();

// What a workspace is shown on.
struct WorkspaceOn {
  QString text;                      // the document; an empty one enters nothing
  QString pack = QStringLiteral("en");
  int width = 1200;
  bool document = true;              // false: the workspace with no Workbench
  bool answered = false;             // its waiting words protected first
  WorkspaceParts parts = standInParts();
  QString language = QStringLiteral("en");
};

// A shown workspace screen with its Ground and Workbench; destroyed screen
// first.
struct OpenWorkspace {
  std::unique_ptr<Ground> ground;
  std::unique_ptr<Workbench> workbench;
  std::unique_ptr<WorkspaceScreen> screen;
};

// None when a step failed.
std::optional<OpenWorkspace> aWorkspace(WorkspaceOn on);

// The settings of the run as they were at first.
class KeptSettings {
 public:
  // Reads them once; true when they could be read.
  bool keep();
  // Saves them back; true when the core took them.
  bool putBack() const;

 private:
  std::optional<Settings> settings_;
};

}  // namespace quillet::app::testing
