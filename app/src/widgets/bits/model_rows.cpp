/*
 * Keeps a column of widgets in step with a model by answering its signals. The place of a widget
 * in the column is its row number, and insertion and removal both rest on that, so nothing else
 * may add to the column or take from it. A changed row is removed and made again; a reset or a new
 * order rebuilds the whole column.
 */
#include "widgets/bits/model_rows.h"

#include <QAbstractItemModel>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace quillet::app {

namespace {

// Freed once the event that may have come from one of its buttons has ended.
void letGo(QLayoutItem* item) {
  // `takeAt` hands over the item, and deleting that leaves its widget alive, so the widget is let
  // go separately.
  if (QWidget* old = item->widget()) {
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  delete item;
}

}  // namespace

ModelRows::ModelRows(QAbstractItemModel& model, QVBoxLayout& column, Make make, QObject* parent)
    : QObject(parent), model_(model), column_(column), make_(std::move(make)) {
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { insert(first, last); });
  connect(&model_, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { remove(first, last); });
  connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    remove(from.row(), to.row());
    insert(from.row(), to.row());
  });
  connect(&model_, &QAbstractItemModel::modelReset, this, &ModelRows::startOver);
  connect(&model_, &QAbstractItemModel::layoutChanged, this, &ModelRows::startOver);
  startOver();
}

QList<QWidget*> ModelRows::widgets() const {
  QList<QWidget*> shown;
  for (int i = 0; i < column_.count(); ++i) shown << column_.itemAt(i)->widget();
  return shown;
}

void ModelRows::insert(int first, int last) {
  for (int row = first; row <= last; ++row) column_.insertWidget(row, make_(row));
}

void ModelRows::remove(int first, int last) {
  // From the bottom up, so that the rows still to go keep their numbers.
  for (int row = last; row >= first; --row) {
    if (QLayoutItem* item = column_.takeAt(row)) letGo(item);
  }
}

void ModelRows::startOver() {
  while (QLayoutItem* item = column_.takeAt(0)) letGo(item);
  // An empty model gives 0 to -1, and nothing is made.
  insert(0, model_.rowCount() - 1);
}

}  // namespace quillet::app
