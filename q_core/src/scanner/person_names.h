// Names of people in one text for one language pack: after salutations and
// titles, from the name bank, by their shape, in signatures and beside roles,
// and firms by their legal forms. Each reason decides whether its hit is
// protected at once or offered for the user's word.
#pragma once

#include "scanner/language_pack.h"
#include "scanner/scan_records.h"
#include "scanner/word_ids.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

// Hits in the order of the passes (text order within one), then those of the
// pack's own detectors. Never fails.
std::vector<ScanHit> find_person_names(std::string_view text, const LanguagePack& pack,
                                       std::span<const ScanUserName> user_names);
// The same over the text's words (split_words of it), split once for all packs.
std::vector<ScanHit> find_person_names(std::string_view text, const std::vector<WordSpan>& words,
                                       const LanguagePack& pack, std::span<const ScanUserName> user_names);
// The same hits added to the end of `hits`, which holds those of the scan so
// far; `ids` numbers the words.
void add_person_names(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                      const LanguagePack& pack, std::span<const ScanUserName> user_names,
                      std::vector<ScanHit>& hits);

// For each person hit that starts where a word starts: that word in match form
// (trimmed of punctuation and dots, normalised, lower-cased).
std::vector<std::string> first_words_of_person_hits(const std::vector<ScanHit>& hits,
                                                    const std::vector<WordSpan>& words);

std::vector<std::pair<std::uint64_t, std::uint64_t>> person_hit_spans(std::span<const ScanHit> hits);

}  // namespace quillet
