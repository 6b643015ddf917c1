// Why a selected place of an open document is protected: who decided, the
// rules and facts behind it, how far the decision reaches, and what the vault
// knows of the selected text. Changes nothing.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "ops/bench.h"
#include "ops/taught/entities.h"
#include "ops/store.h"
#include "ops/taught/taught_reach.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct Explanation {
  std::string why;
  std::vector<std::string> details;
  Kind kind = Kind::Person;
  Scope scope = Scope::Once;
  std::string where_it_applies;
  bool decided_by_you = false;
  std::string token;
  std::uint64_t taught_on = 0;
  std::optional<std::uint32_t> entity;  // with `value`: the vault value holding the text
  std::optional<std::uint32_t> value;
  std::vector<std::string> other_spellings;
  std::uint32_t places = 0;  // protections with the same token, this one included
  std::optional<TaughtReach> reach;
  bool operator==(const Explanation&) const = default;
};

// What the vault said, read in steps of their own before the explanation is
// built; a locked vault gives nothing and empty maps.
struct ExplainFacts {
  std::optional<ValueSpellings> value;
  std::map<std::uint32_t, std::string> rule_scopes;
  std::map<std::uint32_t, std::string> rule_words;
};

// `span` is in UTF-16 units of the document's text.
Result<Explanation> explain(std::uint32_t session, Span span, StoreSlot& slot = process_store());

// The explanation of the document's first protection over the byte span.
Result<Explanation> build_explanation(const Bench& bench, std::size_t start, std::size_t end,
                                      const ExplainFacts& facts);

// "A German privacy rule" for a rule of a built-in label set's code, else
// "A privacy rule".
std::string describe_rule_id(std::string_view rule);
// One line for a further rule that agrees with a finding.
std::string describe_claimant(std::string_view rule,
                              const std::map<std::uint32_t, std::string>& rule_words);
// The number after "you:u": an optional "+", then decimal digits within 32 bits.
std::optional<std::uint32_t> taught_rule_number(std::string_view rule);

}  // namespace quillet
