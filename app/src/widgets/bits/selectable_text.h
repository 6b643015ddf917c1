// Text the user may select and copy but not edit, whose copy goes through
// the clipboard rule (emptied first) rather than the toolkit's own. It says
// what it let out — a copy, or a selection where the system keeps one — so
// that the owner of a value shown in the clear can take it back later.
#pragma once

#include <QLabel>

namespace quillet::app {

class SelectableText : public QLabel {
  Q_OBJECT

 public:
  explicit SelectableText(QWidget* parent = nullptr);

  // Copies the selected text, when there is some.
  void copy();

 signals:
  // The text went to the clipboard or to the system's selection.
  void letOut(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The toolkit puts a selection made with the mouse or the keyboard into
  // the system's selection where there is one.
  void selectionMayHaveLeft();
};

}  // namespace quillet::app
