// The one view that shows a document text: the Original column, the Safe
// column and the chat's coded sides are made of it. It keeps the text unit
// for unit as it was given, lays it out itself with QTextLayout, one layout
// per paragraph (a QTextDocument would merge CR LF and turn form feeds into
// blocks, which shifts offsets), and only what is in view: heights elsewhere
// are estimated and learnt in idle slices. Every offset it takes or reports
// is a UTF-16 index of the text.
//
// It selects by mouse and keyboard, copies, offers Copy in a context menu,
// paints page edges and the selection under its glyphs, and tells a screen
// reader its text. What the columns add (marks, taps, chips, the gutter) the
// subclasses bring.
#pragma once

#include "app_localizations.h"
#include "core/laid_out_text.h"
#include "core/shown_text.h"
#include "core/text_geometry.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace quillet::app {

class DocumentTextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit DocumentTextView(AppLocalizations sentences, QWidget* parent = nullptr);
  ~DocumentTextView() override;

  // The text as given.
  const QString& text() const { return shown_.text(); }

  // The edge the text starts at, which the column finds from the text; each
  // line keeps its own bidi order within it.
  void setTextDirection(Qt::LayoutDirection direction);
  Qt::LayoutDirection textDirection() const { return direction_; }

  // The selection as (smaller, larger); a caret where both are equal.
  TextRange selection() const;
  qsizetype cursorPosition() const { return cursor_; }
  // Selects from the anchor to the cursor and reports the change.
  void setSelection(qsizetype anchor, qsizetype cursor);
  void selectAll();
  // Puts the selected text on the clipboard, as it stands in the text.
  void copy() const;

  // Scrolls as little as needed to show the row of the offset.
  void showOffset(qsizetype offset);
  // The boxes of the characters from start to end, in the viewport's
  // coordinates, laying them out first.
  std::vector<QRectF> boxesOf(qsizetype start, qsizetype end);
  // The offset of the text at a point of the viewport: the character under it
  // (CursorOnCharacter) or the nearest caret position.
  std::optional<qsizetype> offsetAt(QPointF point, QTextLine::CursorPosition how);
  // The caret at the offset, in the viewport's coordinates.
  QRectF caretRect(qsizetype offset);

  // Every height near the view is measured, and measuring rests until the
  // view moves; the scroll bar's range stays partly an estimate while some
  // far off are not.
  bool heightsMeasured() const;
  // The page edges in the text, and the height of each in the text's own
  // coordinates (exact where laid out, estimated elsewhere), kept while no
  // height changes: what the in-step scroll of two columns pairs.
  const std::vector<PageStart>& pageEdges() const { return edges_; }
  std::shared_ptr<const std::vector<qreal>> pageEdgeHeights();
  // The width the text is laid out at.
  qreal textWidth() const;
  // How far the text stands in from the view's start and end edges.
  void setSideInset(qreal inset);
  // The view's top in the text's own coordinates, the furthest down it can
  // go, and a jump there: what the in-step scroll of two columns maps.
  qreal scrollTop() const { return viewTop(); }
  qreal largestScrollTop() const;
  void scrollTopTo(qreal top);
  // Where the text's own coordinates begin in the viewport.
  QPointF textOrigin() const;

 signals:
  // Every change of the selection, as (smaller, larger).
  void selectionChanged(qsizetype start, qsizetype end);
  // The text moved in the view: a scroll, a jump, a key. Not when the view
  // only learns heights, its text standing still on the screen while the
  // scroll bar's value changes under it.
  void textMoved();

 protected:
  // A new text: the selection goes back to a caret at 0 and the view to the
  // top. An equal text changes nothing.
  void setShownText(ShownText shown);
  const ShownText& shown() const { return shown_; }
  // The page edges, at offsets of the text.
  void setPageEdges(std::vector<PageStart> edges);

  // How the stretch from start to end of what is shown is styled.
  virtual QList<QTextLayout::FormatRange> formatsOf(qsizetype start, qsizetype end) const;
  // The formats of that stretch changed; `widths` says whether the glyphs'
  // widths may have changed with them (and so the lines' breaks).
  void restyle(qsizetype start, qsizetype end, ColumnTextLayout::Widths widths = ColumnTextLayout::Widths::mayChange);
  struct Restyled {
    qsizetype start = 0;
    qsizetype end = 0;
    ColumnTextLayout::Widths widths = ColumnTextLayout::Widths::mayChange;
  };
  // The same for many stretches, the view told once: an answer on a long
  // document restyles thousands.
  void restyle(const std::vector<Restyled>& stretches);
  // Painting in the text's own coordinates, on the laid-out part in view;
  // `area` is what needs painting. Below the selection, and over the glyphs.
  virtual void paintBelowSelection(QPainter& painter, const LaidOutText& text, const QRectF& area);
  virtual void paintOverText(QPainter& painter, const LaidOutText& text, const QRectF& area);
  // The view moved or its heights changed: place what rides on the text.
  virtual void viewMoved() {}

  // Room above the text, inside what scrolls (the all-lines band's).
  void setTopInset(int inset);
  int topInset() const { return topInset_; }
  // The top of the view in the text's coordinates.
  qreal viewTop() const;
  ColumnTextLayout* columnLayout() const { return layout_.get(); }

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  enum class Move;

  // The view's top when the scroll bar stands at `value`.
  qreal topShownBy(int value) const;

  // Where the view stands: a block, and how far its top lies below the
  // view's top. Heights that change above it must not move it on screen.
  struct Standing {
    std::size_t block = 0;
    qreal below = 0;
  };

  void rebuildLayout();
  void settle(std::optional<std::size_t> stay = std::nullopt);
  std::size_t blockThatStays(qreal top, qreal bottom) const;
  Standing standing() const;
  void layOutAtTheWidth();
  // Scrolls so that the block stands where it stood, its scroll range
  // brought up to date first.
  void standAgain(const Standing& standing);
  void updateScrollRange();
  void setScrollTop(qreal top);
  void refineSlice();
  void keepRefining();
  qsizetype moved(Move move, qsizetype from);
  qsizetype shownCursor() const;
  qsizetype textOffsetOf(qsizetype shownOffset, qsizetype towards) const;
  void tellTheScreenReader();

  AppLocalizations sentences_;
  ShownText shown_;
  std::unique_ptr<ColumnTextLayout> layout_;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  qsizetype anchor_ = 0;
  qsizetype cursor_ = 0;
  TextRange reported_;
  std::optional<qreal> goalX_;  // where up and down aim, kept across rows
  bool dragging_ = false;
  std::vector<PageStart> edges_;
  std::vector<PageStart> shownEdges_;  // sorted, at offsets of what is shown
  std::shared_ptr<const std::vector<qreal>> edgeHeights_;
  quint64 edgeHeightsGeneration_ = 0;
  int topInset_ = 0;
  qreal sideInset_;
  // The top of the view in text coordinates, with its fraction.
  qreal top_ = 0;
  bool settling_ = false;
  // The scroll bar's value changes while the text stands still.
  bool standingStill_ = false;
  bool settled_ = false;
  QTimer refining_;
  // Since the text or its width last changed what the heights are.
  QElapsedTimer heightsChanged_;
};

}  // namespace quillet::app
