// A paste into a text field as people make one: what the clipboard's owner
// offers is put on the clipboard and the paste keys are pressed in the field,
// or it is dropped on the field.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextCursor>

class QWidget;

namespace quillet::app::testing {

// What a source offers.
enum class Offered {
  noSource,   // none at all
  noFormat,   // a source that names no format, as some clipboard owners do
  plainText,  // kOfferedText
  onlyHtml,   // the same words as HTML, and nothing else
};

struct PasteCase {
  const char* name;
  Offered offered;
  bool byTheKeys;  // else dropped on the field
  bool taken;      // the field takes kOfferedText where its cursor stands
};

inline const QString kOfferedText = QStringLiteral("pasted words");

// Every source a field people write in is tried with.
QList<PasteCase> theSourcesOfAPaste();

// Offers the case's source to `field` (a QTextEdit or a QPlainTextEdit) the
// case's way.
void paste(QWidget& field, const PasteCase& paste);

// Tries every source on `field` holding `written`, its cursor at the end:
// one line for each case after which it holds what it should not.
template <class Field>
QStringList pastesThatWentWrong(Field& field, const QString& written) {
  QStringList wrong;
  for (const PasteCase& c : theSourcesOfAPaste()) {
    field.setPlainText(written);
    field.moveCursor(QTextCursor::End);
    field.setFocus();
    paste(field, c);
    const QString expected = c.taken ? written + kOfferedText : written;
    if (field.toPlainText() != expected) {
      wrong << QStringLiteral("%1: \"%2\"").arg(QLatin1String(c.name), field.toPlainText());
    }
  }
  return wrong;
}

}  // namespace quillet::app::testing
