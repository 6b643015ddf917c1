// Keeps the two columns on the same page while they scroll in step: the
// column the user scrolls leads, and the other jumps to the height where the
// same page edge stands. The column that leads is remembered until the next
// turn of the event loop, so the jump it causes does not drive the leader
// back. The paired edge heights are kept while neither layout changes.
//
// A column that only learns its heights does not lead: its scroll bar's
// value changes while its text stands still, and following that would walk
// the two columns away from where they stand, each pulling the other.
#pragma once

#include "core/in_step_pairing.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quillet::app {

class DocumentTextView;

class InStepScroll : public QObject {
  Q_OBJECT

 public:
  enum class Side { left, right };  // the Original column, the Safe column

  // `stepping` says whether the columns move together now.
  InStepScroll(std::function<bool()> stepping, QObject* parent = nullptr);

  // The two columns; none while one has nothing to show, which stops the
  // stepping.
  void setColumns(DocumentTextView* left, DocumentTextView* right);

  // Moves the other column to where `side` stands now.
  void follow(Side side);
  // Runs `place`, which sets the column other than `side` where it is to
  // stand, as if `side` led: the other column does not drive it back.
  void placeTheOther(Side side, const std::function<void()>& place);

 private:
  DocumentTextView* view(Side side) const;

  std::function<bool()> stepping_;
  QPointer<DocumentTextView> left_;
  QPointer<DocumentTextView> right_;
  QMetaObject::Connection leftMoved_;
  QMetaObject::Connection rightMoved_;
  std::optional<Side> leader_;
  InStepPairing leftLeads_;
  InStepPairing rightLeads_;
};

}  // namespace quillet::app
