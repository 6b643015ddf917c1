/*
 * Picks built-in label sets by language code and joins their keywords or their title words into
 * one list. Both lookups walk the same catalogue and ask of each set whether it was selected, so a
 * repeated code adds nothing twice and an unknown one adds nothing.
 */
#include "scanner/label_catalogue.h"

#include "scanner/rules/label_sets.h"

#include <algorithm>

namespace quillet {
namespace {

bool selected(const LabelRuleSet& set, std::span<const std::string> codes) {
  return std::find(codes.begin(), codes.end(), set.code) != codes.end();
}

}  // namespace

std::vector<LabelRuleSet> label_rule_sets() {
  std::vector<LabelRuleSet> sets;
  sets.push_back(german_label_set());
  sets.push_back(english_label_set());
  sets.push_back(swedish_label_set());
  return sets;
}

std::vector<LabelKeyword> label_keywords_for(std::span<const std::string> codes) {
  std::vector<LabelKeyword> keywords = universal_pack().keywords;
  for (LabelRuleSet& set : label_rule_sets()) {
    if (!selected(set, codes)) continue;
    // The sets were built for this call alone, so their entries can be moved out.
    keywords.insert(keywords.end(), std::make_move_iterator(set.keywords.begin()),
                    std::make_move_iterator(set.keywords.end()));
  }
  return keywords;
}

// Without a matching code the list is empty, as the universal pack is not consulted here.
std::vector<std::string> titles_for(std::span<const std::string> codes) {
  std::vector<std::string> titles;
  for (LabelRuleSet& set : label_rule_sets()) {
    if (!selected(set, codes)) continue;
    titles.insert(titles.end(), std::make_move_iterator(set.titles.begin()), std::make_move_iterator(set.titles.end()));
  }
  return titles;
}

}  // namespace quillet
