#include "widgets/document_text/original_text.h"

#include "core/text_style.h"
#include "widgets/document_text/mark_painter.h"
#include "widgets/line_gutter/all_lines_band.h"
#include "widgets/line_gutter/line_gutter.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace quillet::app {

namespace {

// How the glyphs of a mark are drawn; its fill and underline are painted.
QTextCharFormat markFormat(const TextMark& mark) {
  QTextCharFormat format;
  format.setFontWeight(600);
  format.setForeground(markStyle(mark, false).text);
  return format;
}

}  // namespace

OriginalText::OriginalText(AppLocalizations sentences, QWidget* parent)
    : DocumentTextView(sentences, parent), forget_(qtForgetTimer()) {
  setAccessibleName(sentences.originalLocalOnly());
  viewport()->setMouseTracking(true);

  anchor_ = new QWidget(viewport());
  anchor_->setFixedSize(0, 0);
  anchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
  anchor_->hide();

  gutter_ = new LineGutter(this);
  gutter_->setLines([this] { return lines(); });
  connect(gutter_, &LineGutter::holdLinesAsked, this, &OriginalText::holdLinesAsked);
  placeGutterMargin();

  band_ = new AllLinesBand(sentences, viewport());
  band_->resize(band_->sizeHint());
  connect(band_, &AllLinesBand::clicked, this, [this] { emit holdLinesAsked(0, lineCount_ - 1); });
  setTopInset(band_->height());

  viewMoved();
}

OriginalText::~OriginalText() { forget_->cancel(); }

void OriginalText::setText(const QString& text) {
  if (text == this->text()) return;
  kept_ = keptMarks(text.size(), marks_);
  lineCount_ = static_cast<int>(text.count(u'\n')) + 1;
  gutter_->setLineCount(lineCount_);
  placeGutterMargin();
  band_->setLineCount(static_cast<quint32>(lineCount_));
  band_->resize(band_->sizeHint());
  setShownText(ShownText::plain(text));
  // Only a text with form feeds has page edges to draw.
  setPageEdges(text.contains(u'\f') ? edgesOfDocument(text) : std::vector<PageStart>{});
  lines_.reset();
  viewMoved();
}

void OriginalText::setText(const QString& text, std::vector<TextMark> marks) {
  if (text == this->text()) return setMarks(std::move(marks));
  // Set apart, the new text would be laid out plain first and then restyled
  // whole for its marks: twice the work for a long document.
  marks_ = std::move(marks);
  setText(text);
}

void OriginalText::setMarks(std::vector<TextMark> marks) {
  if (marks == marks_) return;
  std::vector<KeptMark> kept = keptMarks(text().size(), marks);
  if (kept_.empty()) {
    // Nothing was drawn marked (a text just shown): the whole text is laid out
    // again once, rather than compared and restyled mark by mark, which for a
    // long document's tens of thousands of marks held up its first frame.
    marks_ = std::move(marks);
    kept_ = std::move(kept);
    restyle(0, text().size(), ColumnTextLayout::Widths::mayChange);
    return;
  }
  const std::vector<TextRange> stretches = restyledStretches(kept_, marks_, kept, marks);
  const std::vector<TextRange> reflowed = reflowedStretches(kept_, kept);
  marks_ = std::move(marks);
  kept_ = std::move(kept);
  // A word protected since changes its colour alone: its lines keep their
  // heights, and a long document is not measured again after every answer.
  const auto byPlace = [](const TextRange& a, const TextRange& b) { return std::pair(a.start, a.end) < std::pair(b.start, b.end); };
  std::vector<Restyled> restyled;
  restyled.reserve(stretches.size());
  for (const TextRange& stretch : stretches) {
    const bool reflows = std::ranges::binary_search(reflowed, stretch, byPlace);
    restyled.push_back({stretch.start, stretch.end,
                        reflows ? ColumnTextLayout::Widths::mayChange : ColumnTextLayout::Widths::stay});
  }
  restyle(restyled);
  viewport()->update();
}

void OriginalText::setFocusSpan(std::optional<TextRange> focus) {
  if (focus == focus_) return;
  focus_ = focus;
  placeAnchor();
  viewport()->update();
}

void OriginalText::setAnchorName(const QString& name) { anchor_->setObjectName(name); }

void OriginalText::setHeldLines(std::optional<HeldLines> held) {
  held_ = held;
  gutter_->setHeldLines(held);
}

void OriginalText::setForgetTimer(std::unique_ptr<ForgetTimer> timer) {
  forget_->cancel();
  forget_ = std::move(timer);
}

QList<QTextLayout::FormatRange> OriginalText::formatsOf(qsizetype start, qsizetype end) const {
  QList<QTextLayout::FormatRange> formats;
  auto mark = std::ranges::partition_point(kept_, [&](const KeptMark& k) { return k.end <= start; });
  for (; mark != kept_.end() && mark->start < end; ++mark) {
    const qsizetype from = std::max(mark->start, start);
    const qsizetype to = std::min(mark->end, end);
    if (from >= to) continue;
    formats.append(
        {static_cast<int>(from - start), static_cast<int>(to - from), markFormat(marks_[mark->index])});
  }
  return formats;
}

void OriginalText::paintBelowSelection(QPainter& painter, const LaidOutText& text, const QRectF& area) {
  MarkPainter{marks_, kept_, focus_}.paintFills(painter, text, area);
}

void OriginalText::paintOverText(QPainter& painter, const LaidOutText& text, const QRectF& area) {
  MarkPainter{marks_, kept_, focus_}.paintUnderlines(painter, text, area);
}

// --- What rides on the text ------------------------------------------------

// The gutter's room at the start edge: the scroll area's margins are not
// mirrored with the direction, so the side is chosen here.
void OriginalText::placeGutterMargin() {
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  const int gutter = gutter_->width();
  setViewportMargins(rightToLeft ? 0 : gutter, 0, rightToLeft ? gutter : 0, 0);
}

void OriginalText::changeEvent(QEvent* event) {
  DocumentTextView::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) {
    placeGutterMargin();
    viewMoved();
  }
}

std::shared_ptr<const GutterLayout> OriginalText::lines() const {
  const ColumnTextLayout* layout = columnLayout();
  if (!lines_ || linesLayout_ != layout || linesGeneration_ != layout->generation()) {
    lines_ = std::make_shared<const GutterLayout>(GutterLayout{layout->lineTops(), layout->height()});
    linesLayout_ = layout;
    linesGeneration_ = layout->generation();
  }
  return lines_;
}

void OriginalText::viewMoved() {
  const QRect text = viewport()->geometry();
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  gutter_->setGeometry(
      rightToLeft
          ? QRect(text.right() + 1, text.top(), gutter_->width(), text.height())
          : QRect(text.left() - gutter_->width(), text.top(), gutter_->width(), text.height()));
  gutter_->setShownFrom(viewTop());
  gutter_->update();
  const int bandX =
      rightToLeft ? qRound(text.width() - textOrigin().x()) - band_->width() : qRound(textOrigin().x());
  band_->move(bandX, qRound(textOrigin().y()) - topInset());
  placeAnchor();
}

void OriginalText::placeAnchor() {
  if (!focus_ || text().isEmpty()) {
    anchor_->hide();
    return;
  }
  const qreal middle =
      columnLayout()->rowMiddleOf(std::clamp<qsizetype>(focus_->start, 0, text().size() - 1));
  const qreal top = middle - QFontMetricsF(documentTextStyle().font).height() / 2;
  const int x = layoutDirection() == Qt::RightToLeft ? viewport()->width() : 0;
  anchor_->move(x, qRound(top + textOrigin().y()));
  anchor_->show();
}

// --- Taps -----------------------------------------------------------------

void OriginalText::mousePressEvent(QMouseEvent* event) {
  // Where the press went down in the text (Qt rounds global positions to
  // whole pixels, too coarse to tell 6 from 6.01).
  if (event->button() == Qt::LeftButton) downAt_ = event->position() + QPointF(0, viewTop());
  DocumentTextView::mousePressEvent(event);
}

void OriginalText::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) return DocumentTextView::mouseMoveEvent(event);
  // A mark shows the pointing hand: a tap on it does something.
  const std::optional<qsizetype> at = offsetAt(event->position(), QTextLine::CursorOnCharacter);
  const auto mark =
      at ? std::ranges::partition_point(kept_, [&](const KeptMark& k) { return k.end <= *at; }) : kept_.end();
  const bool onAMark = mark != kept_.end() && mark->start <= *at;
  viewport()->setCursor(onAMark ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void OriginalText::mouseReleaseEvent(QMouseEvent* event) {
  DocumentTextView::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) pressEnded(event->position(), event->globalPosition());
}

// Enter on a mark does what a tap on it does, so that the marks answer to
// the keyboard too: the caret stands in the mark or just after it.
void OriginalText::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    return DocumentTextView::keyPressEvent(event);
  }
  const qsizetype at = cursorPosition();
  const auto mark = std::ranges::find_if(kept_, [at](const KeptMark& k) { return k.start <= at && at <= k.end; });
  if (mark == kept_.end()) return DocumentTextView::keyPressEvent(event);
  const int index = static_cast<int>(mark->index);
  if (marks_[mark->index].look == TextMark::Look::suggested) {
    const QRectF caret = caretRect(at);
    emit waitingMarkTapped(index, viewport()->mapToGlobal(caret.bottomLeft()));
  } else {
    emit protectedMarkTapped(index);
  }
}

// The press ended: a drag only selected; a tap acts by the tap rule, and a
// tap on a word selects it once the press's own caret is drawn.
void OriginalText::pressEnded(QPointF at, QPointF globalAt) {
  const std::optional<QPointF> down = std::exchange(downAt_, std::nullopt);
  const std::optional<TextRange> remembered = std::exchange(remembered_, std::nullopt);
  forget_->cancel();
  if (!down || !isATap(*down, at + QPointF(0, viewTop()))) return;
  const std::optional<qsizetype> offset = offsetAt(at, QTextLine::CursorOnCharacter);
  if (!offset) return;
  const TapOutcome outcome = tapOutcome(text(), marks_, held_, *offset, remembered);
  switch (outcome.kind) {
    case TapOutcome::Kind::nothing:
      return;
    case TapOutcome::Kind::heldPress:
      emit heldLinePressed(*offset);
      return;
    case TapOutcome::Kind::waitingMark:
      emit waitingMarkTapped(static_cast<int>(outcome.mark), globalAt);
      return;
    case TapOutcome::Kind::protectedMark:
      emit protectedMarkTapped(static_cast<int>(outcome.mark));
      return;
    case TapOutcome::Kind::select:
      break;
  }
  if (outcome.remember) {
    remembered_ = outcome.range;
    forget_->start(secondTapWithin, [this] { remembered_.reset(); });
  }
  const TextRange target = outcome.range;
  QTimer::singleShot(0, this, [this, target] {
    if (isVisible()) setSelection(target.start, target.end);
  });
}

}  // namespace quillet::app
