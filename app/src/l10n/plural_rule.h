// Which plural form of a message a count takes in a language: 0 takes other,
// 1 one, 2 two where the message gives it, and any other count its CLDR
// category by ICU, folded onto the forms the message gives.
#pragma once

#include "message_keys.h"

#include <QStringView>

namespace quillet::l10n {

PluralForm choosePluralForm(QStringView language, quint32 count, PluralForms given);

// The forms the rule can reach in a language, which every plural message of
// that language gives: one and other everywhere, two and few where ICU has
// those categories (Arabic).
PluralForms pluralFormsReached(QStringView language);

}  // namespace quillet::l10n
