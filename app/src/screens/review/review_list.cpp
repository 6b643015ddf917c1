/*
 * Gives the base list callbacks that make a ReviewRow, fill it from the model and work out its
 * height, and reports plain keys as signals. The focused finding and whether answers are enabled
 * are kept here because rows exist only while in sight: a row shown later must be given both.
 */
#include "screens/review/review_list.h"

#include "screens/review/review_list_model.h"
#include "screens/review/review_row.h"

#include <QKeyEvent>

namespace quillet::app {

// The callbacks read members that are built after the base class, so they may run only once those
// exist.
ReviewList::ReviewList(AppLocalizations sentences, Workbench& workbench, ReviewListModel& model, QWidget* parent)
    : RowsInSight(model,
                  {
                      .make = [sentences, &workbench](QWidget* parent) -> QWidget* {
                        return new ReviewRow(sentences, workbench, parent);
                      },
                      .show =
                          [this](QWidget* row, int index) {
                            auto* shown = static_cast<ReviewRow*>(row);
                            const ReviewListModel::Row& waiting = model_.row(index);
                            shown->setFinding(waiting.finding, waiting.word, focused_ == waiting.finding.id());
                            shown->setAnswersEnabled(answersEnabled_);
                          },
                      .keyRole = ReviewListModel::findingRole,
                      .heightOf = [this](int index, int width) {
                        return measuring_->heightFor(model_.row(index).finding, width);
                      },
                  },
                  parent),
      model_(model),
      measuring_(std::make_unique<ReviewRow>(sentences, workbench)) {
  setFocusPolicy(Qt::StrongFocus);
  setSpacing(QMargins(margin, margin, margin, margin), gap);
}

// Defined here because the unique_ptr needs the complete ReviewRow, which the header only
// declares.
ReviewList::~ReviewList() = default;

QList<ReviewRow*> ReviewList::rows() const {
  QList<ReviewRow*> rows;
  for (QWidget* row : RowsInSight::rows()) rows << static_cast<ReviewRow*>(row);
  return rows;
}

// The panel calls this on each reread; scrolling only when the finding changed leaves the list
// where the user scrolled it.
void ReviewList::setFocusedFinding(std::optional<quint32> finding) {
  const bool moved = finding != focused_;
  focused_ = finding;
  showAgain();
  if (!moved || !finding) return;
  if (const std::optional<int> row = model_.rowOf(*finding)) scrollToShow(*row);
}

void ReviewList::setAnswersEnabled(bool enabled) {
  answersEnabled_ = enabled;
  for (ReviewRow* row : rows()) row->setAnswersEnabled(enabled);
}

// Enter on the number pad carries KeypadModifier, so that one is masked out; with Shift, Ctrl or
// Alt held the key goes to the base class.
void ReviewList::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!plain) return RowsInSight::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Up: return emit stepped(-1);
    case Qt::Key_Down: return emit stepped(1);
    case Qt::Key_Return:
    case Qt::Key_Enter: return emit answered(FindingAnswer::protect);
    case Qt::Key_Delete: return emit answered(FindingAnswer::notSensitive);
    default: return RowsInSight::keyPressEvent(event);
  }
}

}  // namespace quillet::app
