/*
 * Builds two strips that differ in where their words come from. The held-lines strip pulls its
 * count from the Workbench at construction and on every change, and its button asks the Workbench
 * to release the lines. The other is passive: its text is handed in at construction and replaced
 * through setText. Nothing here shows or hides either strip; reread only swaps the wording.
 */
#include "screens/workspace_bands/line_band.h"

#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

namespace {

constexpr QRgb paleOrange = 0xFFFBEFE3;

}  // namespace

LineBand::LineBand(AppLocalizations sentences, Workbench& workbench, QWidget* parent)
    : BandStrip(QColor::fromRgba(paleOrange), Rule::top, parent),
      sentences_(std::move(sentences)),
      workbench_(&workbench) {
  setObjectName(QStringLiteral("held-lines-band"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 14, 8);
  row->setSpacing(10);
  auto* lines = new QVBoxLayout();
  lines->setSpacing(2);
  count_ = plainLabel(QString(), fontOfSize(13, QFont::DemiBold), QColor::fromRgba(Qc::warning), this);
  count_->setObjectName(QStringLiteral("held-lines-count"));
  count_->setWordWrap(true);
  lines->addWidget(count_);
  QLabel* hint = plainLabel(sentences_.pressAValueToProtectEveryHeldLine(), fontOfSize(12),
                            QColor::fromRgba(Qc::secondary), this);
  hint->setWordWrap(true);
  lines->addWidget(hint);
  row->addLayout(lines, 1);
  auto* letGo = new QButton(QStringLiteral("held-lines-let-go"), sentences_.letTheLinesGo(), this);
  letGo->setGlyph(Glyph::cross);
  // The pointer is checked at the click because a QPointer turns null once the Workbench is gone.
  connect(letGo, &QAbstractButton::clicked, this, [this] {
    if (workbench_) workbench_->releaseLines();
  });
  row->addWidget(letGo, 0, Qt::AlignVCenter);
  connect(&workbench, &Workbench::changed, this, &LineBand::reread);
  // The signal reports only later changes, so the first wording is set by a direct call.
  reread();
}

void LineBand::reread() {
  if (!workbench_) return;
  const AppLocalizations& l = sentences_;
  const std::optional<LineSelection>& held = workbench_->lineSelection();
  // No selection gives the reading sentence, not a count of zero. A single line has a sentence of
  // its own that takes only the two cell counts: 1 line with 3 protected and 2 open cells passes 3
  // and 2, while 4 lines pass the 4 as well.
  if (!held) {
    count_->setText(l.readingWhatThoseLinesHold());
  } else if (held->lines() == 1) {
    count_->setText(l.oneLineProtectedOpen(held->protectedCells(), held->openCells()));
  } else {
    count_->setText(l.linesProtectedOpen(held->lines(), held->protectedCells(), held->openCells()));
  }
}

Said::Said(const QString& text, QWidget* parent) : BandStrip(QColor::fromRgba(Qc::white), Rule::top, parent) {
  setObjectName(QStringLiteral("said-band"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 8, 14, 8);
  row->setSpacing(9);
  row->addWidget(new GlyphMark(Glyph::checkCircle, QColor::fromRgba(Qc::accent), 16, this), 0, Qt::AlignTop);
  text_ = plainLabel(text, fontOfSize(13), QColor::fromRgba(Qc::ink), this);
  text_->setObjectName(QStringLiteral("said-text"));
  text_->setWordWrap(true);
  row->addWidget(text_, 1);
}

void Said::setText(const QString& text) { text_->setText(text); }

QString Said::text() const { return text_->text(); }

}  // namespace quillet::app
