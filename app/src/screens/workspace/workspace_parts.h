// The parts of the workspace that other parts of the app build: the top bar,
// the way-in strip and the bands, the find box, the acts bar, the question
// box, the Safe column's footer, the side panels, the why sheet and the walk
// to a word on screen. The screen asks these makers for them; until a maker
// is given, a plain stand-in carrying the part's key and name holds its place.
#pragma once

#include "bridge/bridged_records.h"
#include "bridge/pending.h"
#include "core/session_state/workbench.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace quillet::app {

class WorkspaceScreen;

namespace workspace {

// Protecting down the held lines, offered by the why sheet of a protected
// word that stands in them.
struct ColumnOffer {
  quint32 lines = 0;
  std::function<void()> protect;
};

// What the why sheet of a protected mark shows.
struct WhyAsked {
  Explanation explanation;
  QString words;  // the marked text
  Span span;
  std::optional<ColumnOffer> offer;
};

}  // namespace workspace

struct WorkspaceParts {
  // A part built for the screen, as a child of `parent`; it reads the
  // screen's Workbench and Ground itself and keeps itself up to date.
  using Maker = std::function<QWidget*(WorkspaceScreen& screen, QWidget* parent)>;

  Maker topBar;
  Maker wayIn;
  Maker scanBand;         // only with a Workbench
  Maker cameBack;         // only with a Workbench
  Maker threePartsEmpty;  // the body without a Workbench
  Maker findBox;          // over the Original text
  Maker lineBand;         // under it, while lines are held
  Maker actsBar;
  Maker question;
  Maker safeFooter;  // under the Safe text, while there is a payload
  // The said band, made again for every sentence.
  std::function<QWidget*(WorkspaceScreen& screen, const QString& said, QWidget* parent)> saidBand;
  // The side panel of each kind but `none`, at the width the screen gives it.
  std::map<OpenPanel, Maker> panels;

  // Opens the why sheet over `over` for a protected mark, and returns at
  // once.
  std::function<void(QWidget* over, Workbench& workbench, workspace::WhyAsked asked)> whySheet;
  // Focuses the finding, when one is given, scrolls the Original column's
  // anchor into view once the next frame is drawn and gives where it then
  // stands on screen (global coordinates); none when the anchor is not laid
  // out. Empty: the screen's own plain scroll.
  std::function<Pending<std::optional<QPoint>>(WorkspaceScreen& screen, std::optional<quint32> finding)> goToTheWord;
};

// Every part a stand-in; the why sheet opens nothing.
WorkspaceParts standInParts();

// The stand-in for one part: a plain label with the part's key and name.
QWidget* aStandIn(const QString& key, const QString& name, QWidget* parent);

}  // namespace quillet::app
