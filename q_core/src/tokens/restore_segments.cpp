/*
 * Cuts a text at its token markers and rebuilds it as segments. Plain text gathers in the
 * builder's buffer until a token arrives; the token then closes that run and takes a segment of
 * its own. finish closes the last run and moves the list out, so one builder serves for one text.
 */
#include "tokens/restore_segments.h"

#include "tokens/token_text.h"

#include <algorithm>

namespace quillet {

void SegmentBuilder::flush() {
  if (!buffer_.empty()) segments_.push_back(Segment{std::move(buffer_), Piece::Words});
  // A moved-from string has no promised content, so it is cleared before the next run.
  buffer_.clear();
}

void SegmentBuilder::token(std::string text, Piece piece) {
  flush();
  segments_.push_back(Segment{std::move(text), piece});
}

std::vector<Segment> SegmentBuilder::finish() {
  flush();
  return std::move(segments_);
}

RestoredSegments restore_segments(std::string_view text, const TokenTable& table,
                                  const TokenLookup& lookup, std::span<const std::string> listed) {
  SegmentBuilder out;
  std::vector<std::string> unresolved;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find(kTokenOpen, pos);
    if (open == std::string_view::npos) break;
    out.words(text.substr(pos, open - pos));
    const std::size_t close = text.find(kTokenClose, open + kTokenOpen.size());
    if (close == std::string_view::npos) {
      // The words before the opener are already out; the unclosed rest, opener included, goes out
      // after the loop.
      pos = open;
      break;
    }
    pos = close + kTokenClose.size();
    const std::string_view candidate = text.substr(open, pos - open);

    std::optional<std::string> value;
    if (std::find(listed.begin(), listed.end(), candidate) != listed.end()) {
      if (auto it = table.find(candidate); it != table.end()) value = it->second.value;
      else if (lookup) value = lookup(candidate);
    }
    if (value) {
      out.token(std::move(*value), Piece::Restored);
    } else if (parse_token(candidate)) {
      // Also reached by a listed token that neither the table nor the lookup resolves.
      out.token(std::string(candidate), Piece::Unresolved);
      if (std::find(unresolved.begin(), unresolved.end(), candidate) == unresolved.end())
        unresolved.emplace_back(candidate);
    } else {
      out.words(candidate);
    }
  }
  if (pos < text.size()) out.words(text.substr(pos));
  return RestoredSegments{out.finish(), std::move(unresolved)};
}

}  // namespace quillet
