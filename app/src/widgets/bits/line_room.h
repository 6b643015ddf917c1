// Room under a form for lines that come and go — a hint under a field, the
// name a file will get — kept from the start: as tall as the tallest
// sentence its lines may show at its width, whether they show it or not, so
// that a button below never moves under the pointer as they change.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace quillet::app {

class LineRoom : public QWidget {
  Q_OBJECT

 public:
  explicit LineRoom(QWidget* parent = nullptr);

  // Takes in a wrapping label that shows one of `sentences` or nothing; the
  // caller still sets its text and shows or hides it. Lines that show at
  // once stand one under the other, and the room grows for them.
  void addLine(QLabel* line, QStringList sentences);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Line {
    QLabel* label;
    QStringList sentences;
  };
  // The height `line` needs at `width` for the tallest of its sentences.
  int tallest(const Line& line, int width) const;
  // The lines shown, one under the other, at `width`: their height.
  int shownHeight(int width) const;
  // Lays the shown lines out at the room's width. No layout does it: a
  // widget's layout would answer for the room's height in its place.
  void place();

  QList<Line> lines_;
  // The last width asked and its room: layouts ask again and again.
  mutable int measuredWidth_ = -1;
  mutable int measuredRoom_ = 0;
};

}  // namespace quillet::app
