// A row of controls that wraps onto further lines when it runs out of width,
// as the action rows of dialogs and the chips of a head do. Lines start at the
// reading start (right for Arabic) or, for actions, gather at the end.
#pragma once

#include <QLayout>
#include <QList>

namespace quillet::app {

class FlowLayout : public QLayout {
  Q_OBJECT

 public:
  enum class Gather { start, end };

  explicit FlowLayout(QWidget* parent = nullptr, int gap = 8, int lineGap = 8);
  ~FlowLayout() override;

  void setGather(Gather gather);
  Gather gather() const { return gather_; }
  // Between two items on a line, and between two lines.
  int gap() const { return gap_; }
  int lineGap() const { return lineGap_; }

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in `rect`, moving them only when `place` is set;
  // gives the height used.
  int arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int gap_;
  int lineGap_;
  Gather gather_ = Gather::start;
};

}  // namespace quillet::app
