/*
 * Holds the one catalogue the interface reads and decides whether a language counts as translated.
 * The catalogue lives in a function's static variable, and changing the language assigns to it in
 * place, so references from current() follow the change while copies keep the old language.
 * Languages without a usable translation fall back to English.
 */
#include "core/sentences.h"

#include <array>

namespace quillet::app::sentences {

namespace {

// Dereferenced without a test: the English catalogue has to exist, as the fallbacks below rest on
// it.
AppLocalizations english() { return *lookupAppLocalizations(QLocale(QLocale::English)); }

AppLocalizations& theCurrentOne() {
  // Made on first use, so a caller that comes before any language is chosen reads English.
  static AppLocalizations catalogue = english();
  return catalogue;
}

// The first-run promises: a translator renders every one of them, so a
// catalogue in which all still read as English was never translated.
constexpr std::array<QString (AppLocalizations::*)() const, 7> promises{
    &AppLocalizations::noAccount,
    &AppLocalizations::noAds,
    &AppLocalizations::noAnalytics,
    &AppLocalizations::noQuilletServer,
    &AppLocalizations::originalDataStaysHere,
    &AppLocalizations::onlyTheProtectedVersionIsSent,
    &AppLocalizations::theseRulesWillBeEnabled,
};

}  // namespace

CatalogueLookup builtInCatalogues() { return &lookupAppLocalizations; }

const AppLocalizations& current() { return theCurrentOne(); }

const AppLocalizations& theSentencesAreNow(const QLocale& locale, const CatalogueLookup& lookup) {
  auto found = lookup(locale);
  // A locale without a catalogue switches to English instead of keeping the previous language.
  theCurrentOne() = found ? *found : english();
  return theCurrentOne();
}

bool readsTranslated(const AppLocalizations& catalogue) {
  static const AppLocalizations inEnglish = english();
  for (auto promise : promises) {
    // One promise that differs is enough; the answer is false only when all seven match the
    // English.
    if (std::invoke(promise, catalogue) != std::invoke(promise, inEnglish)) return true;
  }
  return false;
}

bool theListIsWrittenIn(const QString& languageCode, const CatalogueLookup& lookup) {
  // English has to be answered here, because its own catalogue never differs from English and
  // would fail the test below.
  if (languageCode == u"en") return true;
  if (!supportedLanguages().contains(languageCode)) return false;
  const auto catalogue = lookup(QLocale(languageCode));
  return catalogue && readsTranslated(*catalogue);
}

QLocale theLocaleOf(const QString& languageCode, const CatalogueLookup& lookup) {
  return theListIsWrittenIn(languageCode, lookup) ? QLocale(languageCode) : QLocale(QLocale::English);
}

// Without a code the file carries English, whatever language the interface is in.
AppLocalizations theSentencesAFileCarries(const std::optional<QString>& languageCode) {
  const auto catalogue = lookupAppLocalizations(theLocaleOf(languageCode.value_or(QStringLiteral("en"))));
  return catalogue ? *catalogue : english();
}

Qt::LayoutDirection theWayALanguageIsRead(const QString& languageCode) {
  // Qt turns a code it doesn't know into the C locale, which reads left to right.
  return QLocale(languageCode).textDirection();
}

QString theCorrectionSubject(const QString& languageCode) {
  // The sentence is in the interface's language; only the code in it, "fr" shown as "FR", comes
  // from the argument.
  return current().theCorrectionSubject(languageCode.toUpper());
}

}  // namespace quillet::app::sentences
