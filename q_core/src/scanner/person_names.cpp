#include "scanner/person_names.h"

#include "scanner/name_library.h"
#include "scanner/word_ids.h"
#include "scanner/word_tests.h"
#include "text/normalize.h"
#include "text/user_value.h"
#include "text/utf8.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>

namespace quillet {
namespace {

// Explanations; "{}" is filled in order.
constexpr std::string_view kSalutation =
    "a name after {} \u2014 in {} a salutation names the person who follows it";
constexpr std::string_view kGreeting =
    "a name after {} \u2014 in {} a greeting is often followed by a name, which is "
    "not the same as naming one \u2014 offered for your word";
constexpr std::string_view kTitle =
    "a name after \u00AB{}\u00BB \u2014 a title introduces the person who follows it";
constexpr std::string_view kNameDictionary =
    "\u00AB{}\u00BB is one of the {} given names and \u00AB{}\u00BB one of the {} "
    "surnames in the {} name dictionary \u2014 two names in a row, offered for your "
    "word";
constexpr std::string_view kNameShape =
    "capitalised words in a row, which in {} is how a person's name is written "
    "\u2014 this build carries no {} name list, so it is offered for your word";
constexpr std::string_view kReversedKnownSurname =
    "\u00AB{}\u00BB \u2014 a surname and a given name this build knows, written the "
    "way a list of people is written";
constexpr std::string_view kReversedOther =
    "\u00AB{}\u00BB is a given name this build knows, and \u00AB{}\u00BB stands "
    "before it with a comma \u2014 the way a list of people is written";
constexpr std::string_view kSignatureAfterClosing =
    "a name on its own line under a closing formula \u2014 that is a signature";
constexpr std::string_view kSignatureBeforeRole =
    "a name on its own line above what the person's role is \u2014 that is a signature";
constexpr std::string_view kNamesAfterRole =
    "\u00AB{}\u00BB names what a person does, and two names follow it \u2014 offered "
    "for your word";
constexpr std::string_view kNamesBeforeRole =
    "\u00AB{}\u00BB names what a person does, and it follows two names \u2014 "
    "offered for your word";
constexpr std::string_view kCompanyForm =
    "a name ending in \u00AB{}\u00BB, which is a legal form in {} \u2014 probably "
    "this client's company";
constexpr std::string_view kGivenName =
    "the word before a name this document already names \u2014 a given name belongs "
    "to the person whose surname follows it, offered for your word";

// The pattern with each "{}" filled in order, written into `out`.
void fill_into(std::string_view pattern, std::initializer_list<std::string_view> values, std::string& out) {
  out.clear();
  auto value = values.begin();
  std::size_t at = 0;
  for (std::size_t hole = pattern.find("{}"); hole != std::string_view::npos && value != values.end();
       hole = pattern.find("{}", at)) {
    out += pattern.substr(at, hole - at);
    out += *value++;
    at = hole + 2;
  }
  out += pattern.substr(at);
}

// The pack's lists are written composed; a text may not be.
std::string lower(std::string_view word) { return nfc_lower(word); }

bool on_same_line(const WordSpan& word) { return !word.after_line_break && !word.after_page_break; }

// The match form of a word into `out`, whose storage is reused from word to
// word: normalising leaves ASCII as it is.
void match_form_into(std::string_view word, std::string& out) {
  const std::string_view trimmed = trim_punctuation_and_dots(word);
  if (is_ascii_text(trimmed)) {
    nfc_lower_into(trimmed, out);
  } else {
    out = to_lower_full(normalize_for_matching(trimmed));
  }
}

// Whether an offset lies inside any of a set of spans, which may overlap.
class PointCover {
public:
  explicit PointCover(std::vector<std::pair<std::uint64_t, std::uint64_t>> spans) {
    std::sort(spans.begin(), spans.end());
    for (const auto& [start, end] : spans) {
      if (start >= end) continue;
      if (!merged_.empty() && start <= merged_.back().second) {
        merged_.back().second = std::max(merged_.back().second, end);
      } else {
        merged_.emplace_back(start, end);
      }
    }
  }

  bool contains(std::uint64_t offset) const {
    auto after = std::upper_bound(merged_.begin(), merged_.end(), offset,
                                  [](std::uint64_t x, const auto& span) { return x < span.first; });
    return after != merged_.begin() && offset < std::prev(after)->second;
  }

private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> merged_;
};

class PersonNameFinder {
public:
  PersonNameFinder(std::string_view text, const LanguagePack& pack, const std::vector<WordSpan>& words,
                   const WordIds& ids, std::span<const ScanUserName> users, std::vector<ScanHit>& hits)
      : text_(text), pack_(pack), sets_(pack), words_(words), ids_(ids), users_(users),
        library_(name_library(pack.locale, pack.name_bank)), facts_(ids.distinct(), 0), hits_(hits),
        first_hit_(hits.size()) {}

  void run() {
    salutations_and_greetings();
    titles();
    name_dictionary();
    if (pack_.shape_only) names_by_shape();
    reversed_pairs();
    signatures();
    if (!pack_.roles.empty()) roles();
    company_forms();
    given_names_before_found_names();
  }

private:
  void add(std::string_view reason, std::size_t first, std::size_t last, Kind kind, MarkState state,
           SharedText explanation) {
    hits_.push_back(new_pack_hit(pack_, reason, words_[first].start, word_end(words_[last]), kind,
                                 state, std::move(explanation)));
  }
  void add_person(std::string_view reason, std::size_t first, std::size_t last, MarkState state,
                  SharedText explanation) {
    add(reason, first, last, Kind::Person, state, std::move(explanation));
    person_first_words_.push_back(first);
  }

  // What the passes ask of a word depends on its bytes alone, so each answer
  // is worked out once per distinct word and kept by the word's number: each
  // fact has a bit for its answer and the next bit for "worked out".
  enum Fact : std::uint32_t {
    kSalutationFact = 1u << 0,  // the four of the word's place in the lists come together
    kGreetingFact = 1u << 2,
    kTitleFact = 1u << 4,
    kContinuationFact = 1u << 6,
    kNameWordFact = 1u << 8,
    kGivenFact = 1u << 10,
    kFamilyFact = 1u << 12,
    kFunctionWordFact = 1u << 14,
    kCompanyFormFact = 1u << 16,
    kSurnameEndingFact = 1u << 18,
    kSignatureWordFact = 1u << 20,
    kClosingWordFact = 1u << 22,
    kRoleFact = 1u << 24,          // the word, trimmed, is a role
    kRoleWordFact = 1u << 26,      // the word_in_list form of it is
    kCopulaFact = 1u << 28,
    kFirmWordFact = 1u << 30,     // a firm's name may hold it before a legal form
  };
  template <class Test>
  bool fact(std::size_t i, Fact which, Test test) {
    std::uint32_t& facts = facts_[ids_[i]];
    if ((facts & (which << 1)) == 0) {
      facts |= which << 1;
      if (test()) facts |= which;
    }
    return (facts & which) != 0;
  }
  bool listed(std::size_t i, Fact which) {
    std::uint32_t& facts = facts_[ids_[i]];
    if ((facts & (kSalutationFact << 1)) == 0) {
      const ListMask lists = sets_.any_case.lists_holding(trimmed(i));
      facts |= (kSalutationFact | kGreetingFact | kTitleFact | kContinuationFact) << 1;
      if (lists & pack_list::kSalutations) facts |= kSalutationFact;
      if (lists & pack_list::kGreetings) facts |= kGreetingFact;
      if (lists & pack_list::kTitles) facts |= kTitleFact;
      if (lists & pack_list::kTitleContinuations) facts |= kContinuationFact;
    }
    return (facts & which) != 0;
  }

  std::string_view text(std::size_t i) const { return words_[i].text; }
  // trim_punctuation of word i
  std::string_view trimmed(std::size_t i) const { return trim_punctuation(words_[i].text); }
  // trim_punctuation_and_dots of word i
  std::string_view dotless(std::size_t i) const { return trim_punctuation_and_dots(words_[i].text); }
  std::string_view stripped(std::size_t i) const { return without_trailing_separators(dotless(i)); }
  // What the plain form of word i is in the pack's lists (ignoring ASCII case).
  bool salutation(std::size_t i) { return listed(i, kSalutationFact); }
  bool greeting(std::size_t i) { return listed(i, kGreetingFact); }
  bool title(std::size_t i) { return listed(i, kTitleFact); }
  bool continuation(std::size_t i) { return listed(i, kContinuationFact); }
  bool name_word(std::size_t i) {
    return fact(i, kNameWordFact, [&] { return is_name_form(dotless(i), sets_); });
  }
  // given, family and function_word of the word's stripped form
  bool given_word(std::size_t i) { return fact(i, kGivenFact, [&] { return given(stripped(i)); }); }
  bool family_word(std::size_t i) { return fact(i, kFamilyFact, [&] { return family(stripped(i)); }); }
  bool function_word_at(std::size_t i) {
    return fact(i, kFunctionWordFact, [&] { return function_word(stripped(i)); });
  }
  bool closing_word(std::size_t i) {
    return fact(i, kClosingWordFact, [&] { return sets_.closing_words.contains(dotless(i)); });
  }
  bool role(std::size_t i) { return fact(i, kRoleFact, [&] { return sets_.roles.contains(trimmed(i)); }); }
  bool role_word(std::size_t i) {
    return fact(i, kRoleWordFact, [&] { return word_in_list(sets_.roles, text(i)); });
  }
  bool copula(std::size_t i) { return fact(i, kCopulaFact, [&] { return sets_.copulas.contains(dotless(i)); }); }
  bool firm_word(std::size_t i) {
    return fact(i, kFirmWordFact, [&] {
      const std::string_view q = dotless(i);
      return !q.empty() && !sets_.non_name_words.contains(q) && starts_with_upper_case_letter(q) &&
             !sets_.salutations.contains(q);
    });
  }
  bool surname_ending(std::size_t i) {
    return fact(i, kSurnameEndingFact, [&] { return has_surname_ending(text(i), sets_); });
  }
  bool given(std::string_view word) const {
    return is_known_given_name(library_, word) || is_user_given_name(users_, word);
  }
  bool family(std::string_view word) const {
    return is_known_surname(library_, word) || is_user_family_name(users_, word);
  }
  bool function_word(std::string_view word) const { return sets_.function_words.contains(word); }
  // A name found on every page has the same sentence each time: one string serves them all.
  SharedText fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    fill_into(pattern, values, sentence_);
    return explanations_.intern(sentence_);
  }

  bool try_reversed_pair(std::size_t l);
  bool is_company_form(std::size_t k) {
    return fact(k, kCompanyFormFact, [&] { return is_company_form_word(k); });
  }
  bool is_company_form_word(std::size_t k) const;
  static constexpr std::size_t no_hit = std::numeric_limits<std::size_t>::max();
  // The legal form whose walk back ran last, the word that walk stopped at,
  // and the place of its hit in the list when it made one.
  struct EarlierForm {
    std::size_t word = std::numeric_limits<std::size_t>::max();
    std::size_t first = 0;
    // Its hit in hits_, or no_hit. A plain index: GCC 12 at -O2 takes an
    // optional here for uninitialised.
    std::size_t hit = no_hit;
  };
  std::size_t first_word_of_firm(std::size_t k, const EarlierForm& earlier);

  void salutations_and_greetings();
  void titles();
  void name_dictionary();
  void names_by_shape();
  void reversed_pairs();
  void signatures();
  void roles();
  void company_forms();
  void given_names_before_found_names();


  std::string_view text_;
  const LanguagePack& pack_;
  const PackWordSets sets_;
  const std::vector<WordSpan>& words_;
  const WordIds& ids_;
  std::span<const ScanUserName> users_;
  const NameLibrary& library_;
  std::vector<std::uint32_t> facts_;  // by word number
  // The scan's list, to which this pack's hits are added from first_hit_ on.
  std::vector<ScanHit>& hits_;
  std::size_t first_hit_;
  // The first word of each person hit, in the order of the hits: what
  // first_words_of_person_hits finds, without searching the words for it.
  std::vector<std::size_t> person_first_words_;
  SharedTextPool explanations_;
  std::string sentence_;  // the sentence being filled, its storage reused
};

void PersonNameFinder::salutations_and_greetings() {
  for (std::size_t i = 0; i < words_.size(); ++i) {
    const bool salutation = this->salutation(i);
    if (!salutation && !greeting(i)) continue;
    const std::string_view t = trimmed(i);
    const bool alone = (i == 0 || words_[i].after_line_break) &&
                       (i + 1 == words_.size() || words_[i + 1].after_line_break);
    const std::optional<TitleRun> title = read_title_run(words_, i + 1, sets_);
    const std::size_t start = title ? title->next : i + 1;
    // A salutation alone on its line addresses the name on the next one.
    const auto name = read_name_run(words_, start, sets_, salutation && alone && !title);
    if (!name) continue;
    const std::string introducer = title ? std::string(t) + " " + title->text : std::string(t);
    if (salutation) {
      add_person("salutation", name->first, name->last, MarkState::Protected,
                 fill(kSalutation, {quoted_value(introducer), pack_.english_name}));
    } else {
      add_person("greeting", name->first, name->last, MarkState::Suggested,
                 fill(kGreeting, {quoted_value(introducer), pack_.english_name}));
    }
  }
}

void PersonNameFinder::titles() {
  std::size_t k = 0;
  while (k < words_.size()) {
    // That run belongs to an earlier title or to a salutation.
    const bool follows_title = k > 0 && (title(k - 1) || continuation(k - 1) || salutation(k - 1));
    // A run begins on a title; the word's own answer spares reading it.
    if (follows_title || !title(k)) {
      ++k;
      continue;
    }
    const std::optional<TitleRun> title = read_title_run(words_, k, sets_);
    if (!title) {
      ++k;
      continue;
    }
    if (const auto name = read_name_run(words_, title->next, sets_, false)) {
      add_person("title", name->first, name->last, MarkState::Protected,
                 fill(kTitle, {isolated(title->text)}));
    }
    k = std::max(title->next, k + 1);
  }
}

void PersonNameFinder::name_dictionary() {
  // Written once: a long document has a hit of this pass on every page.
  const std::string given_count = std::to_string(library_.given_names.size());
  const std::string family_count = std::to_string(library_.family_names.size());
  std::size_t i = 0;
  while (i + 1 < words_.size()) {
    if (!name_word(i) || !name_word(i + 1) || words_[i + 1].after_page_break) {
      ++i;
      continue;
    }
    if (!function_word_at(i) && given_word(i) && (family_word(i + 1) || surname_ending(i + 1))) {
      const std::string_view a = stripped(i);
      const std::string_view b = stripped(i + 1);
      add_person("name-dictionary", i, i + 1, MarkState::Suggested,
                 fill(kNameDictionary,
                      {isolated(a), given_count, isolated(b), family_count, pack_.english_name}));
      i += 2;
    } else {
      ++i;
    }
  }
}

void PersonNameFinder::names_by_shape() {
  std::size_t b = 0;
  while (b < words_.size()) {
    if (!is_shape_name_word(sets_, text(b))) {
      ++b;
      continue;
    }
    std::size_t e = b;
    while (!ends_with_any(text(e), ",.:;!?)") && e + 1 < words_.size() && on_same_line(words_[e + 1]) &&
           is_shape_name_word(sets_, text(e + 1))) {
      ++e;
    }
    bool taken = e - b == 1 || e - b == 2;
    // "Jean Dupont SARL" is a firm, not a person.
    if (taken && e + 1 < words_.size() && on_same_line(words_[e + 1])) {
      taken = !sets_.company_forms.contains(trimmed(e + 1)) && !sets_.company_forms.contains(dotless(e + 1));
    }
    if (taken) {
      taken = false;
      for (std::size_t w = b; w <= e && !taken; ++w) {
        const std::string_view form = dotless(w);
        const std::size_t first_length = decode_at(form, 0).length;
        taken = has_lower_case_letter(form.substr(first_length));
      }
    }
    if (taken) {
      add_person("name-shape", b, e, MarkState::Suggested,
                 fill(kNameShape, {pack_.english_name, pack_.english_name}));
    }
    b = e + 1;  // a run of four or more is passed over as a whole
  }
}

void PersonNameFinder::reversed_pairs() {
  std::size_t l = 0;
  while (l + 1 < words_.size()) {
    if (!try_reversed_pair(l)) {
      ++l;
      continue;
    }
    l += 2;
  }
}

// "Schmidt, Anna" in a list of people.
bool PersonNameFinder::try_reversed_pair(std::size_t l) {
  if (!text(l).ends_with(',') || words_[l + 1].after_line_break) return false;
  std::string_view a = dotless(l);
  while (!a.empty() && (a.back() == ',' || a.back() == ':' || a.back() == ';')) a.remove_suffix(1);
  const std::string_view b = stripped(l + 1);
  if (!is_name_word(a, sets_) || !name_word(l + 1)) return false;
  if (function_word(a) || function_word(b) || sets_.non_name_words_any_case.contains(a)) {
    return false;
  }
  if (!given(b)) return false;
  // Only where the columns of a list are set apart: a tab or two spaces.
  if (l + 2 < words_.size() && !words_[l + 2].after_line_break) {
    const std::uint64_t gap_start = word_end(words_[l + 1]);
    const std::string_view gap = text_.substr(gap_start, words_[l + 2].start - gap_start);
    if (gap.find('\t') == std::string_view::npos && gap.find("  ") == std::string_view::npos) return false;
  }
  if (family(a) || has_surname_ending(a, sets_)) {
    add_person("name-reversed-pair", l, l + 1, MarkState::Suggested,
               fill(kReversedKnownSurname, {isolated(std::string(a) + ", " + std::string(b))}));
  } else {
    add_person("name-reversed-pair", l, l + 1, MarkState::Suggested,
               fill(kReversedOther, {isolated(b), isolated(a)}));
  }
  return true;
}

void PersonNameFinder::signatures() {
  // Lines are cut at line feeds; a page break alone does not begin one. The
  // line before ends just before `first`, the next begins at `past`.
  std::size_t past = 0;
  while (past < words_.size()) {
    const std::size_t first = past;
    for (++past; past < words_.size() && !words_[past].after_line_break; ++past) {
    }
    if (past - first < 2 || past - first > 3) continue;
    bool shaped = true;
    for (std::size_t w = first; w < past && shaped; ++w) {
      shaped = fact(w, kSignatureWordFact, [&] {
        return starts_with_upper_case_letter(dotless(w)) && !looks_like_number(text(w)) && !text(w).ends_with(':');
      });
    }
    if (!shaped) continue;
    const bool after_closing = first > 0 && closing_word(first - 1);
    const bool before_role = past < words_.size() && role(past);
    if (after_closing) {
      add_person("signature", first, past - 1, MarkState::Protected, StaticText(kSignatureAfterClosing));
    } else if (before_role) {
      add_person("signature", first, past - 1, MarkState::Protected, StaticText(kSignatureBeforeRole));
    }
  }
}

void PersonNameFinder::roles() {
  const std::size_t n = words_.size();
  for (std::size_t k = 0; k < n; ++k) {
    // "director is Anna Berg"; the role lookup, the dearest test, comes last.
    if (!text(k).ends_with(',') && k + 3 < n && !words_[k + 1].after_line_break &&
        !words_[k + 3].after_page_break && name_word(k + 2) && name_word(k + 3) &&
        copula(k + 1) && role_word(k)) {
      add_person("role-beside-a-name", k + 2, k + 3, MarkState::Suggested,
                 fill(kNamesAfterRole, {lower(dotless(k))}));
    }
    // "Anna Berg, director"
    if (text(k).ends_with(',') && k > 0 && k + 1 < n && !words_[k + 1].after_line_break &&
        role_word(k + 1) && !text(k - 1).ends_with(':') &&
        !words_[k - 1].after_line_break && !words_[k].after_page_break && name_word(k - 1) &&
        name_word(k)) {
      const std::string g_form = normalize_for_matching(dotless(k - 1));
      const std::string s_form = normalize_for_matching(dotless(k));
      const std::string_view g = without_trailing_separators(g_form);
      const std::string_view s = without_trailing_separators(s_form);
      if (given(g) || family(s) || has_surname_ending(text(k), sets_)) {
        add_person("role-beside-a-name", k - 1, k, MarkState::Suggested,
                   fill(kNamesBeforeRole, {lower(dotless(k + 1))}));
      }
    }
  }
}

bool PersonNameFinder::is_company_form_word(std::size_t k) const {
  const std::string_view f = trimmed(k);
  std::string_view bare = f;
  while (!bare.empty() && bare.back() == '.') bare.remove_suffix(1);
  return sets_.company_forms.contains(f) || (bare.size() != f.size() && sets_.company_forms.contains(bare));
}

// Walks back from a legal form to where the firm's name begins. A legal form
// on the way is taken like any other capitalised word ("Nordvik HB AB"): its
// own walk, the last one before this, already found where the name goes on
// to begin, so the walk resumes there instead of reading those words again. A
// line of "Name GmbH" pairs is then still read once.
std::size_t PersonNameFinder::first_word_of_firm(std::size_t k, const EarlierForm& earlier) {
  std::size_t s = k;
  while (s > 0 && !words_[s].after_line_break) {
    const std::size_t p = s - 1;
    if (ends_with_any(text(p), ".:;,")) break;
    const std::string_view q = dotless(p);
    if (sets_.company_connectors.contains(q) || q == "+") {
      // A connector joins two names; the one before it must not begin a line.
      if (p == 0) break;
      const std::string_view before = dotless(p - 1);
      if (before.empty() || !starts_with_upper_case_letter(before) || sets_.non_name_words.contains(before) ||
          words_[p - 1].after_line_break) {
        break;
      }
    } else if (!firm_word(p)) {
      break;
    } else if (is_company_form(p)) {
      // Every word from p to k was read, so no form stands between them.
      assert(p == earlier.word);
      return earlier.first;
    }
    s = p;
  }
  return s;
}

void PersonNameFinder::company_forms() {
  const std::size_t n = words_.size();
  EarlierForm earlier;
  for (std::size_t k = 0; k < n; ++k) {
    if (!is_company_form(k)) continue;
    const std::string_view f = trimmed(k);
    const std::size_t s = first_word_of_firm(k, earlier);
    // Only a walk that took the form before can reach back past it.
    const bool goes_on = s <= earlier.word && earlier.hit != no_hit;
    earlier.word = k;
    earlier.first = s;
    if (s == k) {
      earlier.hit = no_hit;
      continue;
    }
    std::size_t end = k;
    // "GmbH & Co. KG": a limited partnership
    if (k + 3 < n && sets_.company_connectors.contains(dotless(k + 1)) &&
        equals_ignoring_ascii_case(trimmed(k + 2), "co.") && sets_.company_forms.contains(trimmed(k + 3))) {
      end = k + 3;
    }
    ScanHit hit = new_pack_hit(pack_, "company-form", words_[s].start, word_end(words_[end]), Kind::Company,
                               MarkState::Suggested, fill(kCompanyForm, {isolated(f), pack_.english_name}));
    // The firm of the form before goes on to this one ("Nordvik HB AB"): its
    // hit grows instead of a second one around it, so that a line of firms
    // stays a line's worth of hits for what reads each hit's text.
    if (goes_on) {
      hits_[earlier.hit] = std::move(hit);
    } else {
      earlier.hit = hits_.size();
      hits_.push_back(std::move(hit));
    }
  }
}

void PersonNameFinder::given_names_before_found_names() {
  if (person_first_words_.empty()) return;
  std::set<std::string, std::less<>> known;
  std::string form;
  for (std::size_t first : person_first_words_) {
    match_form_into(text(first), form);
    known.insert(form);
  }
  const PointCover covered(person_hit_spans(std::span<const ScanHit>(hits_).subspan(first_hit_)));
  WordAnswers names_a_known_person(ids_);
  std::vector<ScanHit> found;
  for (std::size_t j = 1; j < words_.size(); ++j) {
    const std::size_t before = j - 1;
    // The cheap tests first (the name test is kept from the earlier passes);
    // all of them must hold.
    if (words_[j].after_line_break || ends_with_any(text(before), ",.:;!?") || !name_word(before)) continue;
    const bool known_name = names_a_known_person(j, [&] {
      match_form_into(text(j), form);
      return known.contains(form);
    });
    if (!known_name || covered.contains(words_[before].start)) continue;
    found.push_back(new_pack_hit(pack_, "given-name", words_[before].start, word_end(words_[before]),
                                 Kind::Person, MarkState::Suggested, StaticText(kGivenName)));
  }
  hits_.insert(hits_.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

}  // namespace

std::vector<ScanHit> find_person_names(std::string_view text, const LanguagePack& pack,
                                       std::span<const ScanUserName> user_names) {
  return find_person_names(text, split_words(text), pack, user_names);
}

std::vector<ScanHit> find_person_names(std::string_view text, const std::vector<WordSpan>& words,
                                       const LanguagePack& pack, std::span<const ScanUserName> user_names) {
  std::vector<ScanHit> hits;
  add_person_names(text, words, WordIds(words), pack, user_names, hits);
  return hits;
}

void add_person_names(std::string_view text, const std::vector<WordSpan>& words, const WordIds& ids,
                      const LanguagePack& pack, std::span<const ScanUserName> user_names,
                      std::vector<ScanHit>& hits) {
  const std::size_t first = hits.size();
  PersonNameFinder(text, pack, words, ids, user_names, hits).run();
  for (const PackDetector& detector : pack.detectors) {
    if (detector.detect) detector.detect(words, hits);
  }
  if (pack.shape_only) {
    for (std::size_t i = first; i < hits.size(); ++i) {
      if (hits[i].kind == Kind::Person) hits[i].state = MarkState::Suggested;
    }
  }
}

std::vector<std::string> first_words_of_person_hits(const std::vector<ScanHit>& hits,
                                                    const std::vector<WordSpan>& words) {
  std::vector<std::string> firsts;
  for (const ScanHit& hit : hits) {
    if (hit.kind != Kind::Person) continue;
    const auto word = std::lower_bound(words.begin(), words.end(), hit.start,
                                       [](const WordSpan& w, std::uint64_t start) { return w.start < start; });
    if (word == words.end() || word->start != hit.start) continue;
    match_form_into(word->text, firsts.emplace_back());
  }
  return firsts;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> person_hit_spans(std::span<const ScanHit> hits) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (const ScanHit& hit : hits) {
    if (hit.kind == Kind::Person) spans.emplace_back(hit.start, hit.end);
  }
  return spans;
}

}  // namespace quillet
