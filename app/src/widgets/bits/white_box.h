// The white rounded box a text stands in where it must read apart from the
// dialog around it: a document as it came back, a model's answer.
#pragma once

#include <QMargins>
#include <QWidget>

namespace quillet::app {

class WhiteBox : public QWidget {
  Q_OBJECT

 public:
  // `inside`: the room between the edge and the content.
  WhiteBox(QWidget* content, QMargins inside, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillet::app
