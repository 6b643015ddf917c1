// One widget per row of a list model, in a column of its own: a row
// inserted gets a new widget where it stands, a row removed loses its
// widget, a row changed gets a new one; the widgets of the other rows stay
// as they are (and the keyboard's focus in them). For the short lists of a
// panel that scrolls as a whole; a list of thousands wants RowsInSight.
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemModel;
class QVBoxLayout;
class QWidget;

namespace quillet::app {

class ModelRows : public QObject {
  Q_OBJECT

 public:
  // The widget of a row, made anew for it.
  using Make = std::function<QWidget*(int row)>;

  // `column`: an empty layout the rows go into, in the model's order.
  ModelRows(QAbstractItemModel& model, QVBoxLayout& column, Make make, QObject* parent = nullptr);

  // The widget of each row, top to bottom.
  QList<QWidget*> widgets() const;

 private:
  void insert(int first, int last);
  void remove(int first, int last);
  void startOver();

  QAbstractItemModel& model_;
  QVBoxLayout& column_;
  Make make_;
};

}  // namespace quillet::app
