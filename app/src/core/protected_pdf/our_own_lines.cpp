#include "core/protected_pdf/our_own_lines.h"

#include <algorithm>

namespace quillet::app::protected_pdf {

namespace {

// A footer wraps at most this many lines below its first before the digest.
constexpr qsizetype kFooterReach = 3;

bool isFooterLine(const QString& seen) { return seen.startsWith(QStringLiteral("q-pdf ·")); }
bool isAnswerLine(const QString& seen) { return seen.startsWith(QStringLiteral("q-pdf :")); }

}  // namespace

bool isDigestLine(const QString& trimmedLine) {
  return trimmedLine.size() >= 32 && std::all_of(trimmedLine.cbegin(), trimmedLine.cend(), [](QChar c) {
           return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
         });
}

QString theDocumentWithoutOurOwnLines(const QStringList& pieces) {
  // A file read back ends each page with a form feed; it ends a line as a
  // line feed does, and stays where a page's last kept line ends.
  struct Line {
    QString text;
    bool endsAPage = false;
  };
  const QString joined = pieces.join(QString());
  QList<Line> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= joined.size(); ++i) {
    if (i < joined.size() && joined[i] != u'\n' && joined[i] != u'\f') continue;
    lines.append(Line{joined.mid(start, i - start), i < joined.size() && joined[i] == u'\f'});
    start = i + 1;
  }
  QStringList seen;
  seen.reserve(lines.size());
  for (const Line& line : lines) seen.append(line.text.trimmed().toLower());

  QString text;
  bool anyKept = false;
  bool pageEnded = false;
  bool afterFooter = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (isFooterLine(seen[i])) {
      afterFooter = true;
      // A footer that wrapped: its middle lines go with it when its digest
      // follows alone within reach.
      for (qsizetype j = i + 1; j < lines.size() && j <= i + kFooterReach; ++j) {
        if (isFooterLine(seen[j]) || isAnswerLine(seen[j])) break;
        if (isDigestLine(seen[j])) {
          for (qsizetype k = i; k < j; ++k) pageEnded = pageEnded || lines[k].endsAPage;
          i = j;
          break;
        }
      }
    } else if (isAnswerLine(seen[i])) {
      afterFooter = false;
    } else if (afterFooter && isDigestLine(seen[i])) {
      // Dropped; a footer may leave more than one.
    } else {
      if (anyKept) text += pageEnded ? QChar(u'\f') : QChar(u'\n');
      text += lines[i].text;
      anyKept = true;
      pageEnded = false;
      afterFooter = false;
    }
    pageEnded = pageEnded || lines[i].endsAPage;
  }
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  text.truncate(end);
  return text;
}

}  // namespace quillet::app::protected_pdf
