// Every whole-word place, found without regard to case, of many spellings in
// one long text: the vault's known values in a scanned text, and a document's
// protected values during a scan. One pass over the text's skeleton (lower
// case, white space and hyphens left out) finds where each spelling can
// begin, so thousands of spellings that begin alike (phone numbers of one
// city, addresses of one street) cost no more than thousands that do not.
#pragma once

#include "text/view_set.h"
#include "text/word_search.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class SpellingPlaces {
public:
  // `text` is borrowed and must outlive this.
  SpellingPlaces(std::string_view text, std::span<const std::string> spellings);

  // Exactly find_ignoring_case(text, spelling); a spelling not given to the
  // constructor is searched on its own.
  std::vector<ByteSpan> find(std::string_view spelling) const;
  // The same for the constructor's `given`-th spelling, which `spelling` is,
  // without working out its skeleton again.
  std::vector<ByteSpan> find(std::size_t given, std::string_view spelling) const;

private:
  std::string_view text_;
  // The distinct skeletons of the given spellings, found by position in
  // `known_`. A document's sure values are a hundred thousand spellings that
  // stand once each: a list of places per skeleton cost more in allocations
  // than the pass that fills them, so the places of all of them are one
  // array, those of skeleton k at [first_[k], first_[k + 1]), ascending.
  std::vector<std::string> keys_;
  ViewSet known_;
  std::vector<std::size_t> first_;
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> key_of_given_;  // position in `known_` of each given spelling's, or npos

  std::vector<ByteSpan> find_by_key(std::size_t at, std::string_view spelling) const;
};

// The lower-cased spelling without white space and hyphens: what a match of
// it leaves in the skeleton of a text.
std::string spelling_skeleton(std::string_view spelling);

}  // namespace quillet
