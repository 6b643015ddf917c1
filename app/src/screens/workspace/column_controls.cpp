/*
 * Builds the small widgets around the two columns; the choices they show are kept by their owner,
 * not here. A click on the lock, the rail or the trailing buttons goes out as a signal, and the
 * look changes when the owner calls showStepping or showChips. The rail and the trailing controls
 * aim their chevron once when built and again when the layout direction changes. The splitter
 * moves no column itself: it emits dragStarted, dragMoved and dragEnded in that order, with
 * distances counted along the reading direction.
 */
#include "screens/workspace/column_controls.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The chevron that points to the start or the end edge of the reading.
Glyph chevronTo(const QWidget& widget, bool start) {
  // Left to right, the start is on the left (true == true); right to left it is on the right
  // (false == true), and there the end gets the left chevron (false == false).
  const bool left = (widget.layoutDirection() == Qt::LeftToRight) == start;
  return left ? Glyph::chevronLeft : Glyph::chevronRight;
}

QButton* iconButton(const QString& key, const QString& tooltip, QWidget* parent) {
  auto* button = new QButton(key, QString(), parent);
  button->setToolTip(tooltip);
  return button;
}

}  // namespace

QButton* stepLock(const AppLocalizations& sentences, bool stepping, QWidget* parent) {
  auto* lock = new QButton(QStringLiteral("workspace-step-lock"), QString(), parent);
  lock->setCompact(true);
  // The first look is set by the same function as later changes, so the two cannot drift apart.
  showStepping(*lock, sentences, stepping);
  return lock;
}

// Sets words, glyph and colour together and stores nothing else, so it has to be called again
// after each change of the state.
void showStepping(QButton& lock, const AppLocalizations& sentences, bool stepping) {
  lock.setLabel(stepping ? sentences.inStep() : sentences.apart());
  lock.setGlyph(stepping ? Glyph::link : Glyph::linkBroken);
  lock.setColour(QColor::fromRgba(stepping ? Qc::restored : Qc::caption));
}

// --- The rail --------------------------------------------------------------

SafeRail::SafeRail(const AppLocalizations& sentences, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("workspace-safe-column-rail"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 10, 0, 0);
  open_ = iconButton(QStringLiteral("workspace-safe-rail"), sentences.showWhatTheAiWillReceive(), this);
  column->addWidget(open_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  // The button is made without a chevron and changeEvent comes only on a change, so the first one
  // is set here, once open_ exists.
  pointToTheStart();
}

void SafeRail::pointToTheStart() { open_->setGlyph(chevronTo(*this, true)); }

void SafeRail::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) pointToTheStart();
}

void SafeRail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(Qc::fillWarm));
  // The hairline runs along the start edge. Right to left, a rail 30 wide draws it at x = 29, its
  // last column of pixels.
  const int x = layoutDirection() == Qt::LeftToRight ? 0 : width() - 1;
  painter.fillRect(QRect(x, 0, 1, height()), QColor::fromRgba(Qc::hairline));
}

// --- The Safe column's trailing controls ------------------------------------

SafeTrailing::SafeTrailing(const AppLocalizations& sentences, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  chips_ = new QButton(QStringLiteral("workspace-chips-drawn"), sentences.drawnAsChips(), this);
  plain_ = new QButton(QStringLiteral("workspace-chips-plain"), sentences.drawnPlain(), this);
  close_ = iconButton(QStringLiteral("workspace-safe-close"), sentences.hideThisColumn(), this);
  // As low as the step lock at the head of the Original column, so that
  // the two heads end at one height.
  for (QButton* button : {chips_, plain_, close_}) button->setCompact(true);
  row->addWidget(chips_);
  row->addWidget(plain_);
  row->addSpacing(4);
  row->addWidget(close_);
  // Each button names the state it stands for rather than flipping the present one, so pressing
  // the filled one again asks for the same state.
  connect(chips_, &QAbstractButton::clicked, this, [this] { emit chipsChosen(true); });
  connect(plain_, &QAbstractButton::clicked, this, [this] { emit chipsChosen(false); });
  pointToTheEnd();
}

void SafeTrailing::showChips(bool chips) {
  chips_->setFilled(chips);
  plain_->setFilled(!chips);
}

void SafeTrailing::pointToTheEnd() { close_->setGlyph(chevronTo(*this, false)); }

void SafeTrailing::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) pointToTheEnd();
}

// --- An empty column --------------------------------------------------------

QLabel* emptyNote(const QString& text, QWidget* parent) {
  QLabel* note = plainLabel(text, fontOfSize(13.5), QColor::fromRgba(Qc::caption), parent);
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  // A child widget does not paint its Window colour by itself; without this the white set below
  // would not show.
  note->setAutoFillBackground(true);
  QPalette white = note->palette();
  white.setColor(QPalette::Window, QColor::fromRgba(Qc::white));
  note->setPalette(white);
  return note;
}

// --- The splitter -----------------------------------------------------------

ColumnSplitter::ColumnSplitter(const AppLocalizations& sentences, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("workspace-splitter"));
  // No sentence names the splitter itself: it is read as the two columns it
  // stands between.
  setAccessibleName(sentences.originalLocalOnly() + QStringLiteral(" | ") + sentences.safeAiWillReceive());
  setCursor(Qt::SplitHCursor);
  setFocusPolicy(Qt::StrongFocus);
}

// Right to left, a drag from x = 500 to x = 480 has dx = -20 and returns 20, since the end edge is
// on the left.
qreal ColumnSplitter::towardsTheEnd(qreal globalX) const {
  const qreal dx = globalX - startX_;
  return layoutDirection() == Qt::LeftToRight ? dx : -dx;
}

void ColumnSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colour hangs on both the drag and the focus, so the handlers that change either call
  // update().
  const bool lit = dragging_ || hasFocus();
  painter.fillRect(QRect(width() / 2, 0, 1, height()), QColor::fromRgba(lit ? Qc::accent : Qc::hairline));
}

void ColumnSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  // Global, because the splitter is moved under the pointer during the drag, and a position within
  // the widget would shift along with it.
  startX_ = event->globalPosition().x();
  update();
  emit dragStarted();
}

void ColumnSplitter::mouseMoveEvent(QMouseEvent* event) {
  // The distance is the whole way from the press, not the step since the last move.
  if (dragging_) emit dragMoved(towardsTheEnd(event->globalPosition().x()));
}

void ColumnSplitter::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go of another button in the middle of a drag does not end it.
  if (!dragging_ || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragging_ = false;
  update();
  emit dragEnded();
}

// An arrow key is a whole drag of one step, towards the side it points to.
void ColumnSplitter::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) return QWidget::keyPressEvent(event);
  const bool right = event->key() == Qt::Key_Right;
  // Right to left, the right arrow points to the start: true == false, so the step is -10. The
  // receiver takes its base at dragStarted, so repeated presses add up.
  const qreal step = (right == (layoutDirection() == Qt::LeftToRight)) ? keyStep : -keyStep;
  emit dragStarted();
  emit dragMoved(step);
  emit dragEnded();
}

void ColumnSplitter::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void ColumnSplitter::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace quillet::app
