/*
 * Shows the strip with the plus and switches it between its resting line and a progress line. Two
 * things decide its state: the opening flag, set from outside through setOpening, and the work the
 * Workbench reports. Both lead to reread, which sets all the parts afresh.
 */
#include "screens/workspace_bands/the_way_in.h"

#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QProgressBar>

#include <utility>

namespace quillet::app {

TheWayIn::TheWayIn(AppLocalizations sentences, std::function<void()> onBegin, Workbench* workbench, QWidget* parent)
    : BandStrip(QColor::fromRgba(Qc::fillWarm), Rule::bottom, parent), workbench_(workbench) {
  setObjectName(QStringLiteral("the-way-in"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 5, 14, 5);
  row->setSpacing(10);
  add_ = new QButton(QStringLiteral("the-way-in-add"), QString(), this);
  add_->setGlyph(Glyph::plus);
  add_->setToolTip(sentences.addADocumentPdfWordOrText());
  add_->setMinimumSize(34, 34);
  // The callback is moved into the connection, which keeps it for as long as the button lives; an
  // empty one makes the press do nothing.
  connect(add_, &QAbstractButton::clicked, this, [onBegin = std::move(onBegin)] {
    if (onBegin) onBegin();
  });
  row->addWidget(add_);
  auto* line = new ElidingLabel(sentences.addADocumentOrWriteToTheAi(), this);
  line->setObjectName(QStringLiteral("the-way-in-line"));
  line->setProperty(kMeantToElide, true);
  line->setFont(fontOfSize(13));
  setTextColour(*line, QColor::fromRgba(Qc::caption));
  row->addWidget(line, 1);
  line_ = line;

  progress_ = new QWidget(this);
  progress_->setObjectName(QStringLiteral("the-way-in-scanning"));
  auto* busyRow = new QHBoxLayout(progress_);
  busyRow->setContentsMargins(0, 0, 0, 0);
  busyRow->setSpacing(10);
  auto* spinner = new QProgressBar(progress_);
  // A range of 0 to 0 makes the bar run without a percentage, as the length of the scan isn't
  // known here.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(96, 6);
  spinner->setAccessibleName(sentences.scanning());
  busyRow->addWidget(spinner);
  busyRow->addWidget(plainLabel(sentences.scanning(), fontOfSize(13), QColor::fromRgba(Qc::body), progress_), 1);
  progress_->hide();
  // Has the same stretch as the line; as only one of the two is visible at a time, each fills the
  // same space.
  row->addWidget(progress_, 1);
  if (workbench_) connect(workbench_, &Workbench::changed, this, &TheWayIn::reread);
  reread();
}

void TheWayIn::setOpening(bool opening) {
  opening_ = opening;
  reread();
}

// A run of answers over the waiting words is work under way too: a new
// document would cut it short.
void TheWayIn::reread() {
  // Without a Workbench, or once it is gone, only the opening flag can hold the plus back.
  const bool working = workbench_ && (workbench_->busy() || workbench_->answeringEach());
  add_->setEnabled(!opening_ && !working);
  line_->setVisible(!opening_);
  progress_->setVisible(opening_);
}

}  // namespace quillet::app
