#include "core/tokens_in_text.h"

namespace quillet::app {

namespace {

constexpr QStringView opening = u"__Q_";

bool upper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool upperOrDigit(QChar c) { return upper(c) || (c >= u'0' && c <= u'9'); }

// The length of the run of units that pass the test, from `at`.
template <typename Test>
qsizetype runOf(QStringView text, qsizetype at, Test test) {
  qsizetype end = at;
  while (end < text.size() && test(text[end])) ++end;
  return end - at;
}

bool underscoreAt(QStringView text, qsizetype at) { return at < text.size() && text[at] == u'_'; }

// The end of the token that begins at `at` (where "__Q_" stands), or -1. No
// part can give back units to the next: each ends where its class ends.
qsizetype tokenEndAt(QStringView text, qsizetype at) {
  qsizetype i = at + opening.size();
  if (runOf(text, i, upperOrDigit) < 4) return -1;
  i += 4;
  if (!underscoreAt(text, i++)) return -1;
  const qsizetype kind = runOf(text, i, upper);
  if (kind == 0) return -1;
  i += kind;
  if (!underscoreAt(text, i++)) return -1;
  const qsizetype tag = runOf(text, i, upperOrDigit);
  if (tag < 4 || tag > 8) return -1;
  i += tag;
  if (!underscoreAt(text, i) || !underscoreAt(text, i + 1)) return -1;
  return i + 2;
}

}  // namespace

std::vector<TextRange> tokensIn(QStringView text) {
  std::vector<TextRange> tokens;
  for (qsizetype i = text.indexOf(opening); i >= 0;) {
    const qsizetype end = tokenEndAt(text, i);
    if (end < 0) {
      i = text.indexOf(opening, i + 1);
      continue;
    }
    tokens.push_back({i, end});
    i = text.indexOf(opening, end);
  }
  return tokens;
}

QString chipLabel(QStringView token) {
  QString label;
  appendChipLabel(label, token);
  return label;
}

void appendChipLabel(QString& out, QStringView token) {
  // As QString::remove would: each "__" from the left, never overlapping.
  qsizetype from = 0;
  for (qsizetype at = token.indexOf(u"__"); at >= 0; at = token.indexOf(u"__", from)) {
    out.append(token.sliced(from, at - from));
    from = at + 2;
  }
  out.append(token.sliced(from));
}

}  // namespace quillet::app
