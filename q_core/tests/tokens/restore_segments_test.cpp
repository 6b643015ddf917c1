/*
 * Checks how a text with tokens is cut into pieces: plain words, restored values and tokens left
 * as they are. A token is restored only if the caller lists it and a value is found, in the table
 * or through the lookup function. Tokens that stay are also reported by name.
 */
#include "tokens/restore_segments.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// One token has its value only in the table, the other only in the lookup, so a restored value
// shows which source it came from.
const std::string kHeld = "__Q_AB12_PERSON_1A2B__";
const std::string kFromLookup = "__Q_AB12_EMAIL_3C4D__";

TokenTable table() {
  TokenTable t;
  TokenEntry e;
  e.value = "Anna Berg";
  insert_token(t, kHeld, e);
  return t;
}

std::optional<std::string> lookup(std::string_view token) {
  if (token == kFromLookup) return std::string("anna@example.org");
  return std::nullopt;
}

TEST(RestoreSegments, OnlyListedTokensAreRestored) {
  using P = Piece;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> listed;
    std::vector<Segment> segments;
    std::vector<std::string> unresolved;
  };
  // A token left twice in the text gives two segments but one entry in the unresolved list.
  // Something that merely looks like a token joins the words around it in one segment, and two
  // tokens side by side have no empty segment between them.
  const Case cases[] = {
      {"no tokens", "Hello, bye", {kHeld}, {{"Hello, bye", P::Words}}, {}},
      {"empty text", "", {kHeld}, {}, {}},
      {"listed and held", "Hello " + kHeld + ", bye", {kHeld},
       {{"Hello ", P::Words}, {"Anna Berg", P::Restored}, {", bye", P::Words}}, {}},
      {"held but not listed", "Hello " + kHeld + ", bye " + kHeld, {},
       {{"Hello ", P::Words}, {kHeld, P::Unresolved}, {", bye ", P::Words}, {kHeld, P::Unresolved}},
       {kHeld}},
      {"listed, from the lookup", kFromLookup + "!", {kFromLookup},
       {{"anna@example.org", P::Restored}, {"!", P::Words}}, {}},
      {"listed, no value anywhere", "x __Q_AB12_PHONE_9999__", {"__Q_AB12_PHONE_9999__"},
       {{"x ", P::Words}, {"__Q_AB12_PHONE_9999__", P::Unresolved}}, {"__Q_AB12_PHONE_9999__"}},
      {"no closing underscores", "Hello __Q_AB12_PERSON_1A2B", {kHeld},
       {{"Hello __Q_AB12_PERSON_1A2B", P::Words}}, {}},
      {"malformed candidate stays words", "a __Q_x__ b " + kHeld, {kHeld},
       {{"a __Q_x__ b ", P::Words}, {"Anna Berg", P::Restored}}, {}},
      {"tokens side by side", kHeld + kHeld, {kHeld},
       {{"Anna Berg", P::Restored}, {"Anna Berg", P::Restored}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = restore_segments(c.text, table(), lookup, c.listed);
    EXPECT_EQ(r.segments, c.segments);
    EXPECT_EQ(r.unresolved, c.unresolved);
  }
}

}  // namespace
}  // namespace quillet
