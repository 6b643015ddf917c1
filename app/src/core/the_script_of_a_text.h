// Whether a text is mostly written in a script its language pack cannot
// read: Arabic script under a pack of a Latin-script language, Latin script
// under the Arabic pack. Such a text is scanned all the same, but the pack's
// words and shapes find next to nothing in it, so the user is told.
#pragma once

#include <QStringView>

namespace quillet::app {

// True when more than half of the text's letters are of the script the pack
// does not read. Only letters count (Unicode letters of any script): digits,
// marks, punctuation and blanks do not, so an amount, an address number or
// the vowel signs of Arabic never tip it. A text without letters, and a pack
// that is not one of "ar", "de", "en", "es", "fr", "sv", give false.
bool mostlyInAScriptThePackDoesNotRead(QStringView text, QStringView pack);

}  // namespace quillet::app
