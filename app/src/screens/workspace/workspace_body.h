// The workspace's body with a document open: the two columns in the middle,
// then, while a side panel is open, the panel arrow and the panel at its
// width. With a panel open the columns stand centred, at most half the body
// wide. A panel that goes with the keys in it gives them back to the control
// that opened it, else to the Original text.
#pragma once

#include "app_localizations.h"
#include "core/session_state/workbench.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quillet::app {

class Columns;
class Ground;
class PanelArrow;

class WorkspaceBody : public QWidget {
  Q_OBJECT

 public:
  using PanelMaker = std::function<QWidget*(OpenPanel, QWidget*)>;

  WorkspaceBody(AppLocalizations sentences, Ground& ground, Workbench& workbench, Columns* columns,
                PanelMaker makePanel, QWidget* parent = nullptr);

  // Reads which panel is open and how wide it is.
  void refresh();

  Columns* columns() const { return columns_; }
  PanelArrow* arrow() const { return arrow_; }
  QWidget* panel() const { return panel_; }
  bool wide() const;

 signals:
  // The arrow was pressed on a panel of that width.
  void arrowPressed(bool wide);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void place();
  // The panel holds the keys and goes: they go back to where it was opened
  // from.
  void giveBackTheKeys();

  Ground& ground_;
  Workbench& workbench_;
  Columns* columns_;
  PanelArrow* arrow_;
  PanelMaker makePanel_;
  QWidget* panel_ = nullptr;
  // The control that had the keys when the panel opened.
  QPointer<QWidget> opener_;
  OpenPanel shown_ = OpenPanel::none;
};

}  // namespace quillet::app
