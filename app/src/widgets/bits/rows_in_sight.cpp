#include "widgets/bits/rows_in_sight.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quillet::app {

RowsInSight::RowsInSight(QAbstractItemModel& model, Rows rows, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), rowsOf_(std::move(rows)) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(24);

  connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    const int count = last - first + 1;
    heights_.insert(heights_.begin() + first, static_cast<std::size_t>(count), -1);
    // At the very top the list stays at the top and shows what came there.
    const bool atTheTop = anchorRow_ == 0 && anchorPast_ <= -margins_.top();
    if (anchorRow_ >= first && !atTheTop) anchorRow_ += count;
    layOutLater();
  });
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
    heights_.erase(heights_.begin() + first, heights_.begin() + last + 1);
    if (anchorRow_ > last) {
      anchorRow_ -= last - first + 1;
    } else if (anchorRow_ >= first) {
      // What came after the rows that left takes their place.
      anchorRow_ = first;
      anchorPast_ = std::min(anchorPast_, 0);
    }
    layOutLater();
  });
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    for (int i = from.row(); i <= to.row() && i < static_cast<int>(heights_.size()); ++i) {
      heights_[static_cast<std::size_t>(i)] = -1;
    }
    // A row in sight shows its new content even when its key stayed.
    showing_.clear();
    layOutLater();
  });
  // Rows start over when many leave at once: the top stays on the row it
  // was on, or on the first after it that stayed.
  connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    fromTheTop_.clear();
    for (int row = anchorRow_; row < model_.rowCount(); ++row) fromTheTop_ << keyOf(row);
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, &RowsInSight::keepTheTopAcrossTheReset);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, &RowsInSight::startOver);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { bringTheFocusIntoSight(now); });
  startOver();
}

RowsInSight::~RowsInSight() = default;

void RowsInSight::setSpacing(QMargins margins, int gap) {
  if (anchorRow_ == 0 && anchorPast_ <= -margins_.top()) anchorPast_ = -margins.top();
  margins_ = margins;
  gap_ = gap;
  measuredWidth_ = -1;
  layOutLater();
}

void RowsInSight::startOver() {
  heights_.assign(static_cast<std::size_t>(model_.rowCount()), -1);
  anchorRow_ = 0;
  anchorPast_ = -margins_.top();
  showing_.clear();
  layOutLater();
}

void RowsInSight::keepTheTopAcrossTheReset() {
  const int past = anchorPast_;
  const QStringList from = std::exchange(fromTheTop_, {});
  startOver();
  if (from.isEmpty()) return;
  QHash<QString, int> rowOfKey;
  for (int row = 0; row < model_.rowCount(); ++row) rowOfKey.insert(keyOf(row), row);
  // None stayed: the list shows its end.
  anchorRow_ = model_.rowCount();
  for (qsizetype i = 0; i < from.size(); ++i) {
    const auto stayed = rowOfKey.constFind(from[i]);
    if (stayed == rowOfKey.cend()) continue;
    anchorRow_ = *stayed;
    anchorPast_ = i == 0 ? past : std::min(past, 0);
    break;
  }
}

QString RowsInSight::keyOf(int index) const { return model_.index(index, 0).data(rowsOf_.keyRole).toString(); }

void RowsInSight::showAgain() {
  showing_.clear();
  layOut();
}

QSize RowsInSight::sizeHint() const {
  // Heights are worked out once per shape and width, and kept.
  const_cast<RowsInSight*>(this)->measure();
  const int most = 24 * fontMetrics().height();
  const int frame = 2 * frameWidth();
  return {QAbstractScrollArea::sizeHint().width(), std::min(contentHeight(), most) + frame};
}

int RowsInSight::contentHeight() const {
  const int rows = static_cast<int>(heights_.size());
  if (rows == 0 || tops_.size() != heights_.size() + 1) return 0;
  return tops_[static_cast<std::size_t>(rows)] - gap_ + margins_.bottom();
}

int RowsInSight::rowWidth() const { return std::max(1, viewport()->width() - margins_.left() - margins_.right()); }

int RowsInSight::heightOf(int index, int width) {
  if (rowsOf_.heightOf) return rowsOf_.heightOf(index, width);
  if (!measuring_) {
    measuring_.reset(rowsOf_.make(nullptr));
    measuring_->setAttribute(Qt::WA_DontShowOnScreen);
  }
  const QString shape = rowsOf_.shapeOf(index);
  auto known = heightOfShape_.constFind(shape);
  if (known != heightOfShape_.cend()) return *known;
  rowsOf_.show(measuring_.get(), index);
  const int height = measuring_->hasHeightForWidth() ? measuring_->heightForWidth(width)
                                                     : measuring_->sizeHint().height();
  heightOfShape_.insert(shape, height);
  return height;
}

void RowsInSight::measure() {
  const int width = rowWidth();
  if (width != measuredWidth_) {
    measuredWidth_ = width;
    heightOfShape_.clear();
    std::ranges::fill(heights_, -1);
  }
  tops_.resize(heights_.size() + 1);
  int top = margins_.top();
  for (std::size_t i = 0; i < heights_.size(); ++i) {
    if (heights_[i] < 0) heights_[i] = heightOf(static_cast<int>(i), width);
    tops_[i] = top;
    top += heights_[i] + gap_;
  }
  tops_[heights_.size()] = top;
}

void RowsInSight::layOutLater() {
  if (laterAsked_) return;
  laterAsked_ = true;
  QTimer::singleShot(0, this, [this] {
    if (laterAsked_) layOut();
  });
}

void RowsInSight::layOut() {
  if (placing_) return;
  placing_ = true;
  laterAsked_ = false;
  // A row in sight asked for real may differ from its shape's height; the
  // next pass places the rows over the heights it found.
  for (int pass = 0; pass < 3; ++pass) {
    measure();
    const int rows = static_cast<int>(heights_.size());
    const int content = contentHeight();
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
  // The rows' height is what the list asks for.
  if (const int content = contentHeight(); content != askedHeight_) {
    askedHeight_ = content;
    updateGeometry();
  }
  placing_ = false;
}

void RowsInSight::placeInSight(int top) {
  const int rows = static_cast<int>(heights_.size());
  const int bottom = top + viewport()->height();
  int first = static_cast<int>(std::upper_bound(tops_.begin(), tops_.begin() + rows, top) - tops_.begin()) - 1;
  first = std::max(first, 0);
  if (first < rows && tops_[static_cast<std::size_t>(first)] + heights_[static_cast<std::size_t>(first)] <= top) ++first;
  int end = first;
  while (end < rows && tops_[static_cast<std::size_t>(end)] < bottom) ++end;

  QHash<QString, QWidget*> was = std::exchange(byKey_, {});
  QList<QString> keys;
  QList<QWidget*> next(end - first, nullptr);
  for (int i = first; i < end; ++i) {
    keys << keyOf(i);
    next[i - first] = was.take(keys.last());
  }
  for (QWidget* gone : std::as_const(was)) {
    // The focus leaves with its row to the list, not to nowhere.
    if (gone->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    showing_.remove(gone);
    spare_ << gone;
  }
  const int width = rowWidth();
  for (int i = first; i < end; ++i) {
    QWidget*& row = next[i - first];
    if (!row) row = !spare_.isEmpty() ? spare_.takeLast() : rowsOf_.make(viewport());
    if (showing_.value(row, -1) != i) {
      rowsOf_.show(row, i);
      showing_.insert(row, i);
    }
    row->show();
    const std::size_t at = static_cast<std::size_t>(i);
    heights_[at] = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    row->setGeometry(margins_.left(), tops_[at] - top, width, heights_[at]);
    byKey_.insert(keys[i - first], row);
  }
  for (QWidget* spare : std::as_const(spare_)) spare->hide();
  // Tab goes through the rows in sight, top to bottom, from the list when
  // it takes the focus itself.
  QWidget* before = focusPolicy() & Qt::TabFocus ? this : nullptr;
  for (QWidget* row : std::as_const(next)) {
    for (QWidget* control : row->findChildren<QWidget*>()) {
      if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(row)) continue;
      if (before) setTabOrder(before, control);
      before = control;
    }
  }
  inSight_ = std::move(next);
  firstInSight_ = first;
}

QRect RowsInSight::rowRect(int index) {
  measure();
  if (index < 0 || index >= static_cast<int>(heights_.size())) return {};
  const std::size_t at = static_cast<std::size_t>(index);
  return {margins_.left(), tops_[at], rowWidth(), heights_[at]};
}

void RowsInSight::scrollToShow(int index) {
  const QRect at = rowRect(index);
  if (at.isNull()) return;
  const int top = verticalScrollBar()->value();
  const int height = viewport()->height();
  int next = top;
  if (at.top() - margins_.top() < top) {
    next = at.top() - margins_.top();
  } else if (at.bottom() + 1 + margins_.bottom() > top + height) {
    next = std::min(at.top() - margins_.top(), at.bottom() + 1 + margins_.bottom() - height);
  }
  if (next == top) return;
  anchorRow_ = index;
  anchorPast_ = next - at.top();
  layOut();
}

void RowsInSight::bringTheFocusIntoSight(QWidget* focused) {
  if (placing_ || focused == nullptr || !viewport()->isAncestorOf(focused)) return;
  // The rows in sight stand for the model as it is now.
  if (laterAsked_) layOut();
  for (qsizetype i = 0; i < inSight_.size(); ++i) {
    if (inSight_[i]->isAncestorOf(focused)) return scrollToShow(firstInSight_ + static_cast<int>(i));
  }
}

void RowsInSight::keepTheAnchor() {
  const int rows = static_cast<int>(heights_.size());
  const int top = verticalScrollBar()->value();
  if (rows == 0) {
    anchorRow_ = 0;
    anchorPast_ = -margins_.top();
    return;
  }
  int row = static_cast<int>(std::upper_bound(tops_.begin(), tops_.begin() + rows, top) - tops_.begin()) - 1;
  row = std::max(row, 0);
  anchorRow_ = row;
  anchorPast_ = top - tops_[static_cast<std::size_t>(row)];
}

void RowsInSight::scrollContentsBy(int, int) {
  if (placing_) return;
  keepTheAnchor();
  layOut();
}

// A row in sight learns its height late when what it shows changes inside it
// (a value revealed, a text wrapped anew): its layouts settle one posted
// request after another, after the row was placed, and it then tells the
// viewport, which holds it without a layout of its own.
bool RowsInSight::aRowChangedItsHeight() const {
  const int width = rowWidth();
  for (const QWidget* row : inSight_) {
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    if (height != row->height()) return true;
  }
  return false;
}

bool RowsInSight::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && !placing_ && aRowChangedItsHeight()) layOutLater();
  return QAbstractScrollArea::viewportEvent(event);
}

void RowsInSight::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A scroll bar that comes or goes while rows are placed changes the width.
  if (placing_) return layOutLater();
  layOut();
}

}  // namespace quillet::app
