#include "screens/workspace_bands/the_way_in.h"

#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>

#include <utility>

namespace quillet::app {

TheWayIn::TheWayIn(AppLocalizations sentences, std::function<void()> onBegin, Workbench* workbench, QWidget* parent)
    : BandStrip(QColor::fromRgba(Qc::fillWarm), Rule::bottom, parent), workbench_(workbench) {
  setObjectName(QStringLiteral("the-way-in"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 14, 7);
  row->setSpacing(10);
  add_ = new QButton(QStringLiteral("the-way-in-add"), QString(), this);
  add_->setGlyph(Glyph::plus);
  add_->setToolTip(sentences.addADocumentPdfWordOrText());
  add_->setMinimumSize(34, 34);
  connect(add_, &QAbstractButton::clicked, this, [onBegin = std::move(onBegin)] {
    if (onBegin) onBegin();
  });
  row->addWidget(add_);
  auto* line = new ElidingLabel(sentences.addADocumentOrWriteToTheAi(), this);
  line->setObjectName(QStringLiteral("the-way-in-line"));
  line->setFont(fontOfSize(13));
  setTextColour(*line, QColor::fromRgba(Qc::caption));
  row->addWidget(line, 1);
  if (workbench_) connect(workbench_, &Workbench::changed, this, &TheWayIn::reread);
  reread();
}

void TheWayIn::reread() { add_->setEnabled(!(workbench_ && workbench_->busy())); }

}  // namespace quillet::app
