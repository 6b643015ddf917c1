#include "scanner/hit_filters.h"

#include "scanner/rules/label_shapes.h"
#include "text/normalize.h"
#include "text/utf8.h"

#include <algorithm>
#include <set>
#include <utility>

namespace quillet {

bool same_kind_and_spelling(const ScanException& exception, Kind kind, std::string_view text) {
  return exception.kind == kind && same_normalised_text(exception.text, text);
}

std::optional<std::string_view> hit_text(std::string_view text, const ScanHit& hit) {
  if (hit.start > hit.end || hit.end > text.size()) return std::nullopt;
  if (!is_char_boundary(text, hit.start) || !is_char_boundary(text, hit.end)) return std::nullopt;
  return text.substr(hit.start, hit.end - hit.start);
}

void split_person_hits(std::string_view text, std::vector<ScanHit>& hits) {
  std::vector<ScanHit> out;
  out.reserve(hits.size());
  for (ScanHit& h : hits) {
    if (h.kind != Kind::Person || h.source == Source::Vault) {
      out.push_back(std::move(h));
      continue;
    }
    const auto words = word_spans(text, h.start, h.end);
    if (words.size() < 2) {
      out.push_back(std::move(h));
      continue;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The last part takes the hit itself rather than one more copy of its texts.
      ScanHit part = i + 1 < words.size() ? h : std::move(h);
      part.start = words[i].start;
      part.end = words[i].end;
      out.push_back(std::move(part));
    }
  }
  hits = std::move(out);
}

void drop_label_words(std::string_view text, std::span<const LabelKeyword> keywords, std::vector<ScanHit>& hits) {
  if (keywords.empty()) return;
  LabelWordSet labels(keywords);
  std::erase_if(hits, [&](const ScanHit& h) {
    if (h.source != Source::GeneralRule && h.source != Source::LanguagePack) return false;
    const auto spelled = hit_text(text, h);
    return spelled && labels.contains(*spelled);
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
