/*
 * Scrolls one text view to match the other. A column's textMoved signal enters follow, which pairs
 * the page edges of both views, turns the leader's scroll position into a target for the other
 * view and moves it there. While one side holds leader_, signals from the other side end at once.
 */
#include "screens/workspace/in_step_scroll.h"

#include "core/text_geometry.h"
#include "widgets/document_text/document_text_view.h"

#include <QTimer>

#include <cmath>

namespace quillet::app {

InStepScroll::InStepScroll(std::function<bool()> stepping, QObject* parent)
    : QObject(parent), stepping_(std::move(stepping)) {}

void InStepScroll::setColumns(DocumentTextView* left, DocumentTextView* right) {
  // The same pair again keeps its connections; a new pair first drops the old ones, so a view left
  // behind no longer drives anything.
  if (left == left_ && right == right_) return;
  disconnect(leftMoved_);
  disconnect(rightMoved_);
  left_ = left;
  right_ = right;
  if (left) leftMoved_ = connect(left, &DocumentTextView::textMoved, this, [this] { follow(Side::left); });
  if (right) rightMoved_ = connect(right, &DocumentTextView::textMoved, this, [this] { follow(Side::right); });
}

DocumentTextView* InStepScroll::view(Side side) const { return side == Side::left ? left_ : right_; }

void InStepScroll::follow(Side side) {
  if (!stepping_() || (leader_ && *leader_ != side)) return;
  DocumentTextView* lead = view(side);
  DocumentTextView* other = view(side == Side::left ? Side::right : Side::left);
  if (!lead || !other) return;
  leader_ = side;
  // Each direction has its own pairing, so a change of leader does not overwrite the heights kept
  // for the other.
  InStepPairing& pairing = side == Side::left ? leftLeads_ : rightLeads_;
  // The jump lays out the follower where it lands, which can correct the
  // heights it was aimed by: aim again until it stands.
  for (int round = 0; round < 3; ++round) {
    const PairedHeights& paired =
        pairing.paired(lead->pageEdges(), lead->pageEdgeHeights(), other->pageEdges(), other->pageEdgeHeights());
    const qreal target = inStepOffset(paired.from, paired.to, lead->scrollTop(), lead->largestScrollTop(),
                                      other->largestScrollTop());
    if (std::abs(other->scrollTop() - target) <= 0.5) break;
    const qreal before = other->scrollTop();
    other->scrollTopTo(target);
    if (other->scrollTop() == before) break;  // it cannot go further
  }
  QTimer::singleShot(0, this, [this, side] {
    // Only the side that set this timer is released: placeTheOther may have named another leader
    // since.
    if (leader_ == side) leader_.reset();
  });
}

void InStepScroll::placeTheOther(Side side, const std::function<void()>& place) {
  leader_ = side;
  place();
  QTimer::singleShot(0, this, [this, side] {
    if (leader_ == side) leader_.reset();
  });
}

}  // namespace quillet::app
