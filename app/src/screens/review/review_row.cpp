/*
 * Shows one finding as a card with its word and kind, its reason, its tags and the two answers.
 * setFinding fills the row and rebuilds nothing when the finding is the same; clicks go to the
 * Workbench, and the row waits to be told the outcome. The class also measures: heightFor works
 * out the height of a finding without showing it, from the row's own margins, fonts and layouts.
 * What the constructor and setFinding lay out and what heightFor adds up must therefore stay in
 * step.
 */
#include "screens/review/review_row.h"

#include "core/kind_labels.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/review/reading_start.h"
#include "screens/review/review_list_model.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

constexpr QRgb kGrey = Qc::caption;
constexpr QRgb kButtonGrey = Qc::body;
constexpr qreal kRadius = 8;

QColor withAlpha(QColor colour, qreal alpha) {
  colour.setAlphaF(alpha);
  return colour;
}

// Shared by measuring and painting; a different font in one of them would make tags too wide or
// too narrow for their text.
QFont tagFont() { return fontOfSize(10.5, QFont::DemiBold); }

}  // namespace

ReviewTag::ReviewTag(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), text_(text), colour_(colour) {
  setFont(tagFont());
  setAccessibleName(text);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Static so that heightFor can measure tags it never creates. The text gets 6 pixels on either
// side and 2 above and below; the height depends on the font alone.
QSize ReviewTag::sizeFor(const QString& text) {
  const QFontMetrics metrics(tagFont());
  return {metrics.horizontalAdvance(text) + 12, metrics.height() + 4};
}

QSize ReviewTag::sizeHint() const { return sizeFor(text_); }

void ReviewTag::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(colour_, 0.1));
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
  painter.setPen(colour_);
  painter.setFont(font());
  paintText(painter, rect(), Qt::AlignCenter, text_);
}

// The state is checked before the source: a suggested finding from the vault gets the warning
// colour, not the vault's.
QColor findingColour(const Finding& finding) {
  if (finding.state() == MarkState::suggested) return QColor::fromRgba(Qc::warning);
  if (finding.source() == Source::vault) return QColor::fromRgba(Qc::link);
  return QColor::fromRgba(Qc::accent);
}

// Builds the parts that stay; the kind and the tags depend on the finding and are made in
// setFinding.
ReviewRow::ReviewRow(AppLocalizations sentences, Workbench& workbench, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(workbench) {
  setObjectName(QStringLiteral("review-row"));
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(5);
  column_ = column;

  firstLine_ = new QHBoxLayout;
  firstLine_->setSpacing(8);
  wordLabel_ = new ElidingLabel(QString(), this);
  wordLabel_->setProperty(kMeantToElide, true);
  wordLabel_->setFont(fontOfSize(13.5, QFont::DemiBold));
  wordLabel_->setTextFormat(Qt::PlainText);
  firstLine_->addWidget(wordLabel_, 1);
  column->addLayout(firstLine_);

  reason_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(kGrey), this);
  reason_->setWordWrap(true);
  asTheCoreWroteIt(*reason_);
  column->addWidget(reason_);

  tagHolder_ = new QWidget(this);
  tagRow_ = new FlowLayout(tagHolder_, 6, 4);
  tagRow_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(tagHolder_);

  auto* answers = new QHBoxLayout;
  answers_ = answers;
  answers->setSpacing(8);
  protect_ = new QButton(QStringLiteral("review-protect"), sentences_.protectAct(), this);
  protect_->setFilled(true);
  protect_->setColour(QColor::fromRgba(Qc::accent));
  leave_ = new QButton(QStringLiteral("review-leave"), sentences_.leaveIt(), this);
  leave_->setColour(QColor::fromRgba(kButtonGrey));
  for (QButton* button : {protect_, leave_}) {
    button->setFont(fontOfSize(12, QFont::DemiBold));
    answers->addWidget(button);
  }
  answers->addStretch(1);
  column->addLayout(answers);

  connect(protect_, &QAbstractButton::clicked, this, [this] { answer(FindingAnswer::protect); });
  connect(leave_, &QAbstractButton::clicked, this, [this] { answer(FindingAnswer::notSensitive); });
  keepLabelsAtTheReadingStart(*this);
}

ReviewRow::~ReviewRow() = default;

// The focus is settled first, because it can change while the finding stays the same and the early
// return would then skip it.
void ReviewRow::setFinding(const Finding& finding, const QString& word, bool focused) {
  if (focused != focused_) {
    focused_ = focused;
    update();
  }
  if (finding_ && sameFinding(*finding_, finding) && word_ == word) return;
  finding_ = finding;
  word_ = word;
  setAccessibleName(word);

  setTextColour(*wordLabel_, findingColour(finding));
  wordLabel_->setText(word);
  // Deleting the old tag also takes it out of the layout, so the new one again stands after the
  // word.
  delete kind_;
  kind_ = new ReviewTag(kindName(finding.kind()), QColor::fromRgba(kGrey), this);
  asTheCoreWroteIt(*kind_);
  firstLine_->addWidget(kind_);
  reason_->setText(finding.reason());
  // A hidden label takes neither height nor spacing in the column, and heightFor counts on that.
  reason_->setVisible(!finding.reason().isEmpty());

  // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
  while (QLayoutItem* item = tagRow_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const auto& [text, colour] : tagsOf(finding)) tagRow_->addWidget(new ReviewTag(text, colour, tagHolder_));
}

// setFinding and heightFor both take their tags from here, so a row is measured with the tags it
// will show. A new kind of tag needs its place in tagShape too, or rows of different heights would
// share one cached height.
QList<std::pair<QString, QColor>> ReviewRow::tagsOf(const Finding& finding) const {
  const QColor blue = QColor::fromRgba(Qc::link);
  const QColor copper = QColor::fromRgba(Qc::accent);
  const QColor grey = QColor::fromRgba(kGrey);
  QList<std::pair<QString, QColor>> tags;
  tags.emplace_back(sentences_.foundBySource(messages::sourceName(sentences_, finding.source())),
                    finding.source() == Source::vault ? blue : copper);
  if (finding.decidedByYou()) tags.emplace_back(sentences_.youDecided(), copper);
  if (finding.place()) {
    tags.emplace_back(sentences_.pageAndParagraph(finding.place()->page(), finding.place()->paragraph()), grey);
  }
  if (finding.placeCount() > 1) tags.emplace_back(sentences_.inPlacesCount(finding.placeCount()), copper);
  const auto claims = static_cast<quint32>(finding.claimedBy().size());
  if (claims > 1) tags.emplace_back(sentences_.identitiesClaimIt(claims), blue);
  return tags;
}

namespace {

// digits(204) is 1 + digits(20), which is 1 + digits(2), so 3; zero counts as one digit.
int digits(quint32 n) { return n < 10 ? 1 : 1 + digits(n / 10); }

// What the tags' widths depend on: which tags a row has and how many digits
// their numbers take.
quint64 tagShape(const Finding& finding) {
  // Below the source come one bit and four fields of four bits. A quint32 has at most ten digits,
  // so each fits, and 0 is free to mean no such tag. Decided by the user, page 12, paragraph 3,
  // one place and one claim give 0x12300 in the low 17 bits.
  quint64 key = static_cast<quint64>(finding.source());
  key = key << 1 | (finding.decidedByYou() ? 1 : 0);
  key = key << 4 | (finding.place() ? static_cast<quint64>(digits(finding.place()->page())) : 0);
  key = key << 4 | (finding.place() ? static_cast<quint64>(digits(finding.place()->paragraph())) : 0);
  key = key << 4 | (finding.placeCount() > 1 ? static_cast<quint64>(digits(finding.placeCount())) : 0);
  const auto claims = static_cast<quint32>(finding.claimedBy().size());
  return key << 4 | (claims > 1 ? static_cast<quint64>(digits(claims)) : 0);
}

}  // namespace

// The list calls this on a row that is never filled, so it may use only its arguments and what the
// constructor made.
int ReviewRow::heightFor(const Finding& finding, int width) const {
  // The column's own arithmetic: its margins, then its lines with the
  // spacing between them; only the reason and the tags wrap. A long list
  // asks for thousands of rows with a few reasons and a few sorts of tags:
  // each is worked out once for the width.
  const QMargins margins = column_->contentsMargins();
  // At least 1, however narrow the row; with side margins of 12, a width of 300 leaves 276.
  const int inner = std::max(1, width - margins.left() - margins.right());
  const int spacing = column_->spacing();
  // The cached heights hold for one inner width only, so another width empties them.
  if (inner != heightsAt_) {
    heightsAt_ = inner;
    reasonHeights_.clear();
    tagHeights_.clear();
    const int tagHeight = ReviewTag::sizeFor(QString()).height();
    // The answers are the same in every row; a narrow row wraps their words.
    const int answers = answers_->hasHeightForWidth() ? answers_->heightForWidth(inner) : answers_->sizeHint().height();
    // The first line is as high as the taller of the word and the kind tag. Only the spacing above
    // the answers is counted here; the reason and the tags each bring their own.
    fixedHeight_ = margins.top() + margins.bottom() + std::max(QFontMetrics(wordLabel_->font()).lineSpacing(), tagHeight) +
                   spacing + answers;
  }
  int height = fixedHeight_;
  if (!finding.reason().isEmpty()) {
    auto reason = reasonHeights_.constFind(finding.reason());
    if (reason == reasonHeights_.cend()) {
      const QFontMetrics metrics(reason_->font());
      reason = reasonHeights_.insert(
          finding.reason(), metrics.boundingRect(0, 0, inner, 100000, Qt::TextWordWrap, finding.reason()).height());
    }
    height += spacing + *reason;
  }
  const quint64 shape = tagShape(finding);
  auto tags = tagHeights_.constFind(shape);
  if (tags == tagHeights_.cend()) {
    // The tags flow as the flow layout lays them: a tag goes to the next
    // line when it would pass the end.
    const int tagHeight = ReviewTag::sizeFor(QString()).height();
    // With an inner width of 200, a gap of 6 and tags 100, 80 and 60 wide, 100 + 6 + 80 = 186 fits
    // but 186 + 6 + 60 = 252 does not, so there are two lines. The first tag opens a line even
    // when it is wider than the row.
    int lines = 0;
    int used = 0;
    for (const auto& tag : tagsOf(finding)) {
      const int tagWidth = ReviewTag::sizeFor(tag.first).width();
      if (lines == 0 || used + tagRow_->gap() + tagWidth > inner) {
        ++lines;
        used = tagWidth;
      } else {
        used += tagRow_->gap() + tagWidth;
      }
    }
    tags = tagHeights_.insert(shape, lines > 0 ? spacing + lines * tagHeight + (lines - 1) * tagRow_->lineGap() : 0);
  }
  return height + *tags;
}

void ReviewRow::setAnswersEnabled(bool enabled) {
  protect_->setEnabled(enabled);
  leave_->setEnabled(enabled);
}

QList<QWidget*> ReviewRow::answers() const { return {protect_, leave_}; }

QStringList ReviewRow::tags() const {
  QStringList texts;
  for (int i = 0; i < tagRow_->count(); ++i) {
    if (const auto* tag = qobject_cast<const ReviewTag*>(tagRow_->itemAt(i)->widget())) texts << tag->text();
  }
  return texts;
}

void ReviewRow::paintEvent(QPaintEvent*) {
  if (!finding_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QColor colour = findingColour(*finding_);
  const QColor fill = focused_ ? withAlpha(colour, 0.07) : QColor::fromRgba(Qc::white);
  const QColor edge = focused_ ? withAlpha(colour, 0.45) : QColor::fromRgba(Qc::hairline);
  // Inset by half a pixel, a one-pixel edge lies inside the row and is not cut in half.
  Qc::panel(fill, kRadius, edge).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Only a left release inside the row counts, so a press dragged off it changes nothing. Clicking
// the focused row takes the focus away again.
void ReviewRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !finding_ || !rect().contains(event->position().toPoint())) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  workbench_.focusOn(focused_ ? std::nullopt : std::optional<quint32>(finding_->id()));
}

// The row neither disables nor removes itself; the panel does both when the Workbench reports
// back.
void ReviewRow::answer(FindingAnswer answer) {
  if (!finding_) return;
  workbench_.answer(finding_->id(), answer).detach();
}

}  // namespace quillet::app
