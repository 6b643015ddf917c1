// The Original column's text: the entered text as the core holds it, its
// suggested and protected places marked, the line gutter at its start edge,
// the all-lines band above it and a line at each page edge. It is where the
// user points at words: a tap on a mark reports that mark, a tap on a word
// selects it and a second tap the pair, a press inside held lines reports its
// offset. It calls nothing itself: the column connects its signals.
#pragma once

#include "core/marked_places.h"
#include "widgets/document_text/document_text_view.h"
#include "widgets/document_text/tap_rule.h"
#include "widgets/line_gutter/gutter_layout.h"
#include "widgets/line_gutter/gutter_painter.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillet::app {

class AllLinesBand;
class LineGutter;

class OriginalText : public DocumentTextView {
  Q_OBJECT

 public:
  explicit OriginalText(AppLocalizations sentences, QWidget* parent = nullptr);
  ~OriginalText() override;

  // The entered text; an equal one keeps the selection and the scroll.
  void setText(const QString& text);
  // Its marks, in UTF-16 offsets of the text; equal ones change nothing.
  void setMarks(std::vector<TextMark> marks);
  // Both at once: a new text is laid out with its marks from the start.
  void setText(const QString& text, std::vector<TextMark> marks);
  const std::vector<TextMark>& marks() const { return marks_; }
  // The place drawn as focused, with the anchor at its start.
  void setFocusSpan(std::optional<TextRange> focus);
  std::optional<TextRange> focusSpan() const { return focus_; }
  // The object name of the zero-size box placed at the focus's top, at the
  // start edge, while a focus is set.
  void setAnchorName(const QString& name);
  QWidget* anchor() const { return anchor_; }
  // The held lines, their ends in either order; none when nothing is held.
  void setHeldLines(std::optional<HeldLines> held);
  std::optional<HeldLines> heldLines() const { return held_; }
  // What forgets the tapped word after 300 ms.
  void setForgetTimer(std::unique_ptr<ForgetTimer> timer);

  LineGutter* gutter() const { return gutter_; }
  AllLinesBand* band() const { return band_; }

 signals:
  // A tap on a protected mark, or Enter with the caret in it; the index is
  // into marks().
  void protectedMarkTapped(int index);
  // A tap on a suggested mark, or Enter with the caret in it, with the global
  // position where the press ended (under the caret for a key).
  void waitingMarkTapped(int index, QPointF globalPosition);
  // Hold the lines from `from` to `to` (the gutter or the band asked).
  void holdLinesAsked(int from, int to);
  // A tap inside the held lines, at that offset of the text.
  void heldLinePressed(qsizetype offset);

 protected:
  QList<QTextLayout::FormatRange> formatsOf(qsizetype start, qsizetype end) const override;
  void paintBelowSelection(QPainter& painter, const LaidOutText& text, const QRectF& area) override;
  void paintOverText(QPainter& painter, const LaidOutText& text, const QRectF& area) override;
  void viewMoved() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void placeGutterMargin();
  void pressEnded(QPointF at, QPointF globalAt);
  std::shared_ptr<const GutterLayout> lines() const;
  void placeAnchor();

  std::vector<TextMark> marks_;
  std::vector<KeptMark> kept_;
  std::optional<TextRange> focus_;
  std::optional<HeldLines> held_;
  std::optional<QPointF> downAt_;        // of the last press, in the text's coordinates
  std::optional<TextRange> remembered_;  // the word of the last tap
  std::unique_ptr<ForgetTimer> forget_;
  LineGutter* gutter_ = nullptr;
  AllLinesBand* band_ = nullptr;
  QWidget* anchor_ = nullptr;
  int lineCount_ = 1;
  mutable std::shared_ptr<const GutterLayout> lines_;
  mutable quint64 linesGeneration_ = 0;
  mutable const ColumnTextLayout* linesLayout_ = nullptr;
};

}  // namespace quillet::app
