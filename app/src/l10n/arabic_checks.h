// Checks that the Arabic texts need and the others do not. A count written in
// digits straight before a singular accusative ("{1} اسماً") is right only for
// 11 to 99, so a count that no plural form chooses stands in a frame that does
// not inflect ("أسماءٌ عددها {1}", "الكلمات الـ{1}", "القيم: {1}"). And in a
// right-to-left line the bidirectional algorithm decides on which side a
// neutral character falls: the colons of "::1" go to the Arabic and it reads
// "1::" unless U+200E stands before it, and a guillemet between two Latin
// words is drawn inside them unless U+200F stands beside it. An arrow is no
// mirrored character: "→" points back in a right-to-left line.
#pragma once

#include "message_keys.h"
#include "text_checks.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace quillet::l10n {

// An integer argument followed by a word that ends in tanwin fath (اً، ةً، ءً),
// and a number written out in the text and followed by one, unless its last
// two digits are 11 to 99 ("8 محرفاً" fails, "32 بايتاً" passes). In a plural
// message the count is read in the few form, whose counts 3 to 10 take a
// plural, and in the other form, which serves 0 and 100 as well.
std::vector<TextFault> checkArabicCounts(const MessageKey& key, std::optional<PluralForm> form,
                                         QStringView text);

// The text laid out in a right-to-left line, with the support address put in:
// every address (an IP literal, an e-mail address, a URL) must read in its own
// order, every guillemet must be drawn with the sentence, not inside a Latin
// run, and every arrow must point the way the line reads.
std::vector<TextFault> checkRightToLeftOrder(QStringView text);

}  // namespace quillet::l10n
