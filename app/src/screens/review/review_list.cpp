#include "screens/review/review_list.h"

#include "screens/review/review_list_model.h"
#include "screens/review/review_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quillet::app {

ReviewList::ReviewList(AppLocalizations sentences, Workbench& workbench, ReviewListModel& model, QWidget* parent)
    : QAbstractScrollArea(parent), sentences_(std::move(sentences)), workbench_(workbench), model_(model) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(24);
  measuring_ = std::make_unique<ReviewRow>(sentences_, workbench_);

  connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    const int count = last - first + 1;
    heights_.insert(heights_.begin() + first, static_cast<std::size_t>(count), -1);
    if (anchorRow_ >= first && !(anchorRow_ == 0 && anchorPast_ < 0)) anchorRow_ += count;
    layOutLater();
  });
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
    const int count = last - first + 1;
    heights_.erase(heights_.begin() + first, heights_.begin() + last + 1);
    if (anchorRow_ > last) {
      anchorRow_ -= count;
    } else if (anchorRow_ >= first) {
      // What came after the rows that left takes their place.
      anchorRow_ = first;
      anchorPast_ = std::min(anchorPast_, 0);
    }
    layOutLater();
  });
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    forgetHeights(from.row(), to.row() - from.row() + 1);
    layOutLater();
  });
  const auto startOver = [this] {
    heights_.assign(static_cast<std::size_t>(model_.rowCount()), -1);
    anchorRow_ = 0;
    anchorPast_ = -margin;
    layOutLater();
  };
  // Rows start over when many leave at once: the top stays on the row it
  // was on, or on the first after it that stayed.
  connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    fromTheTop_.clear();
    for (int row = anchorRow_; row < model_.rowCount(); ++row) fromTheTop_.push_back(model_.row(row).finding.id());
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, [this, startOver] {
    const int past = anchorPast_;
    const std::vector<quint32> from = std::exchange(fromTheTop_, {});
    startOver();
    // None stayed: the list shows its end.
    if (!from.empty()) anchorRow_ = model_.rowCount();
    for (std::size_t i = 0; i < from.size(); ++i) {
      const std::optional<int> row = model_.rowOf(from[i]);
      if (!row) continue;
      anchorRow_ = *row;
      anchorPast_ = i == 0 ? past : std::min(past, 0);
      break;
    }
  });
  connect(&model_, &QAbstractItemModel::layoutChanged, this, startOver);
  startOver();
}

ReviewList::~ReviewList() = default;

void ReviewList::setFocusedFinding(std::optional<quint32> finding) {
  const bool moved = finding != focused_;
  focused_ = finding;
  layOut();
  if (!moved || !finding) return;
  if (const std::optional<int> row = model_.rowOf(*finding)) scrollToShow(*row);
}

void ReviewList::setAnswersEnabled(bool enabled) {
  answersEnabled_ = enabled;
  for (ReviewRow* row : std::as_const(inSight_)) row->setAnswersEnabled(enabled);
}

QRect ReviewList::rowRect(int row) {
  measure();
  if (row < 0 || row >= static_cast<int>(heights_.size())) return {};
  const std::size_t at = static_cast<std::size_t>(row);
  return {margin, tops_[at], rowWidth(), heights_[at]};
}

void ReviewList::forgetHeights(int first, int count) {
  for (int i = first; i < first + count && i < static_cast<int>(heights_.size()); ++i) {
    heights_[static_cast<std::size_t>(i)] = -1;
  }
}

int ReviewList::rowWidth() const { return std::max(1, viewport()->width() - 2 * margin); }

void ReviewList::measure() {
  const int width = rowWidth();
  if (width != measuredWidth_) {
    measuredWidth_ = width;
    std::ranges::fill(heights_, -1);
  }
  tops_.resize(heights_.size() + 1);
  int top = margin;
  for (std::size_t i = 0; i < heights_.size(); ++i) {
    if (heights_[i] < 0) heights_[i] = measuring_->heightFor(model_.row(static_cast<int>(i)).finding, width);
    tops_[i] = top;
    top += heights_[i] + gap;
  }
  tops_[heights_.size()] = top;
}

void ReviewList::layOutLater() {
  if (laterAsked_) return;
  laterAsked_ = true;
  QTimer::singleShot(0, this, [this] {
    if (laterAsked_) layOut();
  });
}

void ReviewList::layOut() {
  if (placing_) return;
  placing_ = true;
  laterAsked_ = false;
  // A row in sight measured for real may differ from its worked-out height;
  // the second pass places the rows over the heights it found.
  for (int pass = 0; pass < 3; ++pass) {
    measure();
    const int rows = static_cast<int>(heights_.size());
    const int content = rows > 0 ? tops_[static_cast<std::size_t>(rows)] - gap + margin : 0;
    const int most = std::max(0, content - viewport()->height());
    const int anchorTop = anchorRow_ < rows ? tops_[static_cast<std::size_t>(anchorRow_)] : content;
    const int top = std::clamp(anchorTop + anchorPast_, 0, most);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, most);
    bar->setPageStep(viewport()->height());
    bar->setValue(top);
    const std::vector<int> before = heights_;
    placeInSight(top);
    if (heights_ == before) break;
  }
  keepTheAnchor();
  placing_ = false;
}

void ReviewList::placeInSight(int top) {
  const int rows = static_cast<int>(heights_.size());
  const int bottom = top + viewport()->height();
  int first = static_cast<int>(std::upper_bound(tops_.begin(), tops_.begin() + rows, top) - tops_.begin()) - 1;
  first = std::max(first, 0);
  if (first < rows && tops_[static_cast<std::size_t>(first)] + heights_[static_cast<std::size_t>(first)] <= top) ++first;
  int end = first;
  while (end < rows && tops_[static_cast<std::size_t>(end)] < bottom) ++end;

  // A row that stays in sight keeps its widget, so that a button in it
  // keeps the keyboard's focus.
  QHash<quint32, ReviewRow*> was = std::exchange(byFinding_, {});
  QList<ReviewRow*> next(end - first, nullptr);
  for (int i = first; i < end; ++i) next[i - first] = was.take(model_.row(i).finding.id());
  for (ReviewRow* gone : std::as_const(was)) {
    if (gone->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    spare_ << gone;
  }
  const int width = rowWidth();
  for (int i = first; i < end; ++i) {
    ReviewRow*& row = next[i - first];
    if (!row && !spare_.isEmpty()) row = spare_.takeLast();
    if (!row) {
      row = new ReviewRow(sentences_, workbench_, viewport());
      for (QWidget* answer : row->answers()) answer->installEventFilter(this);
    }
    const ReviewListModel::Row& shown = model_.row(i);
    row->setFinding(shown.finding, shown.word, focused_ == shown.finding.id());
    row->setAnswersEnabled(answersEnabled_);
    row->show();
    const std::size_t at = static_cast<std::size_t>(i);
    heights_[at] = row->heightForWidth(width);
    row->setGeometry(margin, tops_[at] - top, width, heights_[at]);
    byFinding_.insert(shown.finding.id(), row);
  }
  for (ReviewRow* spare : std::as_const(spare_)) spare->hide();
  // Tab goes from the list through the rows in sight, top to bottom.
  QWidget* before = this;
  for (ReviewRow* row : std::as_const(next)) {
    for (QWidget* answer : row->answers()) {
      setTabOrder(before, answer);
      before = answer;
    }
  }
  inSight_ = std::move(next);
}

void ReviewList::scrollToShow(int row) {
  const QRect at = rowRect(row);
  if (at.isNull()) return;
  const int top = verticalScrollBar()->value();
  const int height = viewport()->height();
  int next = top;
  if (at.top() - margin < top) {
    next = at.top() - margin;
  } else if (at.bottom() + 1 + margin > top + height) {
    next = std::min(at.top() - margin, at.bottom() + 1 + margin - height);
  }
  if (next == top) return;
  anchorRow_ = row;
  anchorPast_ = next - at.top();
  layOut();
}

void ReviewList::keepTheAnchor() {
  const int rows = static_cast<int>(heights_.size());
  const int top = verticalScrollBar()->value();
  if (rows == 0) {
    anchorRow_ = 0;
    anchorPast_ = -margin;
    return;
  }
  int row = static_cast<int>(std::upper_bound(tops_.begin(), tops_.begin() + rows, top) - tops_.begin()) - 1;
  row = std::max(row, 0);
  anchorRow_ = row;
  anchorPast_ = top - tops_[static_cast<std::size_t>(row)];
}

void ReviewList::scrollContentsBy(int, int) {
  if (placing_) return;
  keepTheAnchor();
  layOut();
}

void ReviewList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A scroll bar that comes or goes while rows are placed changes the width.
  if (placing_) return layOutLater();
  layOut();
}

bool ReviewList::eventFilter(QObject* watched, QEvent* event) {
  // A row that stands cut at the list's edge is scrolled whole into sight
  // when Tab reaches one of its answers, so nobody presses what they
  // cannot see.
  if (event->type() == QEvent::FocusIn) {
    const auto* row = qobject_cast<ReviewRow*>(static_cast<QWidget*>(watched)->parentWidget());
    if (row && row->finding()) {
      if (const std::optional<int> at = model_.rowOf(row->finding()->id())) scrollToShow(*at);
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

void ReviewList::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!plain) return QAbstractScrollArea::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Up: return emit stepped(-1);
    case Qt::Key_Down: return emit stepped(1);
    case Qt::Key_Return:
    case Qt::Key_Enter: return emit answered(FindingAnswer::protect);
    case Qt::Key_Delete: return emit answered(FindingAnswer::notSensitive);
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
}

}  // namespace quillet::app
