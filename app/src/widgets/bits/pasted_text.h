// What a text field takes from a paste or a drop. Qt 6.4's text control
// reads the first format a source names without asking whether it names
// any, so a clipboard owner that offers nothing (seen after a file dialog)
// brought the program down at the paste keys. The fields people write in
// take nothing from such a source, and everything else as before.
#pragma once

#include <QMimeData>

namespace quillet::app {

// Whether `source` is there and names at least one format.
bool namesAFormat(const QMimeData* source);

// A text field (QTextEdit, QPlainTextEdit) guarded so.
template <class Field>
class PastedText : public Field {
 public:
  using Field::Field;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return namesAFormat(source) && Field::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (namesAFormat(source)) Field::insertFromMimeData(source);
  }
};

}  // namespace quillet::app
