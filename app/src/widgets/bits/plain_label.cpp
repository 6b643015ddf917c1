#include "widgets/bits/plain_label.h"

#include "widgets/bits/painted_text.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextOption>
#include <QVariant>

#include <vector>

namespace quillet::app {

namespace {

// Keeps the document a selectable or rich label draws through laid out as
// every painted text is (painted_text.h): set again when the label's
// direction changes, and before it paints, since a new text or a new size has
// the label reset the document's options.
class DocumentDirection : public QObject {
 public:
  explicit DocumentDirection(QLabel& label) : QObject(&label), label_(label) {
    label.installEventFilter(this);
    follow(false);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &label_ && (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::Paint)) {
      follow(event->type() == QEvent::Paint);
    }
    return false;
  }

 private:
  void follow(bool painting) {
    const QList<QTextDocument*> documents = label_.findChildren<QTextDocument*>();
    // Each time the label lays its document out, even at the width it had,
    // the layout asks for a paint: held while it paints, or every paint
    // would ask for the next, and a label shown would never rest.
    std::vector<QSignalBlocker> held;
    if (painting) {
      held.reserve(static_cast<std::size_t>(documents.size()));
      for (QTextDocument* document : documents) held.emplace_back(document->documentLayout());
      // The label sets the document's alignment when it lays its text out:
      // asked for a height, it does so now rather than in the paint.
      label_.heightForWidth(label_.width());
    }
    for (QTextDocument* document : documents) {
      const QString text = document->toPlainText();
      const TextLayout layout = textLayoutOn(label_, text, label_.alignment());
      QTextOption option = document->defaultTextOption();
      const Qt::Alignment side = (option.alignment() & ~Qt::AlignHorizontal_Mask) | layout.horizontal;
      if (option.textDirection() != layout.direction || option.alignment() != side) {
        option.setTextDirection(layout.direction);
        option.setAlignment(side);
        document->setDefaultTextOption(option);
      }
      if (painting && !text.isEmpty()) notePainted(label_, text, layout, label_.alignment());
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

void asTheCoreWroteIt(QWidget& label) { readsLeftToRight(label); }

void setTextColour(QWidget& widget, const QColor& colour) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, colour);
  widget.setPalette(colours);
}

}  // namespace quillet::app
