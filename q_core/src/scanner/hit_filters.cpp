#include "scanner/hit_filters.h"

#include "scanner/rules/label_shapes.h"
#include "text/normalize.h"
#include "text/utf8.h"
#include "text/view_set.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace quillet {

bool same_kind_and_spelling(const ScanException& exception, Kind kind, std::string_view text) {
  return exception.kind == kind && same_normalised_text(exception.text, text);
}

std::optional<std::string_view> hit_text(std::string_view text, const ScanHit& hit) {
  if (hit.start > hit.end || hit.end > text.size()) return std::nullopt;
  if (!is_char_boundary(text, hit.start) || !is_char_boundary(text, hit.end)) return std::nullopt;
  return text.substr(hit.start, hit.end - hit.start);
}

namespace {

bool is_split(const ScanHit& h) { return h.kind == Kind::Person && h.source != Source::Vault; }

// Most person hits are one word of ASCII letters: no white space and no
// separator stands in them, so they need no list of their words.
bool plainly_one_word(std::string_view text, const ScanHit& h, char cut) {
  if (h.start > h.end || h.end > text.size()) return false;
  for (std::size_t i = h.start; i < h.end; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || byte <= ' ' || byte == static_cast<unsigned char>(cut)) return false;
  }
  return true;
}

// A name after a salutation or a title ("Ms Swift", "Herr Bank", "Frau Name")
// is a name whatever else the word can be: the salutation says so.
bool named_after_salutation_or_title(const ScanHit& h) {
  return h.kind == Kind::Person && h.source == Source::LanguagePack &&
         (h.rule.ends_with(":salutation") || h.rule.ends_with(":title"));
}

// The words of a person hit. A separator inside a hit stands between two
// cells (the name pair of a first-name and a last-name column); the hit is
// cut there as well as at white space.
std::vector<ByteSpan> person_words(std::string_view text, const ScanHit& h, FieldSeparator separator) {
  const char cut = static_cast<char>(separator);
  if (cut == 0 || h.end > text.size() || h.start > h.end) return word_spans(text, h.start, h.end);
  std::vector<ByteSpan> words;
  std::size_t from = h.start;
  for (std::size_t at = h.start; at <= h.end; ++at) {
    if (at < h.end && text[at] != cut) continue;
    const std::vector<ByteSpan> part = word_spans(text, from, at);
    words.insert(words.end(), part.begin(), part.end());
    from = at + 1;
  }
  return words;
}

}  // namespace

void split_person_hits(std::string_view text, std::vector<ScanHit>& hits, FieldSeparator separator) {
  // The words of every hit that splits, back to back, and how many each hit
  // becomes. The list then grows in place, filled from its end: in a long
  // document it holds a few hundred thousand hits, and a second list beside
  // it would cost more in fresh memory than the splitting itself.
  std::vector<ByteSpan> parts;
  std::vector<std::uint32_t> counts(hits.size(), 1);
  std::size_t total = 0;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const ScanHit& h = hits[i];
    if (is_split(h) && !plainly_one_word(text, h, static_cast<char>(separator))) {
      const std::vector<ByteSpan> words = person_words(text, h, separator);
      if (words.size() >= 2) {
        parts.insert(parts.end(), words.begin(), words.end());
        counts[i] = static_cast<std::uint32_t>(words.size());
      }
    }
    total += counts[i];
  }
  if (total == hits.size()) return;
  std::size_t from = hits.size();
  hits.resize(total);
  std::size_t to = total;
  std::size_t part = parts.size();
  while (from > 0) {
    ScanHit& h = hits[--from];
    if (counts[from] == 1) {
      if (--to != from) hits[to] = std::move(h);
      continue;
    }
    // The first part takes the hit itself rather than one more copy of its texts.
    for (std::uint32_t k = counts[from]; k-- > 0;) {
      const ByteSpan word = parts[--part];
      ScanHit& into = hits[--to];
      if (k > 0) {
        into = h;
      } else if (to != from) {
        into = std::move(h);
      }
      into.start = word.start;
      into.end = word.end;
    }
  }
}

void drop_label_words(std::string_view text, std::span<const LabelKeyword> keywords, std::vector<ScanHit>& hits) {
  if (keywords.empty()) return;
  LabelWordSet labels(keywords);
  // A long text has the same few spellings in many hits; each is looked up
  // once. A customer list has a hundred thousand spellings that stand once
  // each, so the answers are kept flat, by position, not a node each.
  ViewSet spellings;
  std::vector<bool> is_label;
  std::erase_if(hits, [&](const ScanHit& h) {
    if (h.source != Source::GeneralRule && h.source != Source::LanguagePack) return false;
    if (named_after_salutation_or_title(h)) return false;
    const auto spelled = hit_text(text, h);
    if (!spelled) return false;
    const std::size_t at = spellings.place(*spelled);
    if (at == is_label.size()) is_label.push_back(labels.contains(*spelled));
    return static_cast<bool>(is_label[at]);
  });
}

void drop_taught_exceptions(std::string_view text, std::span<const ScanException> exceptions,
                            std::vector<ScanHit>& hits) {
  if (exceptions.empty()) return;
  // Kind and NFC spelling of every exception, so each hit costs one lookup.
  std::set<std::pair<Kind, std::string>, std::less<>> taught;
  for (const ScanException& e : exceptions) taught.emplace(e.kind, nfc_text(e.text));
  std::erase_if(hits, [&](const ScanHit& h) {
    const auto spelled = hit_text(text, h);
    return spelled && taught.contains(std::pair<Kind, std::string>(h.kind, nfc_text(*spelled)));
  });
}

void drop_hits_on_tokens(std::span<const ByteSpan> tokens, std::vector<ScanHit>& hits) {
  if (tokens.empty()) return;
  std::erase_if(hits, [&](const ScanHit& h) {
    // Tokens are disjoint and in order, so their ends ascend too: the first
    // that ends after the hit's start is the only one that can overlap it.
    const auto it = std::upper_bound(tokens.begin(), tokens.end(), h.start,
                                     [](std::uint64_t start, const ByteSpan& t) { return start < t.end; });
    return it != tokens.end() && it->start < h.end && h.start < it->end;
  });
}

}  // namespace quillet
