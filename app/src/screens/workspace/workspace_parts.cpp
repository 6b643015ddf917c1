/*
 * Builds a full set of placeholder makers for the screen. Most go through standIn, which binds a
 * key and a name and makes a label only when the screen calls the maker. goToTheWord is left
 * empty, which sends the screen to its own scroll.
 */
#include "screens/workspace/workspace_parts.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"

#include <QLabel>

namespace quillet::app {

QWidget* aStandIn(const QString& key, const QString& name, QWidget* parent) {
  QLabel* label = plainLabel(name, fontOfSize(12), QColor::fromRgba(Qc::caption), parent);
  // The key becomes the object name, by which the screen finds some parts, such as the question
  // when it picks the first control.
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumHeight(28);
  label->setWordWrap(true);
  return label;
}

namespace {

// The lambda keeps the bare pointers, so both strings must outlive the maker; string literals do.
WorkspaceParts::Maker standIn(const char* key, const char* name) {
  return [key, name](WorkspaceScreen&, QWidget* parent) {
    return aStandIn(QString::fromLatin1(key), QString::fromLatin1(name), parent);
  };
}

}  // namespace

WorkspaceParts standInParts() {
  WorkspaceParts parts;
  parts.topBar = standIn("top-bar", "Top bar");
  parts.wayIn = standIn("the-way-in", "Way in");
  parts.scanBand = standIn("scan-band", "Scan band");
  parts.cameBack = [](WorkspaceScreen&, QWidget* parent) {
    // Nothing came back until the real band says so.
    auto* nothing = new QWidget(parent);
    nothing->setObjectName(QStringLiteral("came-back-band"));
    nothing->setFixedHeight(0);
    return nothing;
  };
  parts.threePartsEmpty = standIn("three-parts-empty", "The three parts");
  parts.findBox = standIn("find-in-document", "Find");
  parts.lineBand = standIn("held-lines-band", "Held lines");
  parts.actsBar = standIn("acts-bar", "Acts");
  parts.question = standIn("workspace-question", "Question");
  parts.safeFooter = standIn("safe-footer", "What would leave");
  parts.saidBand = [](WorkspaceScreen&, const QString& said, QWidget* parent) {
    return aStandIn(QStringLiteral("said-band"), said, parent);
  };
  // The screen looks a panel up by its kind and shows none for a kind that has no entry.
  parts.panels = {
      {OpenPanel::names, standIn("names-panel", "Names")},
      {OpenPanel::review, standIn("review-panel", "Review")},
      {OpenPanel::tokens, standIn("tokens-panel", "Tokens")},
      {OpenPanel::chat, standIn("the-chat", "Chat")},
  };
  // Does nothing but can be called; calling an empty std::function would throw.
  parts.whySheet = [](QWidget*, Workbench&, workspace::WhyAsked) {};
  return parts;
}

}  // namespace quillet::app
