// A paste into a text field as people make one: what the clipboard's owner
// offers is put on the clipboard and the paste keys are pressed in the field,
// or it is dropped on the field.
#pragma once

#include <QList>
#include <QString>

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

}  // namespace quillet::app::testing
