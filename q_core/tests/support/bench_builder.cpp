/*
 * Builds open documents whose text or request already has protected places. Protecting a place
 * takes a token from the bench's table, minting one for a new value, and records the byte range it
 * covers. The text itself stays as it is, while a place in the request also rebuilds the sent form
 * and its list of tokens.
 */
#include "support/bench_builder.h"

#include "support/fixed_keys.h"
#include "tokens/mint_token.h"

#include <algorithm>

namespace quillet::testing {
namespace {

std::string token_for(Bench& bench, std::string_view value, Kind kind) {
  // The lookup goes by value alone, so a value entered as one kind keeps its token when asked for
  // as another.
  if (auto token = token_for_value(bench.tokens, value)) return *token;
  std::string token = mint_token(bench.naming, kind, value, bench.tokens);
  insert_token(bench.tokens, token, TokenEntry{.value = std::string(value), .kind = kind});
  return token;
}

void rebuild_sent_request(Bench& bench) {
  auto places = bench.request_protections;
  // The loop below only moves forward, so places must be in order and must not overlap. Sorting a
  // copy leaves the recorded order alone.
  std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
  std::string sent;
  std::size_t cursor = 0;
  bench.request_tokens.clear();
  for (const auto& p : places) {
    sent.append(bench.request, cursor, p.start - cursor).append(p.token);
    if (std::find(bench.request_tokens.begin(), bench.request_tokens.end(), p.token) ==
        bench.request_tokens.end()) {
      bench.request_tokens.push_back(p.token);
    }
    cursor = p.end;
  }
  sent.append(bench.request, cursor);
  bench.safe_request = std::move(sent);
}

}  // namespace

Bench bench_with_text(std::string text, std::string request) {
  Bench bench;
  bench.number = 7;
  bench.revision = 3;
  bench.naming = fixed_naming(0x11);
  bench.text = std::move(text);
  bench.request = request;
  // The copy above has to come first, since this line moves the string away.
  bench.safe_request = std::move(request);
  return bench;
}

std::string protect_text(Bench& bench, std::size_t start, std::size_t end, Kind kind) {
  std::string token = token_for(bench, std::string_view(bench.text).substr(start, end - start), kind);
  bench.protections.push_back({token, start, end});
  return token;
}

std::string protect_text(Bench& bench, std::string_view value, Kind kind, std::size_t from) {
  // The value must occur at or after from: otherwise find gives npos and the substr in the other
  // overload throws.
  const std::size_t at = bench.text.find(value, from);
  return protect_text(bench, at, at + value.size(), kind);
}

std::string protect_request(Bench& bench, std::string_view value, Kind kind) {
  // Takes the first place that holds the value; there is no offset to reach a later one.
  const std::size_t at = bench.request.find(value);
  std::string token = token_for(bench, value, kind);
  bench.request_protections.push_back({token, at, at + value.size()});
  rebuild_sent_request(bench);
  return token;
}

}  // namespace quillet::testing
