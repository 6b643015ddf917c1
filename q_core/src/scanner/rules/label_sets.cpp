/*
 * Builds a label rule set from the tab-separated lines of one compiled-in table. build_set reads
 * the whole table and keeps the lines whose second field is the wanted code; the first field tells
 * whether a line gives the set's name, a title or a keyword. The public functions differ only in
 * the code and source they pass.
 */
#include "scanner/rules/label_sets.h"

#include "platform/embedded_asset.h"
#include "scanner/language_pack.h"

#include <array>
#include <optional>

QUILLET_DECLARE_ASSET(scanner_label_sets_txt);

namespace quillet {
namespace {

// Must stay in the order of ValueShape, since shape_named casts the index: "bank_code" stands at
// 2, as BankCode does.
constexpr std::array<std::string_view, 11> kShapeNames = {
    "number", "identifier", "bank_code",        "name",       "full_name", "email",
    "word",   "insurance_number", "staff_code", "date",       "line",
};

std::optional<ValueShape> shape_named(std::string_view name) {
  for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
    if (kShapeNames[i] == name) return static_cast<ValueShape>(i);
  }
  return std::nullopt;
}

// Compares with the debug name, so renaming a kind there without changing the table drops its
// rows.
std::optional<Kind> kind_named(std::string_view name) {
  for (Kind kind : kAllKinds) {
    if (kind_debug_name(kind) == name) return kind;
  }
  return std::nullopt;
}

// The table is compiled in and checked by the tests, so a line that does not
// parse is a build defect; it is skipped rather than guessed at.
LabelRuleSet build_set(std::string_view code, Source source) {
  LabelRuleSet set;
  set.code = std::string(code);
  for (std::string_view line : entry_lines(asset_text(asset_scanner_label_sets_txt()))) {
    if (line.starts_with('#')) continue;
    const std::vector<std::string_view> f = tab_fields(line);
    // Each line type reads f[2], so three fields are the least; a keyword row needs exactly seven.
    if (f.size() < 3 || f[1] != code) continue;
    if (f[0] == "set") {
      set.name = std::string(f[2]);
    } else if (f[0] == "title") {
      set.titles.emplace_back(f[2]);
    } else if (f[0] == "row" && f.size() == 7) {
      const std::optional<ValueShape> shape = shape_named(f[4]);
      const std::optional<Kind> kind = kind_named(f[5]);
      // Other states are refused here, so the choice of state below has only two cases to tell
      // apart.
      if (!shape || !kind || (f[6] != "protected" && f[6] != "suggested")) continue;
      set.keywords.push_back(LabelKeyword{
          .id = std::string(f[2]),
          .keyword = std::string(f[3]),
          .code = std::string(code),
          .state = f[6] == "protected" ? MarkState::Protected : MarkState::Suggested,
          .source = source,
          .shape = *shape,
          .kind = *kind,
      });
    }
  }
  return set;
}

}  // namespace

LabelRuleSet universal_pack() { return build_set("zz", Source::GeneralRule); }
LabelRuleSet german_label_set() { return build_set("de", Source::LanguagePack); }
LabelRuleSet english_label_set() { return build_set("en", Source::LanguagePack); }
LabelRuleSet swedish_label_set() { return build_set("sv", Source::LanguagePack); }

}  // namespace quillet
