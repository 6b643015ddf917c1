/*
 * Feeds single lines and one mixed letter to find_person_names and compares the hits it returns:
 * rule, covered text, state, kind and explanation, in the order returned. German, English and
 * Swedish run with a small fixture bank so that the known names and their counts stay fixed, while
 * French has no bank and shows the rules that go by shape. Further tests add detectors to a copied
 * pack, to show that they run after the built-in passes, and check two helpers that read first
 * words and spans from a list of hits.
 */
#include "scanner/person_names.h"

#include "scanner/packs/de/german_pack.h"
#include "scanner/packs/en/english_pack.h"
#include "scanner/packs/fr/french_pack.h"
#include "scanner/packs/sv/swedish_pack.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

// Read from disk once and shared by the three test packs. The explanations below quote its size, 2
// given names and 3 surnames after the tier filter, so one more loaded row in names.csv changes
// the expected texts.
const std::string& fixture_bank() {
  static const std::string bank =
      testing::read_file(std::string(QUILLET_FIXTURES_DIR) + "/scanner/names.csv");
  return bank;
}

// A built-in pack with the small fixture bank in place of its own, under a
// locale of its own so the two never share a cache entry.
LanguagePack with_fixture_bank(const LanguagePack& pack, std::string_view locale) {
  LanguagePack copy = pack;
  copy.locale = locale;
  copy.name_bank = fixture_bank();
  return copy;
}

const LanguagePack& german() {
  static const LanguagePack pack = with_fixture_bank(german_pack(), "de-test");
  return pack;
}
const LanguagePack& english() {
  static const LanguagePack pack = with_fixture_bank(english_pack(), "en-test");
  return pack;
}
const LanguagePack& swedish() {
  static const LanguagePack pack = with_fixture_bank(swedish_pack(), "sv-test");
  return pack;
}

struct Found {
  std::string rule;
  std::string text;
  MarkState state;
  Kind kind = Kind::Person;
  bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << f.rule << " [" << f.text << "] " << (f.state == MarkState::Protected ? "protected" : "suggested")
             << (f.kind == Kind::Company ? " company" : "");
}

// Cuts each hit's text out of the input, so the tables can compare words instead of byte offsets.
// start and end are byte positions with end excluded.
std::vector<Found> found(std::string_view text, const std::vector<ScanHit>& hits) {
  std::vector<Found> out;
  for (const ScanHit& hit : hits) {
    out.push_back({hit.rule, std::string(text.substr(hit.start, hit.end - hit.start)), hit.state, hit.kind});
  }
  return out;
}

constexpr auto P = MarkState::Protected;
constexpr auto S = MarkState::Suggested;

// With a bank, salutation, title and signature hits are protected; the other rules only suggest. A
// salutation takes its name from the next line only when it stands alone on its own: "Herr\nHans
// Müller" gives Hans Müller, "Sehr geehrter Herr\nHans Müller" gives nothing.
TEST(PersonNames, EdgeCases) {
  // Company hits are found by walking back from a legal form over capitalised words, connectors
  // and earlier legal forms. A lower-case word, a comma or a line break ends the walk: "Müller
  // GmbH, Weber AG" gives two hits, "Müller GmbH Weber AG" one.
  struct Case {
    const char* name;
    // French stands for packs without a bank. Two capitalised words in a row are enough for a hit
    // there, but four are not, nor are words all in capitals, and words that end in a legal form
    // become a company and no person. Even a title gives only a suggestion.
    const LanguagePack& pack;
    // Line and page breaks in the text are part of the case. A dictionary pair may run across a
    // line feed but not a form feed. A reversed pair such as "Schmidt, Anna" counts at the end of
    // a line or before a tab, but not when one space and a further word follow.
    std::string_view text;
    // Hits come in the order of the passes, and passes may cover the same words: "Dr. med. Anna
    // Schmidt" gives the title hit first and then the dictionary hit for the same two names.
    std::vector<Found> hits;
    // Names passed in here count like names in the bank, whatever their case. "Hans" is not loaded
    // from the bank, so "Hans Schmidt" gives nothing, while "Hans Zelenka" is found once Hans and
    // zelenka are passed in.
    std::vector<ScanUserName> users = {};
  } cases[] = {
      {"salutation", german(), "Sehr geehrter Herr M\u00fcller,", {{"de:salutation", "M\u00fcller", P}}},
      {"salutation alone on its line", german(), "Herr\nHans M\u00fcller",
       {{"de:salutation", "Hans M\u00fcller", P}}},
      {"salutation not alone on its line", german(), "Sehr geehrter Herr\nHans M\u00fcller", {}},
      {"greeting", german(), "Hallo Anna", {{"de:greeting", "Anna", S}}},
      {"salutation and title", german(), "Herr Dr. M\u00fcller", {{"de:salutation", "M\u00fcller", P}}},
      {"surname after two particles", german(), "Herr Prof. Klaus von der Heide,",
       {{"de:salutation", "Klaus von der Heide", P}}},
      {"title run", german(), "Dr. med. Anna Schmidt",
       {{"de:title", "Anna Schmidt", P}, {"de:name-dictionary", "Anna Schmidt", S}}},
      {"name dictionary", german(), "Anna Schmidt", {{"de:name-dictionary", "Anna Schmidt", S}}},
      {"name dictionary across a line feed", german(), "Anna\nSchmidt",
       {{"de:name-dictionary", "Anna\nSchmidt", S}}},
      {"name dictionary not across a page", german(), "Anna\fSchmidt", {}},
      {"name in German quotes", german(), "laut \u201eAnna Schmidt\u201c.",
       {{"de:name-dictionary", "\u201eAnna Schmidt", S}}},  // the opening quote stays, as with «
      {"salutation before a name in typographic quotes", german(), "Herr \u201cM\u00fcller\u201d",
       {{"de:salutation", "\u201cM\u00fcller", P}}},
      {"name dictionary on decomposed letters", german(), "Anna Mu\u0308ller",
       {{"de:name-dictionary", "Anna Mu\u0308ller", S}}},
      {"tier 2 names are not loaded", german(), "Hans Schmidt", {}},
      {"user names count as known", german(), "Hans Zelenka", {{"de:name-dictionary", "Hans Zelenka", S}},
       {{"Hans", ScanUserName::Part::Given}, {"zelenka", ScanUserName::Part::Family}}},
      {"reversed pair at the end of a line", german(), "Schmidt, Anna\nBerlin",
       {{"de:name-reversed-pair", "Schmidt, Anna", S}}},
      {"reversed pair with one space before the next word", german(), "Schmidt, Anna Berlin", {}},
      {"reversed pair with a tab before the next word", german(), "Schmidt, Anna\tBerlin",
       {{"de:name-reversed-pair", "Schmidt, Anna", S}}},
      {"signature under a closing", german(),
       "Mit freundlichen Gr\u00fc\u00dfen\nAnna Schmidt\nGesch\u00e4ftsf\u00fchrerin",
       {{"de:name-dictionary", "Anna Schmidt", S}, {"de:signature", "Anna Schmidt", P}}},
      {"signature above a role", german(), "Karl Weber\nGesch\u00e4ftsf\u00fchrerin",
       {{"de:signature", "Karl Weber", P}}},
      {"signature under a decomposed closing", german(), "Mit freundlichen Gru\u0308\u00dfen\nKarl Weber",
       {{"de:signature", "Karl Weber", P}}},
      {"firm after a lower-case word", german(), "bei M\u00fcller & S\u00f6hne GmbH & Co. KG",
       {{"de:company-form", "M\u00fcller & S\u00f6hne GmbH & Co. KG", S, Kind::Company}}},
      {"firm whose first name begins a line", german(), "bei\nM\u00fcller & S\u00f6hne GmbH & Co. KG",
       {{"de:company-form", "S\u00f6hne GmbH & Co. KG", S, Kind::Company}}},
      // An earlier legal form is taken like any capitalised word, and the
      // walk goes on from where that form's own walk stopped: the firm's hit
      // grows to the later form.
      {"two legal forms", swedish(), "till Nordvik HB AB i dag",
       {{"sv:company-form", "Nordvik HB AB", S, Kind::Company}}},
      {"two legal forms after a connector", swedish(), "till Lind & Berg HB AB i dag",
       {{"sv:company-form", "Lind & Berg HB AB", S, Kind::Company}}},
      {"two legal forms, shape only", french_pack(), "chez Perrin SASU SARL demain",
       {{"fr:company-form", "Perrin SASU SARL", S, Kind::Company}}},
      {"three legal forms", swedish(), "till Nordvik HB AB KB i dag",
       {{"sv:company-form", "Nordvik HB AB KB", S, Kind::Company}}},
      {"two legal forms at the start of a line", swedish(), "i dag\nHB AB",
       {{"sv:company-form", "HB AB", S, Kind::Company}}},
      {"two firms on one line", german(), "bei M\u00fcller GmbH Weber AG",
       {{"de:company-form", "M\u00fcller GmbH Weber AG", S, Kind::Company}}},
      {"a connector after a legal form", german(), "bei M\u00fcller GmbH & Weber AG",
       {{"de:company-form", "M\u00fcller GmbH & Weber AG", S, Kind::Company}}},
      // The walk still stops where the words before a form say so.
      {"a comma after the earlier firm", german(), "bei M\u00fcller GmbH, Weber AG",
       {{"de:company-form", "M\u00fcller GmbH", S, Kind::Company},
        {"de:company-form", "Weber AG", S, Kind::Company}}},
      {"a lower-case legal form is not taken", german(), "bei Weber eG AG",
       {{"de:company-form", "Weber eG", S, Kind::Company}}},
      {"the earlier firm on the line before", swedish(), "till Nordvik HB\nBerg AB",
       {{"sv:company-form", "Nordvik HB", S, Kind::Company}, {"sv:company-form", "Berg AB", S, Kind::Company}}},
      {"given name before a name found earlier", german(), "Herr M\u00fcller kam. Dann kam Hans M\u00fcller",
       {{"de:salutation", "M\u00fcller", P}, {"de:given-name", "Hans", S}}},
      {"given name already inside a person hit", german(), "Herr M\u00fcller kam. Dann kam Hans M\u00fcller",
       {{"de:salutation", "M\u00fcller", P}, {"de:name-dictionary", "Hans M\u00fcller", S}},
       {{"Hans", ScanUserName::Part::Given}}},
      {"shape only", french_pack(), "Jean Dupont", {{"fr:name-shape", "Jean Dupont", S}}},
      {"shape only: capitals", french_pack(), "JEAN DUPONT", {}},
      {"shape only: a firm is no person", french_pack(), "Jean Dupont SARL",
       {{"fr:company-form", "Jean Dupont SARL", S, Kind::Company}}},
      {"shape only: four words", french_pack(), "Jean Paul Marie Dupont", {}},
      {"shape only: title hits are suggested", french_pack(), "Monsieur Dupont", {{"fr:title", "Dupont", S}}},
      {"roles: names after the role", english(), "The director is Anna Berg.",
       {{"en:role-beside-a-name", "Anna Berg", S}}},
      {"roles: names before the role", english(), "Signed by Anna Berg, director",
       {{"en:role-beside-a-name", "Anna Berg", S}}},
      {"roles: nothing known about the names", english(), "Signed by Karl Weber, director", {}},
      {"surname ending", swedish(), "Hej Lars Johansson",
       {{"sv:greeting", "Lars Johansson", S}, {"sv:name-dictionary", "Lars Johansson", S}}},
      {"empty text", german(), "", {}},
  };
  // Two names before a role word need a known name among them: "Anna Berg, director" is offered
  // thanks to Anna, "Karl Weber, director" is not. Once a surname is found, the word before its
  // next occurrence is offered as a given name, unless a person hit already covers it, as the two
  // Hans cases show.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found(c.text, find_person_names(c.text, c.pack, c.users)), c.hits);
  }
}

// Fixes the wording attached to each rule. Most text quoted from the document sits between the
// characters U+2068 and U+2069, which isolate its writing direction from the sentence around it;
// the role texts quote the role word in lower case without them, so "Director" appears as
// «director».
TEST(PersonNames, Explanations) {
  struct Case {
    const char* name;
    const LanguagePack& pack;
    // Variants of a rule have their own text. "Schmidt, Anna" is called a surname and a given
    // name, while "Weber, Anna" vouches only for Anna, as Weber is not in the bank. For "Nordvik
    // HB AB" the last legal form is the one quoted.
    std::string_view text;
    std::string explanation;  // of the first hit
  } cases[] = {
      {"salutation", german(), "Herr Dr. M\u00fcller",
       "a name after \u00ab\u2068Herr Dr.\u2069\u00bb \u2014 in German a salutation names the person who "
       "follows it"},
      {"greeting", german(), "Hallo Anna",
       "a name after \u00ab\u2068Hallo\u2069\u00bb \u2014 in German a greeting is often followed by a name, "
       "which is not the same as naming one \u2014 offered for your word"},
      {"title", german(), "Dr. med. Anna",
       "a name after \u00ab\u2068Dr. med.\u2069\u00bb \u2014 a title introduces the person who follows it"},
      {"name dictionary", german(), "Anna Schmidt",
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of "
       "the 3 surnames in the German name dictionary \u2014 two names in a row, offered for your word"},
      {"name shape", french_pack(), "Jean Dupont",
       "capitalised words in a row, which in French is how a person's name is written \u2014 this build "
       "carries no French name list, so it is offered for your word"},
      {"reversed pair, known surname", german(), "Schmidt, Anna",
       "\u00ab\u2068Schmidt, Anna\u2069\u00bb \u2014 a surname and a given name this build knows, written "
       "the way a list of people is written"},
      {"reversed pair, other", german(), "Weber, Anna",
       "\u00ab\u2068Anna\u2069\u00bb is a given name this build knows, and \u00ab\u2068Weber\u2069\u00bb "
       "stands before it with a comma \u2014 the way a list of people is written"},
      {"signature after a closing", german(), "Mit freundlichen Gr\u00fc\u00dfen\nKarl Weber",
       "a name on its own line under a closing formula \u2014 that is a signature"},
      {"signature before a role", german(), "Karl Weber\nInhaber",
       "a name on its own line above what the person's role is \u2014 that is a signature"},
      {"names after a role", english(), "The director is Karl Weber",
       "\u00abdirector\u00bb names what a person does, and two names follow it \u2014 offered for your word"},
      {"names before a role", english(), "by Anna Weber, Director",
       "\u00abdirector\u00bb names what a person does, and it follows two names \u2014 offered for your word"},
      {"company form", german(), "bei Weber GmbH",
       "a name ending in \u00ab\u2068GmbH\u2069\u00bb, which is a legal form in German \u2014 probably this "
       "client's company"},
      {"company form after another", swedish(), "till Nordvik HB AB",
       "a name ending in \u00ab\u2068AB\u2069\u00bb, which is a legal form in Swedish \u2014 probably this "
       "client's company"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hits = find_person_names(c.text, c.pack, {});
    // front() needs at least one hit, so an empty result ends the test here.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().explanation, c.explanation);
    EXPECT_EQ(hits.front().source, Source::LanguagePack);
    EXPECT_TRUE(hits.front().claimants.empty());
  }
  // Stands apart from the table because the given-name hit is the second one: the salutation finds
  // Müller first, and only then can the word before the second Müller be taken. Hans is not among
  // the loaded names, so the dictionary adds no hit of its own.
  const auto given = find_person_names("Herr M\u00fcller. Dann Hans M\u00fcller", german(), {});
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[1].explanation,
            "the word before a name this document already names \u2014 a given name belongs to the person "
            "whose surname follows it, offered for your word");
}

// Marks the first word as a protected person and appends it, so what the passes found stays in
// front. front() relies on a text with at least one word.
void add_protected_person(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  ScanHit hit;
  hit.rule = "test:first";
  hit.start = words.front().start;
  hit.end = words.front().end();
  hit.state = MarkState::Protected;
  hit.kind = Kind::Person;
  hits.push_back(hit);
}

// Marks the last word, "0612" in both cases, with a kind other than Person, to show that the
// shape-only rule leaves such hits alone.
void add_protected_phone(const std::vector<WordSpan>& words, std::vector<ScanHit>& hits) {
  ScanHit hit;
  hit.rule = "test:second";
  hit.start = words.back().start;
  hit.end = words.back().end();
  hit.state = MarkState::Protected;
  hit.kind = Kind::Phone;
  hits.push_back(hit);
}

TEST(PersonNames, PackDetectorsRunAfterThePassesInTableOrder) {
  // The table order is the order of running, so "first" must come before "second" in the hits.
  static const PackDetector detectors[] = {{"first", add_protected_person}, {"second", add_protected_phone}};
  struct Case {
    const char* name;
    const LanguagePack& base;
    std::string_view text;
    // Expected state of the detector's person hit: unchanged with a bank, lowered to suggested
    // where names go by shape only.
    MarkState person_state;
  } cases[] = {
      {"a pack with a bank keeps the detectors' states", german(), "Herr Dupont 0612", P},
      {"a shape-only pack offers every person hit", french_pack(), "Monsieur Dupont 0612", S},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy, so the shared pack gets no detectors and other tests see it unchanged.
    LanguagePack pack = c.base;
    pack.detectors = detectors;
    const auto hits = find_person_names(c.text, pack, {});
    // One hit comes from the passes, Dupont after "Herr" or "Monsieur", and one from each
    // detector; the indexes below depend on that count.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1].rule, "test:first");
    EXPECT_EQ(hits[1].state, c.person_state);
    EXPECT_EQ(hits[2].rule, "test:second");
    EXPECT_EQ(hits[2].state, P);  // not a person
  }
}

// The two helpers treat the hits differently: first words are given only for person hits that
// begin where a word begins, trimmed and lower-cased, while spans are given for every person hit
// with its offsets as they are.
TEST(PersonNames, FirstWordsAndSpansOfPersonHits) {
  const std::string_view text = "Dr. \u00abM\u00dcLLER\u00bb and Anna";
  // Four words: "Dr.", "«MÜLLER»", "and", "Anna". The quotes belong to the second word, whose span
  // begins at the opening quote.
  const auto words = split_words(text);
  std::vector<ScanHit> hits(4);
  hits[0].kind = Kind::Person;  // starts at "Dr."
  hits[0].start = 0;
  hits[0].end = 3;
  hits[1].kind = Kind::Person;  // starts at the quoted name
  hits[1].start = words[1].start;
  hits[1].end = words[1].end();
  hits[2].kind = Kind::Company;  // not a person
  hits[2].start = words[3].start;
  hits[2].end = words[3].end();
  hits[3].kind = Kind::Person;  // inside a word
  // One byte past the start of "Anna", where no word begins, so this hit adds a span but no first
  // word.
  hits[3].start = words[3].start + 1;
  hits[3].end = words[3].end();
  EXPECT_EQ(first_words_of_person_hits(hits, words), (std::vector<std::string>{"dr", "m\u00fcller"}));
  using Spans = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  EXPECT_EQ(person_hit_spans(hits), (Spans{{0, 3}, {words[1].start, words[1].end()}, {words[3].start + 1, words[3].end()}}));
}

// A letter in three languages, read by each of the three packs in turn.
TEST(PersonNames, MixedLetter) {
  // Every pack reads the same text and picks out what its own lists know: "Herr" is a salutation
  // in the German and Swedish packs, "Mr" in the English one, and of the two firms the German pack
  // finds the GmbH and the Swedish pack the AB. The line breaks matter, since the signature rule
  // needs the name on a line of its own.
  constexpr std::string_view letter =
      "Sehr geehrter Herr M\u00fcller,\n"
      "Dear Mr Smith, Hej Lars Johansson,\n"
      "\n"
      "the director is Anna Berg; the contract goes to Nordic Trade AB and to Weber & Partner GmbH.\n"
      "It was signed by Anna Schmidt, director of finance.\n"
      "\n"
      "Mit freundlichen Gr\u00fc\u00dfen\n"
      "Anna Schmidt\n"
      "Gesch\u00e4ftsf\u00fchrerin\n";
  struct Expected {
    std::string rule;
    std::string text;
    MarkState state;
    Kind kind;
    std::string explanation;
  };
  // Hits are grouped by pass, not by place: in English both Anna Schmidt dictionary hits come
  // before Anna Berg's role hit, though Anna Berg stands earlier in the letter. Berg is not in the
  // bank, so only the role rule finds that name.
  struct Case {
    const char* name;
    const LanguagePack& pack;
    // Anna Schmidt is written twice in the letter and so gives two dictionary hits in each pack.
    // With German the second also follows the closing line and adds a protected signature. With
    // English "Hej" stands right before Lars, the first word of an earlier person hit, so the
    // given-name rule offers it.
    std::vector<Expected> hits;
  } cases[] = {
      {"German", german(), {
      {"de:salutation", "M\u00fcller", P, Kind::Person,
       "a name after \u00ab\u2068Herr\u2069\u00bb \u2014 in German a salutation names the person who follows it"},
      {"de:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the German name dictionary \u2014 two names in a row, offered for your word"},
      {"de:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the German name dictionary \u2014 two names in a row, offered for your word"},
      {"de:signature", "Anna Schmidt", P, Kind::Person,
       "a name on its own line under a closing formula \u2014 that is a signature"},
      {"de:company-form", "Weber & Partner GmbH", S, Kind::Company,
       "a name ending in \u00ab\u2068GmbH.\u2069\u00bb, which is a legal form in German \u2014 probably this client's company"},
      }},
      {"English", english(), {
      {"en:salutation", "Smith", P, Kind::Person,
       "a name after \u00ab\u2068Mr\u2069\u00bb \u2014 in English a salutation names the person who follows it"},
      {"en:name-dictionary", "Lars Johansson", S, Kind::Person,
       "\u00ab\u2068Lars\u2069\u00bb is one of the 2 given names and \u00ab\u2068Johansson\u2069\u00bb one of the 3 surnames in the English name dictionary \u2014 two names in a row, offered for your word"},
      {"en:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the English name dictionary \u2014 two names in a row, offered for your word"},
      {"en:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the English name dictionary \u2014 two names in a row, offered for your word"},
      {"en:role-beside-a-name", "Anna Berg", S, Kind::Person,
       "\u00abdirector\u00bb names what a person does, and two names follow it \u2014 offered for your word"},
      {"en:role-beside-a-name", "Anna Schmidt", S, Kind::Person,
       "\u00abdirector\u00bb names what a person does, and it follows two names \u2014 offered for your word"},
      {"en:given-name", "Hej", S, Kind::Person,
       "the word before a name this document already names \u2014 a given name belongs to the person whose surname follows it, offered for your word"},
      }},
      {"Swedish", swedish(), {
      {"sv:salutation", "M\u00fcller", P, Kind::Person,
       "a name after \u00ab\u2068Herr\u2069\u00bb \u2014 in Swedish a salutation names the person who follows it"},
      {"sv:greeting", "Lars Johansson", S, Kind::Person,
       "a name after \u00ab\u2068Hej\u2069\u00bb \u2014 in Swedish a greeting is often followed by a name, which is not the same as naming one \u2014 offered for your word"},
      {"sv:name-dictionary", "Lars Johansson", S, Kind::Person,
       "\u00ab\u2068Lars\u2069\u00bb is one of the 2 given names and \u00ab\u2068Johansson\u2069\u00bb one of the 3 surnames in the Swedish name dictionary \u2014 two names in a row, offered for your word"},
      {"sv:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the Swedish name dictionary \u2014 two names in a row, offered for your word"},
      {"sv:name-dictionary", "Anna Schmidt", S, Kind::Person,
       "\u00ab\u2068Anna\u2069\u00bb is one of the 2 given names and \u00ab\u2068Schmidt\u2069\u00bb one of the 3 surnames in the Swedish name dictionary \u2014 two names in a row, offered for your word"},
      {"sv:company-form", "Nordic Trade AB", S, Kind::Company,
       "a name ending in \u00ab\u2068AB\u2069\u00bb, which is a legal form in Swedish \u2014 probably this client's company"},
      }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hits = find_person_names(letter, c.pack, {});
    // Stops on a different count, since the loop indexes both lists with i, and prints what was
    // found.
    ASSERT_EQ(hits.size(), c.hits.size()) << ::testing::PrintToString(found(letter, hits));
    for (std::size_t i = 0; i < hits.size(); ++i) {
      SCOPED_TRACE(c.hits[i].rule);
      EXPECT_EQ(hits[i].rule, c.hits[i].rule);
      EXPECT_EQ(letter.substr(hits[i].start, hits[i].end - hits[i].start), c.hits[i].text);
      EXPECT_EQ(hits[i].state, c.hits[i].state);
      EXPECT_EQ(hits[i].kind, c.hits[i].kind);
      EXPECT_EQ(hits[i].explanation, c.hits[i].explanation);
    }
  }
}

}  // namespace
}  // namespace quillet
