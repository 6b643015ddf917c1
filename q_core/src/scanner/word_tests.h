// The small questions the name finders and pack detectors ask of single words
// of a scanned text: punctuation trims, name and number shapes, pack word
// lists, and the readers of a title or a name that follows a given word.
#pragma once

#include "types/kinds.h"
#include "scanner/language_pack.h"
#include "scanner/pack_word_sets.h"
#include "scanner/scan_records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Without ! " ( ) , : ; ? « » at either end.
std::string_view trim_punctuation(std::string_view word);
// The same with "." added.
std::string_view trim_punctuation_and_dots(std::string_view word);
// Without any trailing , . : ;
std::string_view without_trailing_separators(std::string_view word);
// trim_punctuation_and_dots without trailing , . : ;
std::string_view stripped_form(std::string_view word);
// Where the word ends once its trailing , . ! " ) : ; ? » are left out.
std::uint64_t word_end(const WordSpan& word);

bool looks_like_number(std::string_view word);
// The tests that read a pack's lists take its word sets, built once per scan.
bool is_name_word(std::string_view word, const PackWordSets& sets);
// is_name_word of a word already put through trim_punctuation_and_dots.
bool is_name_form(std::string_view trimmed, const PackWordSets& sets);
bool is_shape_name_word(const PackWordSets& sets, std::string_view word);
// `lower_case_words` compares after lower-casing.
bool word_in_list(const WordSet& lower_case_words, std::string_view word);
bool has_surname_ending(std::string_view word, const PackWordSets& sets);

bool is_ascii_text(std::string_view text);
// nfc_lower written into `out`, whose storage is reused from call to call:
// ASCII needs neither normalising nor the full mapping, only its capitals lowered.
void nfc_lower_into(std::string_view text, std::string& out);

// Same length, equal once ASCII capitals are mapped onto small letters.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
bool in_list_ignoring_ascii_case(PackWords list, std::string_view word);
bool in_list_exactly(PackWords list, std::string_view word);
// An ASCII capital, or from U+00C0 on a character with the Uppercase property.
bool starts_with_upper_case_letter(std::string_view text);
bool has_lower_case_letter(std::string_view text);
bool ends_with_any(std::string_view word, std::string_view characters);
// The raw word opens with [ { " ( «, which no name does.
bool opens_with_bracket_or_quote(std::string_view word);

struct TitleRun {
  std::size_t next = 0;  // index just after the run
  std::string text;      // the trimmed titles joined by single spaces
};
std::optional<TitleRun> read_title_run(const std::vector<WordSpan>& words, std::size_t start,
                                       const PackWordSets& sets);

struct NameRun {
  std::size_t first = 0;
  std::size_t last = 0;
};
std::optional<NameRun> read_name_run(const std::vector<WordSpan>& words, std::size_t start,
                                     const PackWordSets& sets, bool may_begin_on_new_line);

bool is_user_given_name(std::span<const ScanUserName> names, std::string_view word);
bool is_user_family_name(std::span<const ScanUserName> names, std::string_view word);

ScanHit new_pack_hit(const LanguagePack& pack, std::string_view rule_id, std::uint64_t start,
                     std::uint64_t end, Kind kind, MarkState state, SharedText explanation);

}  // namespace quillet
