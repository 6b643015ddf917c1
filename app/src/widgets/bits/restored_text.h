// A text that came back with its tokens put back, drawn the same way
// wherever the app shows one: a value put back in bold brown on its light
// fill with a dotted line under it, a token that stayed a token struck
// through in a monospaced face, every other word plain. The text is set as
// it is, never read as markup, and cannot be selected, so nothing of it
// reaches the clipboard by accident; assistive technology reads it whole.
// A number's groups are drawn together, in their order, in a sentence of
// either direction, and a token as a unit of its own; the name it is read
// out by is the text as written.
#pragma once

#include "bridge/bridged_records.h"

#include <QHash>
#include <QList>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QWidget>

namespace quillet::app {

// A text set as runs of one look each, wrapping to its width; the base of
// the restored text and of the coded text of the chat.
class TextOfRuns : public QWidget {
  Q_OBJECT

 public:
  struct Run {
    QString text;
    QTextCharFormat format;
    // A token: drawn as a unit of its own, between a left-to-right isolate
    // and its end, so that two side by side in a right-to-left sentence
    // stand in the order they are read.
    bool aToken = false;
  };

  explicit TextOfRuns(const QList<Run>& runs, QWidget* parent = nullptr);

  // The text as laid out, one fragment per run of one look and one for each
  // end of a token's isolate; a blank between two digits is a no-break space
  // here.
  const QTextDocument& document() const { return document_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void layOut(int width) const;

  mutable QTextDocument document_;
  // Heights by width: a layout asks for several widths in turn, and laying
  // the document out again for each would undo the one painted.
  mutable QHash<int, int> heights_;
};

class RestoredText : public TextOfRuns {
  Q_OBJECT

 public:
  // At `size` logical pixels.
  RestoredText(const QList<Segment>& segments, qreal size, QWidget* parent = nullptr);
};

}  // namespace quillet::app
