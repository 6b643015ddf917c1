/*
 * Splits a text into words and picks, from such a list, the one to offer for a typed beginning.
 * The choice groups the words by lower-case form in one pass, then compares the counts, so one
 * list serves many typed beginnings.
 */
#include "core/completing.h"

#include "core/words_under_a_tap.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace quillet::app::completing {

QStringList theWordsOf(const QString& text) {
  QStringList words;
  const qsizetype size = text.size();
  qsizetype i = 0;
  while (i < size) {
    if (separatesWords(text[i].unicode())) {
      ++i;
      continue;
    }
    qsizetype runEnd = i;
    while (runEnd < size && !separatesWords(text[runEnd].unicode())) ++runEnd;
    // One run holds at most one word: the tap's rule trims its edges.
    const QStringView run = QStringView(text).sliced(i, runEnd - i);
    if (const std::optional<TextRange> word = wordAt(run, 0))
      words.push_back(run.sliced(word->start, word->end - word->start).toString());
    i = runEnd;
  }
  return words;
}

qsizetype lettersTheEyeSees(const QString& text) {
  static const QRegularExpression combining(QStringLiteral(u"\\p{M}"));
  const qsizetype points = text.toUcs4().size();
  // toUcs4 makes one code point of a surrogate pair and each match is one mark, so an e followed
  // by U+0301 gives 2 - 1 = 1 letter.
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
      // The hash holds an index, not a pointer, because the vector may move its elements as it
      // grows.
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
  // With ANNAbel, Anna, Annabel and "ann" typed, annabel counts 2 and anna 1, so ANNAbel is
  // offered, spelled as at its first place.
  return words[best->first];
}

}  // namespace quillet::app::completing
