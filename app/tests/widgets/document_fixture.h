// A document text with the features that shift offsets when a view gets
// them wrong — Latin, an Arabic line with an Arabic name, an emoji right
// before a name, a combining accent, CR LF line ends and a form feed — and
// its marks at hand-counted UTF-16 spans, with the value each one marks.
// The views' tests take their text and marks from here; the same text read
// through the core must come back with its marks at these spans.
#pragma once

#include "core/marked_places.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quillet::testing {

struct MarkedDocument {
  QString text;
  std::vector<app::TextMark> marks;
  QStringList values;  // what each mark marks, in the order of the marks
};

MarkedDocument handMadeDocument();

}  // namespace quillet::testing
