/*
 * Builds the mime data a paste case names and delivers it to a field, either through the clipboard
 * and Ctrl+V or as a drop event sent straight to the widget. The table of cases pairs each source
 * with its way in and says whether the text should arrive.
 */
#include "paste_support.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace quillet::app::testing {

namespace {

// The caller owns the result: the clipboard takes it over on the keys' way, a unique_ptr holds it
// on the drop's.
QMimeData* theSource(Offered offered) {
  switch (offered) {
    case Offered::noSource: return nullptr;
    case Offered::noFormat: return new QMimeData;
    case Offered::plainText: {
      auto* source = new QMimeData;
      source->setText(kOfferedText);
      return source;
    }
    case Offered::onlyHtml: {
      auto* source = new QMimeData;
      source->setHtml(QStringLiteral("<p><b>%1</b></p>").arg(kOfferedText));
      return source;
    }
  }
  return nullptr;
}

}  // namespace

// Only plain text counts as taken; HTML alone must leave the field unchanged.
QList<PasteCase> theSourcesOfAPaste() {
  return {
      {"the keys, a source that names no format", Offered::noFormat, true, false},
      {"the keys, plain text", Offered::plainText, true, true},
      {"the keys, only HTML", Offered::onlyHtml, true, false},
      {"a drop with no source", Offered::noSource, false, false},
      {"a drop that names no format", Offered::noFormat, false, false},
  };
}

void paste(QWidget& field, const PasteCase& paste) {
  if (paste.byTheKeys) {
    // The clipboard keeps a source the case makes; a case with none leaves
    // it as it was.
    if (QMimeData* source = theSource(paste.offered)) QGuiApplication::clipboard()->setMimeData(source);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    return;
  }
  // The event does not own its mime data, so the source must outlive the sendEvent call, which
  // returns once the drop is handled.
  const std::unique_ptr<QMimeData> source(theSource(paste.offered));
  // A scroll area gets its drops through its viewport, so the event goes there and its position is
  // in viewport coordinates.
  auto* area = qobject_cast<QAbstractScrollArea*>(&field);
  QWidget* target = area ? area->viewport() : &field;
  QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction, source.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

}  // namespace quillet::app::testing
