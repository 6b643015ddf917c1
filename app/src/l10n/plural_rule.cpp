/*
 * Picks the plural form for a count from fixed answers for small counts and ICU's plural rules,
 * and lists the forms a language can reach. Both public functions get their rules from rulesFor,
 * which builds them anew on every call, and both have an answer ready when ICU fails: other for a
 * count, one and other for a language.
 */
#include "plural_rule.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <memory>

namespace quillet::l10n {

namespace {

std::unique_ptr<icu::PluralRules> rulesFor(QStringView language) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::PluralRules> rules(
      icu::PluralRules::forLocale(icu::Locale(language.toLatin1().constData()), status));
  if (U_FAILURE(status)) return nullptr;
  return rules;
}

bool isCategory(const icu::UnicodeString& category, const char16_t* name) {
  return category == icu::UnicodeString(name);
}

// CLDR's category folded onto the forms a message gives: zero and many have
// no form of their own, and two falls back to few before other.
PluralForm formOfCategory(const icu::UnicodeString& category, PluralForms given) {
  if (isCategory(category, u"one")) return PluralForm::one;
  if (isCategory(category, u"two")) {
    if (given.has(PluralForm::two)) return PluralForm::two;
    if (given.has(PluralForm::few)) return PluralForm::few;
    return PluralForm::other;
  }
  if (isCategory(category, u"few") && given.has(PluralForm::few)) return PluralForm::few;
  return PluralForm::other;
}

}  // namespace

PluralForm choosePluralForm(QStringView language, quint32 count, PluralForms given) {
  // Settled before ICU is asked, because CLDR may differ: French puts 0 in its category one, but
  // here it takes other.
  if (count == 0) return PluralForm::other;
  if (count == 1) return PluralForm::one;
  if (count == 2 && given.has(PluralForm::two)) return PluralForm::two;
  auto rules = rulesFor(language);
  if (!rules) return PluralForm::other;
  // In Arabic 3 and 103 are few, while 11 is many and so ends as other. A message without few gets
  // other for 3 as well.
  return formOfCategory(rules->select(static_cast<double>(count)), given);
}

PluralForms pluralFormsReached(QStringView language) {
  PluralForms reached;
  // These two need no ICU category, since choosePluralForm returns them for 1 and 0 in every
  // language.
  reached.add(PluralForm::one);
  reached.add(PluralForm::other);
  auto rules = rulesFor(language);
  if (!rules) return reached;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
  if (U_FAILURE(status) || !keywords) return reached;
  while (const icu::UnicodeString* keyword = keywords->snext(status)) {
    if (U_FAILURE(status)) break;
    if (isCategory(*keyword, u"two")) reached.add(PluralForm::two);
    if (isCategory(*keyword, u"few")) reached.add(PluralForm::few);
  }
  return reached;
}

}  // namespace quillet::l10n
