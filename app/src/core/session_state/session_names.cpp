/*
 * Builds names from a small table of words with one fallback, and recognises them against the same
 * words, whatever language they were built in.
 */
#include "core/session_state/session_names.h"

#include <array>

namespace quillet::app::session_state {

namespace {

struct SessionWord {
  const char16_t* languageCode;
  const char16_t* word;
};

// Changing or dropping a word here would make names already stored with it unrecognised.
constexpr std::array sessionWords{
    SessionWord{u"ar", u"\u062C\u0644\u0633\u0629"},  // جلسة
    SessionWord{u"de", u"Sitzung"},
};

// English and Swedish among them.
constexpr const char16_t* everyOtherLanguage = u"Session";

}  // namespace

QString aSessionCalledIn(const std::optional<QString>& languageCode) {
  if (languageCode) {
    for (const SessionWord& w : sessionWords) {
      // The match is exact, case included: "DE" or "de-AT" gets the fallback.
      if (*languageCode == QStringView(w.languageCode)) return QString::fromUtf16(w.word);
    }
  }
  return QString::fromUtf16(everyOtherLanguage);
}

QString nameForSession(quint32 number, const std::optional<QString>& languageCode) {
  return aSessionCalledIn(languageCode) + u' ' + QString::number(number);
}

bool isTheHouseName(const QString& name, quint32 number) {
  // The blank belongs to the tail, so number 2 does not match "Session 12".
  const QString tail = u' ' + QString::number(number);
  if (!name.endsWith(tail)) return false;
  const QStringView word = QStringView(name).chopped(tail.size());
  for (const SessionWord& w : sessionWords) {
    if (word == QStringView(w.word)) return true;
  }
  return word == QStringView(everyOtherLanguage);
}

}  // namespace quillet::app::session_state
