#include "ops/asking/payload_text.h"

#include "ops/asking/payload_check.h"
#include "platform/checked_math.h"
#include "text/offsets.h"
#include "text/pattern_counts.h"
#include "text/trim.h"
#include "text/utf8.h"
#include "text/view_set.h"
#include "tokens/token_text.h"

#include <algorithm>
#include <array>

namespace quillet {
namespace {

// A token list without repeats, in order of first appearance. Tens of
// thousands of tokens are looked up by hash, not by walking the list; the
// set holds views of the added texts, which outlive it.
class TokenList {
public:
  TokenList(std::vector<std::string>& list, std::size_t expected) : list_(list), listed_(expected) {}
  void add(std::string_view token) {
    if (listed_.insert(token)) list_.emplace_back(token);
  }

private:
  std::vector<std::string>& list_;
  ViewSet listed_;
};

// One token added to a finished list: a single walk of it.
void add_unless_listed(std::vector<std::string>& list, const std::string& token) {
  if (std::find(list.begin(), list.end(), token) == list.end()) list.push_back(token);
}

// The number of times each kind stands in a token list: by a search of the
// table per token for a short list, and for a long one by a single walk of
// the table, which beats tens of thousands of tree searches.
std::array<std::uint32_t, kKindCount> kind_counts(const TokenTable& table, const std::vector<std::string>& tokens) {
  std::array<std::uint32_t, kKindCount> counts{};
  const auto add = [&](Kind kind, std::uint32_t times) {
    auto& count = counts[index_of(kind)];
    count = saturating_add(count, times);
  };
  if (tokens.size() < table.size() / 16) {
    for (const auto& token : tokens) {
      if (const auto it = table.find(token); it != table.end()) add(it->second.kind, 1);
    }
    return counts;
  }
  ViewSet listed(tokens.size());
  std::vector<std::uint32_t> times;  // by position in `listed`
  for (const auto& token : tokens) {
    if (listed.insert(token)) times.push_back(1);
    else ++times[listed.position(token)];
  }
  for (const auto& [token, entry] : table) {
    if (const std::size_t at = listed.position(token); at != ViewSet::npos) add(entry.kind, times[at]);
  }
  return counts;
}

std::uint32_t waiting_findings(const Bench& bench) {
  return saturated_count(static_cast<std::size_t>(std::count_if(
      bench.findings.begin(), bench.findings.end(), is_waiting)));
}

// A protection that can be put in place at the cursor: a real place that does
// not overlap one already placed. Both ends on character boundaries keep the
// cursor off the inside of a character.
bool fits(const Protection& p, std::string_view text, std::size_t cursor) {
  return p.start >= cursor && stands_in(p, text);
}

// The protections that stand as their tokens, by start: each a real place
// that does not overlap one placed before it.
std::vector<const Protection*> placed_protections(const Bench& bench) {
  std::vector<const Protection*> order;
  order.reserve(bench.protections.size());
  for (const auto& p : bench.protections) order.push_back(&p);
  const auto by_start = [](const Protection* a, const Protection* b) { return a->start < b->start; };
  // The list is kept by start; sorting it again cost as much as the rest.
  if (!std::is_sorted(order.begin(), order.end(), by_start)) std::stable_sort(order.begin(), order.end(), by_start);
  std::vector<const Protection*> placed;
  placed.reserve(order.size());
  std::size_t cursor = 0;
  for (const Protection* p : order) {
    if (!fits(*p, bench.text, cursor)) continue;
    placed.push_back(p);
    cursor = p->end;
  }
  return placed;
}

// The fields both builders fill alike.
Payload payload_frame(const Bench& bench, std::uint32_t number, std::optional<PayloadSession> session) {
  Payload payload;
  payload.session = std::move(session);
  payload.number = number;
  payload.document_number = bench.number;
  payload.document_revision = bench.revision;
  payload.waiting = waiting_findings(bench);
  return payload;
}

void add_answer_page_token(Payload& payload, const Bench& bench) {
  if (!bench.answer_page_token) return;
  add_unless_listed(payload.tokens, *bench.answer_page_token);
  payload.answer_page_token = bench.answer_page_token;
}

Result<Payload> checked(Payload payload, const Bench& bench, PayloadCheckMemo* memo = nullptr) {
  if (auto ok = memo ? check_payload(payload, bench, *memo) : check_payload(payload, bench); !ok)
    return fail(ok.error());
  return payload;
}

}  // namespace

void append_with_page_edges(std::string& out, std::string_view piece, std::uint32_t& page,
                            std::uint32_t& units, std::vector<PageEdge>& edges) {
  for (std::size_t i = 0; i < piece.size();) {
    // Most of a document is ASCII, which needs no decoding.
    if (const auto byte = static_cast<unsigned char>(piece[i]); byte < 0x80 && byte != '\f') {
      units = saturating_add(units, std::uint32_t{1});
      ++i;
      continue;
    }
    const auto c = decode_at(piece, i);
    if (c.cp == U'\f') {
      page = saturating_add(page, std::uint32_t{1});
      edges.push_back({units, page});
    }
    units = saturating_add(units, utf16_units(c.cp));
    i += c.length;
  }
  out.append(piece);
}

std::vector<KindTally> tally_kinds(const TokenTable& table, const std::vector<std::string>& tokens) {
  const auto counts = kind_counts(table, tokens);
  std::vector<KindTally> tallies;
  for (Kind kind : kAllKinds) {
    if (counts[index_of(kind)] > 0) tallies.push_back({kind, counts[index_of(kind)]});
  }
  std::sort(tallies.begin(), tallies.end(), [](const KindTally& a, const KindTally& b) {
    return kind_to_stored_code(a.kind) < kind_to_stored_code(b.kind);
  });
  return tallies;
}

Result<Payload> payload_text(const Bench& bench, std::uint32_t number,
                             std::optional<PayloadSession> session, PayloadCheckMemo* memo) {
  Payload payload = payload_frame(bench, number, std::move(session));
  const std::string_view text = bench.text;
  const std::vector<const Protection*> placed = placed_protections(bench);
  // The payload's size is known before it is written, so it is written once,
  // not copied again each time the text outgrows its room.
  std::size_t size = text.size() + kRequestSeparator.size() + bench.safe_request.size() + 1;
  for (const Protection* p : placed) size += p->token.size() - (p->end - p->start);

  TokenList tokens(payload.tokens, bench.tokens.size());
  std::string out;
  out.reserve(size);
  std::size_t cursor = 0;
  std::uint32_t page = 1;
  std::uint32_t units = 0;
  for (const Protection* p : placed) {
    append_with_page_edges(out, text.substr(cursor, p->start - cursor), page, units, payload.page_edges);
    const auto hidden = text.substr(p->start, p->end - p->start);
    // Pages inside a protected place still count, so later page numbers stay right.
    page = saturating_add(page, saturated_count(static_cast<std::size_t>(std::count(hidden.begin(), hidden.end(), '\f'))));
    out += p->token;
    units = saturating_add(units, saturated_count(utf16_units(p->token)));
    tokens.add(p->token);
    payload.places = saturating_add(payload.places, std::uint32_t{1});
    cursor = p->end;
  }
  append_with_page_edges(out, text.substr(cursor), page, units, payload.page_edges);
  std::replace(out.begin(), out.end(), '\f', '\n');

  if (!is_blank(bench.safe_request)) {
    out.append(kRequestSeparator).append(bench.safe_request).append("\n");
  }
  payload.text = std::move(out);
  for (const auto& token : bench.request_tokens) tokens.add(token);
  payload.kind_tallies = tally_kinds(bench.tokens, payload.tokens);
  add_answer_page_token(payload, bench);
  payload.kept_ref = bench.kept_at;
  payload.origin = PayloadOrigin::Document;
  return checked(std::move(payload), bench, memo);
}

Result<Payload> make_payload(const Bench& bench, std::uint32_t number,
                             std::optional<PayloadSession> session, std::string text,
                             std::vector<std::string> tokens, KeptRef kept_ref, PayloadOrigin origin) {
  Payload payload = payload_frame(bench, number, std::move(session));
  TokenList listed(payload.tokens, tokens.size());
  for (auto& token : tokens) listed.add(token);
  const std::vector<std::string> present = tokens_in_text(payload.tokens, text);
  payload.kind_tallies = tally_kinds(bench.tokens, present);
  payload.places = saturated_count(present.size());
  add_answer_page_token(payload, bench);
  payload.text = std::move(text);
  payload.kept_ref = kept_ref;
  payload.origin = origin;
  return checked(std::move(payload), bench);
}

namespace {

// Which of the listed tokens the text holds, by position in the list. A
// well-formed token has "__" only at its two ends, so wherever it stands it
// runs from a "__Q_" to the first "__" after that: one lookup per such place
// finds all of them, where an automaton of tens of thousands of tokens would
// first have to be built. Anything else the list holds that does not stand so
// is searched for as plain bytes.
std::vector<bool> tokens_present(const std::vector<std::string>& tokens, std::string_view text) {
  ViewSet standing(tokens.size());
  for (std::size_t at = text.find(kTokenOpen); at != std::string_view::npos;
       at = text.find(kTokenOpen, at + 1)) {
    const std::size_t close = text.find(kTokenClose, at + kTokenOpen.size());
    if (close == std::string_view::npos) break;
    standing.insert(text.substr(at, close + kTokenClose.size() - at));
  }
  std::vector<bool> present(tokens.size());
  std::vector<std::string> other;
  std::vector<std::size_t> other_at;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (standing.contains(tokens[i])) {
      present[i] = true;
    } else if (!parse_token(tokens[i])) {
      other.push_back(tokens[i]);
      other_at.push_back(i);
    }
  }
  if (!other.empty()) {
    const auto counts = PatternCounts(other).count(text, [](std::size_t, std::size_t) { return true; });
    for (std::size_t i = 0; i < other.size(); ++i) {
      if (counts[i] > 0) present[other_at[i]] = true;
    }
  }
  return present;
}

}  // namespace

std::vector<std::string> tokens_in_text(const std::vector<std::string>& tokens, std::string_view text) {
  const std::vector<bool> present = tokens_present(tokens, text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (present[i]) out.push_back(tokens[i]);
  }
  return out;
}

PayloadView payload_view_of(const Payload& payload) {
  return PayloadView{payload.text,         payload.places,  payload.waiting,
                     payload.page_edges,   payload.kind_tallies, payload.session,
                     payload.answer_page_token,
                     saturated_count(static_cast<std::size_t>(std::ranges::count(tokens_present(payload.tokens, payload.text), true)))};
}

}  // namespace quillet
