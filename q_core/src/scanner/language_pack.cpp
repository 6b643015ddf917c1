/*
 * Splits the raw texts of a language pack into lines and fills the pack from them. A table pairs
 * each word list with its text, so one loop in the constructor serves every list. The lines are
 * views into those texts, which must therefore outlive every use of them.
 */
#include "scanner/language_pack.h"

#include <iterator>

namespace quillet {
namespace {

// Each word list of a pack beside the asset text it is split from.
struct ListField {
  PackWords LanguagePack::*list;
  std::string_view PackTexts::*text;
};

constexpr ListField kListFields[] = {
    {&LanguagePack::salutations, &PackTexts::salutations},
    {&LanguagePack::greetings, &PackTexts::greetings},
    {&LanguagePack::titles, &PackTexts::titles},
    {&LanguagePack::title_continuations, &PackTexts::title_continuations},
    {&LanguagePack::degrees, &PackTexts::degrees},
    {&LanguagePack::function_words, &PackTexts::function_words},
    {&LanguagePack::non_name_words, &PackTexts::non_name_words},
    {&LanguagePack::closing_words, &PackTexts::closing_words},
    {&LanguagePack::roles, &PackTexts::roles},
    {&LanguagePack::copulas, &PackTexts::copulas},
    {&LanguagePack::company_forms, &PackTexts::company_forms},
    {&LanguagePack::company_connectors, &PackTexts::company_connectors},
    {&LanguagePack::surname_endings, &PackTexts::surname_endings},
};
// The constructor's loop runs to kListCount: with fewer rows it would read past the table, with
// more it would leave lists unfilled.
static_assert(std::size(kListFields) == BuiltPack::kListCount);

}  // namespace

// Blank lines are dropped and a carriage return before the line feed is cut, so "a\r\n\r\nb" gives
// "a" and "b". A last line without a line feed still counts.
std::vector<std::string_view> entry_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Unlike blank lines above, empty fields are kept so that columns hold their position: "a\t\tb"
// gives three fields, and an empty line gives one empty field.
std::vector<std::string_view> tab_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
    if (tab == std::string_view::npos) return fields;
    from = tab + 1;
  }
}

BuiltPack::BuiltPack(const PackFacts& facts, const PackTexts& texts) {
  pack_.locale = facts.locale;
  pack_.code = facts.code;
  pack_.display_name = facts.display_name;
  pack_.version = "1";
  pack_.english_name = facts.english_name;
  for (std::size_t i = 0; i < kListCount; ++i) {
    lists_[i] = entry_lines(texts.*kListFields[i].text);
    pack_.*kListFields[i].list = lists_[i];
  }
  pack_.name_bank = texts.name_bank;
  const std::vector<std::string_view> attribution = entry_lines(texts.attribution);
  // Only the first non-blank line is used. It views the asset text, not the local vector, so it
  // stays valid after the constructor returns.
  pack_.attribution = attribution.empty() ? std::string_view{} : attribution.front();
  pack_.shape_only = facts.shape_only;
}

}  // namespace quillet
