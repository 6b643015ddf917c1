#include "core/the_clipboard.h"

#include "core/sentences.h"

#include <QClipboard>
#include <QGuiApplication>

namespace quillet::app::the_clipboard {

void emptyTheClipboardFirst() { QGuiApplication::clipboard()->setText(QString()); }

void putOnTheClipboard(const QString& text) {
  emptyTheClipboardFirst();
  QGuiApplication::clipboard()->setText(text);
}

QString andTheClipboardIsEmpty(const QString& sentence) {
  return sentence + u'\n' + sentences::current().andTheClipboardIsEmptySentence();
}

}  // namespace quillet::app::the_clipboard
