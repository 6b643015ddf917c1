// What a screen reader is told of a document text view: a read-only text
// with its name, its whole text as it stands (tokens included, never chips),
// the caret and the selection, the box of each character and the character
// at a point, so the reader can read it by character, word, line or all.
#pragma once

#include <QAccessibleWidget>

namespace quillet::app {

class DocumentTextView;

class DocumentTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DocumentTextAccessible(DocumentTextView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  DocumentTextView* view() const;
};

// Makes Qt ask DocumentTextAccessible for every document text view; once is
// enough, later calls do nothing.
void installDocumentTextAccessible();

}  // namespace quillet::app
