/*
 * Paints a text of runs, finds the first block that holds the number and walks the number's groups
 * through that block's layout. It gives back a sentence naming the first fault, or an empty string
 * when the groups share one line and each stands further right than the one before.
 */
#include "number_groups_support.h"

#include "widgets/bits/restored_text.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::testing {

// Each group is found where the cursor stands between its first two digits:
// a place inside it whichever way its line runs.
QString groupsOutOfOrder(TextOfRuns& text, const QString& number) {
  (void)text.grab();
  const QTextDocument& document = text.document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString written = block.text();
    // One unit replaces one unit, so an offset found in this copy also holds in the block's
    // layout.
    written.replace(QChar::Nbsp, u' ');
    const qsizetype at = written.indexOf(number);
    if (at < 0) continue;
    (void)document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    std::optional<int> onLine;
    qreal left = -1;
    qsizetype from = at;
    for (const QString& group : number.split(u' ')) {
      // For "02 2345 6789" at offset 0 the groups start at 0, 3 and 8, so the cursor is asked for
      // at 1, 4 and 9.
      const int inside = int(from + 1);
      const QTextLine line = layout ? layout->lineForTextPosition(inside) : QTextLine();
      if (!line.isValid()) return u"«"_s + group + u"» is not laid out"_s;
      if (onLine && *onLine != line.lineNumber()) return u"«"_s + group + u"» is on another line"_s;
      onLine = line.lineNumber();
      const qreal x = line.cursorToX(inside);
      if (x <= left) return u"«"_s + group + u"» stands left of the group before it"_s;
      left = x;
      from += group.size() + 1;
    }
    return {};
  }
  return u"no "_s + number + u" in «"_s + document.toPlainText() + u"»"_s;
}

}  // namespace quillet::app::testing
