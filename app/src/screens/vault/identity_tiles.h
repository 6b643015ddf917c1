// The identity list of the vault screen: one tile a row, painted by a
// delegate from the rows of an IdentityListModel, so that thousands of
// identities cost no more than the few in sight. The list is as tall as its
// tiles and scrolls with what stands above it; Up and Down move between
// tiles, and a click, Enter or Space opens the one that has the focus.
#pragma once

#include "app_localizations.h"

#include <QListView>

namespace quillet::app {

class IdentityListModel;

class IdentityTiles : public QListView {
  Q_OBJECT

 public:
  // Height of a tile, and of the gap under it.
  static constexpr int tileHeight = 64;
  static constexpr int gap = 8;

  IdentityTiles(const AppLocalizations& sentences, IdentityListModel* model, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void opened(quint32 identity);
  // The tile with the focus moved, to `rect` in this widget's coordinates.
  void currentMoved(QRect rect);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void open(const QModelIndex& index);
  void fitTheRows();
};

}  // namespace quillet::app
