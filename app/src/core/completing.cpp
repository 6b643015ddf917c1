#include "core/completing.h"

#include "core/words_under_a_tap.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace quillet::app::completing {

QStringList theWordsOf(const QString& text) {
  QStringList words;
  qsizetype offset = 0;
  while (offset < text.size()) {
    const std::optional<TextRange> word = wordAt(text, offset);
    if (!word) {
      ++offset;
      continue;
    }
    if (word->end > word->start) words.push_back(text.sliced(word->start, word->end - word->start));
    // Every offset inside the word (and its trailing punctuation) finds a
    // word again; go on from the first that does not.
    ++offset;
    while (offset < text.size() && offset <= word->end && wordAt(text, offset)) ++offset;
  }
  return words;
}

qsizetype lettersTheEyeSees(const QString& text) {
  static const QRegularExpression combining(QStringLiteral(u"\\p{M}"));
  const qsizetype points = text.toUcs4().size();
  return points - text.count(combining);
}

std::optional<QString> theWordOffered(const QStringList& words, const QString& typed, const QStringList& leaveOut) {
  const QString trimmed = typed.trimmed();
  if (lettersTheEyeSees(trimmed) <= 2) return std::nullopt;
  const QString start = trimmed.toLower();
  QStringList left;
  for (const QString& word : leaveOut) left.push_back(word.toLower());

  struct Candidate {
    qsizetype first = 0;
    qsizetype count = 0;
  };
  QHash<QString, qsizetype> byForm;
  std::vector<Candidate> candidates;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString form = words[i].toLower();
    if (!form.startsWith(start) || form == start || left.contains(form)) continue;
    const auto seen = byForm.constFind(form);
    if (seen != byForm.constEnd()) {
      ++candidates[std::size_t(*seen)].count;
    } else {
      byForm.insert(form, qsizetype(candidates.size()));
      candidates.push_back({i, 1});
    }
  }
  // Candidates stand in order of first occurrence, so the first of the
  // highest count wins a tie.
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates) {
    if (!best || c.count > best->count) best = &c;
  }
  if (!best) return std::nullopt;
  return words[best->first];
}

}  // namespace quillet::app::completing
