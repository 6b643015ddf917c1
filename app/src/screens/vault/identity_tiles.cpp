/*
 * Shows the identities as a column of painted tiles and reports which one is opened. The delegate
 * draws a row from the model's roles, and the view fixes its own height to the number of rows,
 * leaving scrolling to whatever contains it. Clicks and keys both end in open, which emits the
 * identity's number. As the view doesn't scroll itself, it also emits where the current tile
 * stands, so that its surroundings can follow.
 */
#include "screens/vault/identity_tiles.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "screens/vault/identity_list_model.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/painted_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quillet::app {

namespace {

// A white rounded panel: the sort's badge at the start, the name and the
// line under it, a chevron at the end; warm under the mouse, ringed with
// the focus.
class TileDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The gap is part of the row: 64 and 8 make rows 72 high, and paint takes the 8 off again.
  // IdentityTiles::sizeHint counts with the same sum, so the two must change together.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {200, IdentityTiles::tileHeight + IdentityTiles::gap};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const Qt::LayoutDirection direction = option.direction;
    const QRect tile = option.rect.adjusted(0, 0, 0, -IdentityTiles::gap);
    // Boxes are given from the tile's start edge and turned for its direction.
    const auto placed = [&](int x, int y, int w, int h) {
      // Mirrors within the tile for right-to-left: in a tile 300 wide, a box at 14 that is 50 wide
      // lands at 236, which leaves 14 on the right.
      return QStyle::visualRect(direction, tile, QRect(tile.left() + x, tile.top() + y, w, h));
    };
    const bool hovered = option.state & QStyle::State_MouseOver;
    Qc::panel(QColor::fromRgba(hovered ? Qc::fillWarm : Qc::white), 12)
        .paint(*painter, QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5));
    if (option.state & QStyle::State_HasFocus) {
      // A pen 2 wide reaches 1 to each side of its path, so the inset of 1 keeps the ring inside
      // the tile.
      painter->setPen(QPen(QColor::fromRgba(Qc::link), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), 12, 12);
    }
    const QString badgeText = index.data(IdentityListModel::badgeRole).toString();
    const QFont badgeFont = fontOfSize(11, QFont::Bold);
    // The 16 is 8 of padding on each side of the text.
    const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(badgeText) + 16;
    const QRect badge = placed(14, (tile.height() - 24) / 2, badgeWidth, 24);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(Qc::fillBlue));
    painter->drawRoundedRect(badge, 6, 6);
    painter->setFont(badgeFont);
    painter->setPen(QColor::fromRgba(Qc::link));
    paintText(*painter, badge, Qt::AlignCenter, badgeText);

    const int left = 14 + badgeWidth + 12;
    // The 40 keeps clear of the chevron, which starts 30 before the end edge. With a tile 400 wide
    // and a text 40 wide, the badge is 56, left is 82 and room is 278: the name ends at 360 and
    // the chevron starts at 370. The minimum of 10 keeps the width positive in a very narrow tile.
    const int room = std::max(10, tile.width() - left - 40);
    // Cut at the end each reads towards.
    const QString name = index.data().toString();
    // The font is set before the text is cut, because the cut is measured with the painter's font.
    painter->setFont(fontOfSize(15, QFont::DemiBold));
    painter->setPen(QColor::fromRgba(Qc::ink));
    paintText(*painter, placed(left, 10, room, 22), Qt::AlignLeading | Qt::AlignVCenter,
              QFontMetrics(painter->font()).elidedText(name, Qt::ElideRight, room), name);
    const QString line = index.data(IdentityListModel::lineRole).toString();
    painter->setFont(fontOfSize(12.5));
    painter->setPen(QColor::fromRgba(Qc::caption));
    paintText(*painter, placed(left, 33, room, 20), Qt::AlignLeading | Qt::AlignVCenter,
              QFontMetrics(painter->font()).elidedText(line, Qt::ElideRight, room), line);
    paintGlyph(*painter, direction == Qt::RightToLeft ? Glyph::chevronLeft : Glyph::chevronRight,
               placed(tile.width() - 30, (tile.height() - 16) / 2, 16, 16), QColor::fromRgba(Qc::caption));
    painter->restore();
  }
};

}  // namespace

IdentityTiles::IdentityTiles(const AppLocalizations& sentences, IdentityListModel* model, QWidget* parent)
    : QListView(parent) {
  setObjectName(QStringLiteral("identity-list"));
  setAccessibleName(sentences.allIdentities());
  // A view doesn't own its delegate; the parent given here is what frees it.
  setItemDelegate(new TileDelegate(this));
  setModel(model);
  // Lets the view measure one row for all of them, which holds as sizeHint is constant.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractItemView::clicked, this, &IdentityTiles::open);
  connect(model, &QAbstractItemModel::modelReset, this, &IdentityTiles::fitTheRows);
  connect(model, &QAbstractItemModel::rowsInserted, this, &IdentityTiles::fitTheRows);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &IdentityTiles::fitTheRows);
  // The signals above report later changes; rows already in the model are counted here.
  fitTheRows();
}

// Three identities give 3 * 72 = 216; without a model or rows the height is 0.
QSize IdentityTiles::sizeHint() const {
  const int rows = model() ? model()->rowCount() : 0;
  return {200, rows * (tileHeight + gap)};
}

void IdentityTiles::fitTheRows() {
  // The list never scrolls on its own: it is as tall as its tiles.
  setFixedHeight(sizeHint().height());
}

// A mouse press picks its own tile, so the first one is made current just for other ways of
// gaining focus, and a tile that is already current is kept.
void IdentityTiles::focusInEvent(QFocusEvent* event) {
  // The keys find the first tile, as they found the first button before.
  if (event->reason() != Qt::MouseFocusReason && !currentIndex().isValid() && model()->rowCount() > 0)
    setCurrentIndex(model()->index(0, 0));
  QListView::focusInEvent(event);
}

void IdentityTiles::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Enter on the number pad arrives with KeypadModifier. With Ctrl, Shift or Alt held, the key
      // goes on to the base class.
      if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        open(currentIndex());
        return;
      }
      break;
    default:
      break;
  }
  QListView::keyPressEvent(event);
}

// visualRect answers in viewport coordinates, hence the mapping to this widget. When there is no
// current tile left, nothing is emitted.
void IdentityTiles::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  if (current.isValid()) emit currentMoved(QRect(viewport()->mapTo(this, visualRect(current).topLeft()),
                                                 visualRect(current).size()));
}

// Enter or Space can come while no tile is current; the invalid index is dropped here.
void IdentityTiles::open(const QModelIndex& index) {
  if (index.isValid()) emit opened(index.data(IdentityListModel::identityRole).value<quint32>());
}

}  // namespace quillet::app
