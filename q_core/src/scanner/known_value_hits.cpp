#include "scanner/known_value_hits.h"

#include "scanner/spelling_places.h"
#include "text/normalize.h"

#include <algorithm>
#include <map>
#include <optional>

namespace quillet {
namespace {

constexpr StaticText kConflictExplanation =
    "two identities in your vault claim this spelling \u2014 the app will not choose for you";
constexpr StaticText kKnownExplanation = "your vault knows this value";

// The NFC form of the scanned text and the way back to the text's own offsets.
// A text in NFC, nearly every text, is read where it is.
class NfcView {
public:
  explicit NfcView(std::string_view text) : text_(text) {
    if (!is_nfc_text(text)) {
      mapped_ = nfc_with_offsets(text);
      text_ = mapped_->text;
    }
  }

  std::string_view text() const { return text_; }

  // A span of the NFC form as a span of the original. An end that falls inside
  // a normalisation segment widens to the segment's end, so the whole
  // original character stays covered.
  ByteSpan to_original(ByteSpan s) const {
    if (!mapped_) return s;
    const auto& map = mapped_->to_original;
    std::size_t end = s.end;
    while (end < mapped_->text.size() && end > 0 && map[end] == map[end - 1]) ++end;
    return {map[s.start], map[end]};
  }

private:
  std::string_view text_;
  std::optional<NfcWithOffsets> mapped_;
};

struct Group {
  std::vector<const KnownValue*> values;  // input order
};

std::vector<std::string> claimants_of(const Group& g) {
  std::vector<std::string> out;
  for (const KnownValue* v : g.values) out.push_back(v->holder);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The hit every place of this group gets, without its span; none for a single
// holder who wants the value handled by hand.
std::optional<ScanHit> template_hit(const Group& g) {
  const KnownValue& first = *g.values.front();
  ScanHit hit;
  hit.claimants = claimants_of(g);
  hit.source = Source::Vault;
  hit.kind = first.kind;
  if (hit.claimants.size() >= 2) {
    hit.rule = "vault:conflict";
    hit.explanation = kConflictExplanation;
    hit.state = MarkState::Suggested;
    return hit;
  }
  if (first.policy == Policy::Manual) return std::nullopt;
  hit.rule = "vault:" + first.holder;
  hit.explanation = kKnownExplanation;
  hit.state = first.policy == Policy::Always ? MarkState::Protected : MarkState::Suggested;
  return hit;
}

}  // namespace

std::vector<ScanHit> known_value_hits(std::string_view text, std::span<const KnownValue> values) {
  std::vector<ScanHit> hits;
  add_known_value_hits(text, values, hits);
  return hits;
}

void add_known_value_hits(std::string_view text, std::span<const KnownValue> values, std::vector<ScanHit>& hits) {
  if (values.empty() || text.empty()) return;
  std::map<std::string, Group> groups;
  for (const KnownValue& v : values) groups[nfc_text(v.spelling)].values.push_back(&v);

  std::vector<std::string> spellings;
  spellings.reserve(groups.size());
  for (const auto& [spelling, group] : groups) {
    if (template_hit(group)) spellings.push_back(spelling);
  }
  const NfcView nfc(text);
  const SpellingPlaces places(nfc.text(), spellings);
  for (const auto& [spelling, group] : groups) {
    const auto hit = template_hit(group);
    if (!hit) continue;
    for (const ByteSpan found : places.find(spelling)) {
      const ByteSpan span = nfc.to_original(found);
      ScanHit h = *hit;
      h.start = span.start;
      h.end = span.end;
      hits.push_back(std::move(h));
    }
  }
}

}  // namespace quillet
