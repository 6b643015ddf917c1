#include "screens/review/review_panel.h"

#include "core/going_to_a_word.h"
#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/review/reading_start.h"
#include "screens/review/review_row.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/confirm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

QWidget* rule(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette colours = line->palette();
  colours.setColor(QPalette::Window, QColor::fromRgba(Qc::hairline));
  line->setPalette(colours);
  return line;
}

QString wordOf(const QString& text, const Span& span) {
  const auto start = static_cast<qsizetype>(std::min<quint32>(span.start(), static_cast<quint32>(text.size())));
  const auto end = static_cast<qsizetype>(std::min<quint32>(span.end(), static_cast<quint32>(text.size())));
  return text.mid(start, std::max<qsizetype>(0, end - start));
}

}  // namespace

// The scrolling list, which takes the keys that walk and answer.
class ReviewPanel::List : public QScrollArea {
 public:
  explicit List(ReviewPanel& panel) : QScrollArea(&panel), panel_(panel) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plain) return QScrollArea::keyPressEvent(event);
    switch (event->key()) {
      case Qt::Key_Up: return panel_.step(-1);
      case Qt::Key_Down: return panel_.step(1);
      case Qt::Key_Return:
      case Qt::Key_Enter: return panel_.answerTheFocused(FindingAnswer::protect);
      case Qt::Key_Delete: return panel_.answerTheFocused(FindingAnswer::notSensitive);
      default: return QScrollArea::keyPressEvent(event);
    }
  }

 private:
  ReviewPanel& panel_;
};

ReviewPanel::ReviewPanel(AppLocalizations sentences, Workbench& workbench, int width, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(workbench) {
  setObjectName(QStringLiteral("review-panel"));
  setPanelWidth(width);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);

  auto* head = new QWidget(this);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(16, 14, 10, 12);
  auto* headText = new QVBoxLayout;
  headText->setSpacing(4);
  headText->addWidget(new Eyebrow(sentences_.reviewAct(), std::nullopt, head));
  status_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), head);
  status_->setWordWrap(true);
  headText->addWidget(status_);
  headRow->addLayout(headText, 1);
  auto* close = new QButton(QStringLiteral("review-close"), QString(), head);
  close->setGlyph(Glyph::cross);
  close->setColour(QColor::fromRgba(Qc::body));
  close->setToolTip(sentences_.close());
  headRow->addWidget(close, 0, Qt::AlignTop);
  column->addWidget(head);
  column->addWidget(rule(this));

  list_ = new List(*this);
  list_->setObjectName(QStringLiteral("review-list"));
  list_->setAccessibleName(sentences_.reviewAct());
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFocusPolicy(Qt::StrongFocus);
  rowHolder_ = new QWidget(list_);
  rowHolder_->setAutoFillBackground(false);
  auto* holderColumn = new QVBoxLayout(rowHolder_);
  holderColumn->setContentsMargins(12, 12, 12, 12);
  holderColumn->setSpacing(8);
  empty_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), rowHolder_);
  empty_->setWordWrap(true);
  holderColumn->addWidget(empty_);
  rowColumn_ = new QVBoxLayout;
  rowColumn_->setSpacing(8);
  holderColumn->addLayout(rowColumn_);
  holderColumn->addStretch(1);
  list_->setWidget(rowHolder_);
  list_->viewport()->setAutoFillBackground(false);
  column->addWidget(list_, 1);

  allRule_ = rule(this);
  column->addWidget(allRule_);
  allOfThem_ = new QWidget(this);
  auto* allRow = new QHBoxLayout(allOfThem_);
  allRow->setContentsMargins(12, 10, 12, 12);
  allRow->setSpacing(8);
  protectAll_ = new QButton(QStringLiteral("review-all-protect"), sentences_.protectAll(), allOfThem_);
  protectAll_->setFilled(true);
  protectAll_->setGlyph(Glyph::shield);
  skipAll_ = new QButton(QStringLiteral("review-all-leave"), sentences_.skipAll(), allOfThem_);
  skipAll_->setColour(QColor::fromRgba(Qc::body));
  allRow->addWidget(protectAll_, 1);
  allRow->addWidget(skipAll_, 1);
  column->addWidget(allOfThem_);

  connect(close, &QAbstractButton::clicked, this, [this] { workbench_.closeReview(); });
  connect(protectAll_, &QAbstractButton::clicked, this, [this] { protectAll().detach(); });
  connect(skipAll_, &QAbstractButton::clicked, this, [this] { skipAll().detach(); });
  connect(&workbench_, &Workbench::changed, this, &ReviewPanel::reread);
  keepLabelsAtTheReadingStart(*head);
  keepLabelsAtTheReadingStart(*empty_->parentWidget());
  reread();
}

void ReviewPanel::setPanelWidth(int width) { setFixedWidth(width); }

void ReviewPanel::reread() {
  const std::optional<WorkspaceSnapshot>& snapshot = workbench_.snapshot();
  waiting_ = snapshot ? going_to_a_word::theWaitingWordsInReadingOrder(snapshot->findings()) : QList<Finding>();
  const bool running = workbench_.answeringEach();
  // While answers run the snapshot is read only now and then; their own
  // replies say how many still wait.
  const quint32 count = running && workbench_.waitingDuringTheRun() ? *workbench_.waitingDuringTheRun()
                                                                    : static_cast<quint32>(waiting_.size());
  if (count > 0) {
    status_->setText(sentences_.thingsWaitingForYourWord(count));
    status_->setFont(fontOfSize(13, QFont::DemiBold));
    setTextColour(*status_, QColor::fromRgba(Qc::warning));
  } else {
    status_->setText(sentences_.nothingIsWaitingForYou());
    status_->setFont(fontOfSize(13));
    setTextColour(*status_, QColor::fromRgba(Qc::caption));
  }

  showRows(waiting_);
  const bool nothingFound = !snapshot || snapshot->findings().isEmpty();
  empty_->setText(nothingFound ? sentences_.theScanFoundNothingHere() : sentences_.nothingIsWaitingWhatIsProtected());
  empty_->setVisible(waiting_.isEmpty());

  const bool several = waiting_.size() >= 2;
  allRule_->setVisible(several);
  allOfThem_->setVisible(several);
  const std::optional<quint64> badge = count > 0 ? std::optional<quint64>(count) : std::nullopt;
  const bool free = !workbench_.busy() && !running;
  for (QButton* button : {protectAll_, skipAll_}) {
    button->setBadge(badge);
    button->setEnabled(free);
  }
  for (ReviewRow* row : shownRows_) row->setAnswersEnabled(!running);
}

void ReviewPanel::showRows(const QList<Finding>& waiting) {
  const QString text = workbench_.snapshot() ? workbench_.snapshot()->document().text() : QString();
  const std::optional<quint32> focused = workbench_.focused();
  QList<ReviewRow*> next;
  next.reserve(waiting.size());
  QHash<quint32, ReviewRow*> nextById;
  QSet<ReviewRow*> added;
  ReviewRow* focusedRow = nullptr;
  for (const Finding& finding : waiting) {
    ReviewRow* row = rowsById_.take(finding.id());
    if (!row) {
      row = new ReviewRow(sentences_, workbench_, rowHolder_);
      added.insert(row);
    }
    const bool isFocused = focused == finding.id();
    if (isFocused && !row->isFocused()) focusedRow = row;
    row->setFinding(finding, wordOf(text, finding.span()), isFocused);
    next << row;
    nextById.insert(finding.id(), row);
  }
  // What no longer waits goes; a click may still be on its way out of it.
  for (ReviewRow* gone : std::as_const(rowsById_)) {
    rowColumn_->removeWidget(gone);
    gone->hide();
    gone->deleteLater();
  }
  rowsById_ = std::move(nextById);

  QList<ReviewRow*> kept;
  for (ReviewRow* row : std::as_const(shownRows_)) {
    if (rowsById_.contains(row->finding()->id()) && rowsById_.value(row->finding()->id()) == row) kept << row;
  }
  QList<ReviewRow*> nextKept;
  for (ReviewRow* row : std::as_const(next)) {
    if (!added.contains(row)) nextKept << row;
  }
  if (kept != nextKept) {
    for (ReviewRow* row : std::as_const(next)) rowColumn_->removeWidget(row);
    for (ReviewRow* row : std::as_const(next)) rowColumn_->addWidget(row);
  } else if (!added.isEmpty()) {
    for (qsizetype i = 0; i < next.size(); ++i) {
      if (added.contains(next[i])) rowColumn_->insertWidget(static_cast<int>(i), next[i]);
    }
  }
  shownRows_ = std::move(next);
  if (focusedRow) list_->ensureWidgetVisible(focusedRow, 0, 12);
}

void ReviewPanel::step(int by) {
  if (waiting_.isEmpty()) return;
  const std::optional<quint32> focused = workbench_.focused();
  const auto at = std::ranges::find_if(waiting_, [&](const Finding& f) { return focused == f.id(); });
  qsizetype index = 0;
  if (at == waiting_.end()) {
    index = by > 0 ? 0 : waiting_.size() - 1;
  } else {
    index = std::clamp<qsizetype>((at - waiting_.begin()) + by, 0, waiting_.size() - 1);
  }
  workbench_.focusOn(waiting_[index].id());
}

void ReviewPanel::answerTheFocused(FindingAnswer answer) {
  const std::optional<quint32> focused = workbench_.focused();
  if (!focused || workbench_.answeringEach()) return;
  if (std::ranges::none_of(waiting_, [&](const Finding& f) { return f.id() == *focused; })) return;
  workbench_.answer(*focused, answer).detach();
}

QList<quint32> ReviewPanel::listedIds() const {
  QList<quint32> ids;
  ids.reserve(waiting_.size());
  for (const Finding& finding : waiting_) ids << finding.id();
  return ids;
}

Task<> ReviewPanel::protectAll() {
  const QList<quint32> ids = listedIds();
  if (ids.isEmpty() || workbench_.busy() || workbench_.answeringEach()) co_return;
  co_await workbench_.answerEach(ids, FindingAnswer::protect);
}

Task<> ReviewPanel::skipAll() {
  const QList<quint32> ids = listedIds();
  if (ids.isEmpty() || workbench_.busy() || workbench_.answeringEach()) co_return;
  const auto words = static_cast<quint64>(ids.size());
  Confirmation asked;
  asked.key = QStringLiteral("review-leave-all-sheet");
  asked.title = sentences_.leaveWordsInTheClearQuestion(words);
  asked.text = sentences_.leaveAllInTheClearExplained(words);
  asked.yesKey = QStringLiteral("review-leave-all-yes");
  asked.yesLabel = sentences_.yesLeaveAllInTheClear(words);
  asked.yesColour = QColor::fromRgba(Qc::warning);
  const std::optional<bool> sure = co_await confirm(this, sentences_, asked);
  if (!sure.value_or(false)) co_return;
  co_await workbench_.answerEach(ids, FindingAnswer::notSensitive);
}

void ReviewPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(Qc::white));
  const int edgeX = layoutDirection() == Qt::RightToLeft ? width() - 1 : 0;
  painter.fillRect(QRect(edgeX, 0, 1, height()), QColor::fromRgba(Qc::hairline));
}

void ReviewPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutDirectionChange) {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    layout()->setContentsMargins(rtl ? 0 : 1, 0, rtl ? 1 : 0, 0);
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace quillet::app
