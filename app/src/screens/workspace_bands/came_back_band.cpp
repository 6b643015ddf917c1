/*
 * Shows a strip with one sentence about the document that was read back, and a button that opens
 * its reading. The band keeps no copy of that document: reread asks the Workbench for it at
 * construction and after each change, and readItBack asks again when the button is clicked. The
 * outer widget stays as it is; the inner strip is what gets hidden when there is nothing to tell.
 */
#include "screens/workspace_bands/came_back_band.h"

#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "core/what_came_back.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/file_selector/file_selector.h"
#include "widgets/the_way_back/the_reading.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace quillet::app {

namespace {

constexpr QRgb lightBlue = 0xFFEEF4FA;

}  // namespace

CameBack::CameBack(AppLocalizations sentences, Workbench& workbench, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(&workbench) {
  setObjectName(QStringLiteral("came-back-band"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  strip_ = new BandStrip(QColor::fromRgba(lightBlue), BandStrip::Rule::bottom, this);
  outer->addWidget(strip_);
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(14, 7, 14, 8);
  row->setSpacing(9);
  row->addWidget(new GlyphMark(Glyph::returnArrow, QColor::fromRgba(Qc::link), 16, strip_), 0, Qt::AlignTop);
  sentence_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::link), strip_);
  sentence_->setObjectName(QStringLiteral("came-back-sentence"));
  sentence_->setWordWrap(true);
  row->addWidget(sentence_, 1);
  read_ = new QButton(QStringLiteral("came-back-read"), sentences_.readItBack(), strip_);
  read_->setColour(QColor::fromRgba(Qc::link));
  connect(read_, &QAbstractButton::clicked, this, &CameBack::readItBack);
  row->addWidget(read_, 0, Qt::AlignVCenter);
  connect(&workbench, &Workbench::changed, this, &CameBack::reread);
  reread();
}

void CameBack::reread() {
  const std::optional<ReturnedDocument> back = workbench_ ? workbench_->cameBack() : std::nullopt;
  const std::optional<QString> said = back ? messages::whatCameBack(sentences_, *back) : std::nullopt;
  // Nothing to say leaves an empty box.
  strip_->setVisible(said.has_value());
  // The label and the button keep their old contents here; they are out of sight with the strip.
  if (!said) return;
  sentence_->setText(*said);
  // With 0 restored the sentence stands alone, without the button.
  read_->setVisible(back->restored() > 0);
}

void CameBack::readItBack() {
  // The QPointer turns null when the Workbench is destroyed, and cameBack() is dereferenced below,
  // so both are checked at the click.
  if (!workbench_ || !workbench_->cameBack()) return;
  const std::optional<WorkspaceSnapshot>& snapshot = workbench_->snapshot();
  const std::optional<QString> name = snapshot ? std::optional(snapshot->document().name()) : std::nullopt;
  showTheReading(this, sentences_, FileSelector(), *workbench_->cameBack(), name);
}

}  // namespace quillet::app
