#include "widgets/bits/plain_label.h"

#include "core/label_direction.h"

#include <QEvent>
#include <QLabel>
#include <QTextDocument>
#include <QTextOption>
#include <QVariant>

namespace quillet::app {

namespace {

// Keeps the document a selectable label draws through in the label's
// direction: set again when the label's direction changes, and before it
// paints, since a new text may have reset the document's options.
class DocumentDirection : public QObject {
 public:
  explicit DocumentDirection(QLabel& label) : QObject(&label), label_(label) {
    label.installEventFilter(this);
    follow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &label_ && (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Paint)) {
      follow();
    }
    return false;
  }

 private:
  void follow() {
    for (QTextDocument* document : label_.findChildren<QTextDocument*>()) {
      QTextOption option = document->defaultTextOption();
      const Qt::LayoutDirection direction = labelDirection(label_.text(), label_.layoutDirection());
      if (option.textDirection() == direction) continue;
      option.setTextDirection(direction);
      document->setDefaultTextOption(option);
    }
  }

  QLabel& label_;
};

}  // namespace

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  setTextColour(*label, colour);
  label->setText(text);
  return label;
}

QLabel* wrappedLabel(const QString& text, const QFont& font, QRgb colour, const QString& key) {
  QLabel* label = plainLabel(text, font, QColor::fromRgba(colour));
  label->setWordWrap(true);
  if (!key.isEmpty()) label->setObjectName(key);
  return label;
}

void documentInTheLabelsDirection(QLabel& label) {
  // Once per label; the keeper is no class of Qt's own to find by type.
  static constexpr char kept[] = "documentInTheLabelsDirection";
  if (label.property(kept).toBool()) return;
  label.setProperty(kept, true);
  new DocumentDirection(label);
}

void selectableText(QLabel& label, Qt::TextInteractionFlags flags) {
  label.setTextInteractionFlags(flags);
  documentInTheLabelsDirection(label);
}

void asTheCoreWroteIt(QWidget& label) { label.setLayoutDirection(Qt::LeftToRight); }

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, colour);
  widget.setPalette(colours);
}

}  // namespace quillet::app
