// Turning a text with tokens back into what the user sees: each token becomes
// the value it stands for, or stays as written and is marked so.
#pragma once

#include "tokens/token_table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

enum class Piece : std::uint8_t { Words, Restored, Unresolved };

struct Segment {
  std::string text;
  Piece piece = Piece::Words;
  bool operator==(const Segment&) const = default;
};

// Segments joined give the text as shown; consecutive plain text is one
// words segment and every token occurrence has a segment of its own.
struct RestoredSegments {
  std::vector<Segment> segments;
  std::vector<std::string> unresolved;  // distinct, in order of first appearance
};

using TokenLookup = std::function<std::optional<std::string>(std::string_view token)>;

// Restores only the listed tokens: from the table, else from the lookup. A
// well-formed token that is not listed stays a token even when the table
// holds it.
RestoredSegments restore_segments(std::string_view text, const TokenTable& table,
                                  const TokenLookup& lookup, std::span<const std::string> listed);

// Appends to a segment list, joining plain text into one words segment.
class SegmentBuilder {
public:
  void words(std::string_view text) { buffer_.append(text); }
  void token(std::string text, Piece piece);
  std::vector<Segment> finish();

private:
  void flush();
  std::string buffer_;
  std::vector<Segment> segments_;
};

}  // namespace quillet
