/*
 * Pins down what the language-pack lookups return: the order of the packs, how a code finds its
 * pack, the rows shown in listings, and the label keywords and titles gathered for a set of codes.
 * The tests share no state and compare against literal lists, so adding or reordering a pack means
 * changing several of them together. Three orders are kept apart here: that of language_packs(),
 * that of packs(), and that of languages(), which puts the languages with rules first.
 */
#include "scanner/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

TEST(Registry, PacksInRegistryOrder) {
  std::vector<std::string> codes;
  for (const auto& p : language_packs()) codes.emplace_back(p.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"de", "sv", "en", "ar", "fr", "es"}));
}

TEST(Registry, CodesAreComparedExactly) {
  struct Case {
    const char* code;
    bool found;
  };
  const Case cases[] = {{"de", true}, {"de-DE", false}, {"DE", false}, {"nl", false}, {"", false}};
  // The sentence holds a German salutation and a name, so a near miss such as "de-DE" or "DE" that
  // fell back to the German pack would show up as a name found.
  const std::string text = "Sehr geehrter Herr M\u00fcller, wir schreiben Ihnen.";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(find_pack(c.code).has_value(), c.found);
    EXPECT_EQ(!pack_person_names(text, c.code, {}).empty(), c.found);
  }
}

TEST(Registry, HasRulesFor) {
  struct Case {
    const char* code;
    bool has_rules;
  };
  const Case cases[] = {{"ar", true}, {"de", true}, {"en", true}, {"es", true}, {"fr", true},
                        {"sv", true}, {"nl", false}, {"DE", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(has_rules_for(c.code), c.has_rules);
  }
}

TEST(Registry, PackListing) {
  const auto rows = packs();
  std::vector<std::string> codes, names;
  for (const auto& r : rows) {
    codes.push_back(r.code);
    names.push_back(r.name);
  }
  // The listing puts "en" before "sv", unlike language_packs(). The row indices below rest on this
  // order: 0 is "de", 1 "en", 2 "sv", 3 "ar", 4 "fr" and 5 "es".
  EXPECT_EQ(codes, (std::vector<std::string>{"de", "en", "sv", "ar", "fr", "es"}));
  EXPECT_EQ(names, (std::vector<std::string>{"Deutsch (DE)", "English (EN)", "Svenska (SV)",
                                             "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 (AR)",
                                             "Fran\u00e7ais (FR)", "Espa\u00f1ol (ES)"}));
  // An ASSERT, because the lines below index up to rows[5].
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].locale, "de-DE");
  EXPECT_EQ(rows[0].version, "1");
  EXPECT_GT(rows[0].given_names, 0u);
  EXPECT_EQ(rows[0].detector_labels,
            (std::vector<std::string>{"vehicle plates", "local telephone numbers", "street addresses"}));
  EXPECT_EQ(rows[1].detector_labels, (std::vector<std::string>{"uk addresses"}));
  EXPECT_TRUE(rows[2].detector_labels.empty());
  EXPECT_EQ(rows[3].detector_labels, (std::vector<std::string>{"names after a salutation",
                                                               "names the owner's library knows",
                                                               "numbers in Arabic-Indic digits"}));
  EXPECT_GT(rows[3].given_names, 0u);
  for (std::size_t i : {4u, 5u}) {
    EXPECT_EQ(rows[i].given_names, 0u);
    EXPECT_EQ(rows[i].family_names, 0u);
    EXPECT_TRUE(rows[i].attribution.starts_with("No name list: names are offered by their shape only"));
    EXPECT_EQ(rows[i].detector_labels.size(), 5u);
  }
}

TEST(Registry, LabelKeywordsOfTheCodes) {
  auto set_codes = [](const std::vector<std::string>& codes) {
    std::vector<std::string> seen;
    // Runs of the same code collapse into one entry, so the result shows the order of the groups.
    // A code whose keywords came in two separate runs would be listed twice and fail the
    // comparison.
    for (const auto& k : label_keywords_for(codes)) {
      if (seen.empty() || seen.back() != k.code) seen.push_back(k.code);
    }
    return seen;
  };
  // The groups do not follow the order asked for: "sv", "de" comes back as "de", "sv". The "zz"
  // group leads even when no code is given.
  EXPECT_EQ(set_codes({"sv", "de"}), (std::vector<std::string>{"zz", "de", "sv"}));
  EXPECT_EQ(set_codes({"de", "de"}), (std::vector<std::string>{"zz", "de"}));
  EXPECT_EQ(set_codes({}), (std::vector<std::string>{"zz"}));
  EXPECT_EQ(set_codes({"fr"}), (std::vector<std::string>{"zz"}));
  // Compares sizes because set_codes would hide a repeat: two "de" runs back to back collapse into
  // one.
  EXPECT_EQ(label_keywords_for(std::vector<std::string>{"de", "de"}).size(),
            label_keywords_for(std::vector<std::string>{"de"}).size());
}

TEST(Registry, TitlesOfTheCodes) {
  EXPECT_TRUE(titles_for(std::vector<std::string>{"ar", "fr", "es"}).empty());
  EXPECT_EQ(titles_for(std::vector<std::string>{"en"}),
            (std::vector<std::string>{"mr", "mr.", "mrs", "mrs.", "ms", "ms.", "miss", "dr", "dr.", "prof", "prof."}));
  const auto both = titles_for(std::vector<std::string>{"sv", "de"});
  EXPECT_EQ(both.front(), "herr");
  EXPECT_EQ(both.back(), "prof.");
  EXPECT_EQ(both.size(), 11u + 7u);
}

TEST(Registry, UnknownPackRowIsEmpty) {
  // An unknown code still gives a row, with the code and name passed in and the rest empty or
  // zero.
  EXPECT_EQ(pack_row("nl", "Nederlands"), (PackRow{"nl", "Nederlands", "", "", {}, "", 0, 0}));
}

TEST(Registry, LanguageListing) {
  const auto rows = languages();
  ASSERT_EQ(rows.size(), 76u);
  const std::vector<std::string> with_rules = {"ar", "de", "en", "es", "fr", "sv"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].code);
    EXPECT_EQ(rows[i].has_rules, i < with_rules.size());
    if (i < with_rules.size()) {
      EXPECT_EQ(rows[i].code, with_rules[i]);
    } else if (i > with_rules.size()) {
      // Row 6 is not compared with row 5, since the sorting starts over there: "af" follows "sv".
      // The strict comparison also rules out a code listed twice among the later rows.
      EXPECT_LT(rows[i - 1].code, rows[i].code);
    }
  }
  EXPECT_EQ(rows[0].name, "\u0627\u0644\u0639\u0631\u0628\u064a\u0629");  // no "(AR)" here
  EXPECT_EQ(rows[6], (LanguageRow{"af", "Afrikaans", false}));
  EXPECT_EQ(rows.back(), (LanguageRow{"zh", "\u4e2d\u6587", false}));
}

}  // namespace
}  // namespace quillet
