/*
 * Examines one text at a time and returns its faults as a list, empty when nothing was found. The
 * character and spacing checks walk the UTF-16 units; the placeholder checks use the pieces of
 * splitMessage, so they count the same placeholders that fillMessage fills. checkPlaceholders
 * expects the English order in the form argumentOrder returns. No state is kept between calls.
 */
#include "text_checks.h"

#include "message_text.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace quillet::l10n {

using namespace Qt::Literals::StringLiterals;

namespace {

QString codePointName(char32_t c) {
  return u"U+"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0');
}

// Positions are 0-based and count UTF-16 units, so a character outside the BMP takes two.
QString at(qsizetype position) { return u" at "_s + QString::number(position); }

bool isNfc(QStringView text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  // A failure inside ICU counts as normalized, so it is not reported as a fault of the text.
  if (U_FAILURE(status)) return true;
  // This constructor aliases the view's buffer instead of copying it; false says that the buffer
  // need not end in a zero.
  icu::UnicodeString s(false, reinterpret_cast<const UChar*>(text.utf16()),
                       static_cast<int32_t>(text.size()));
  bool normalized = nfc->isNormalized(s, status);
  return U_FAILURE(status) || normalized;
}

}  // namespace

std::vector<TextFault> checkCharacters(QStringView text) {
  std::vector<TextFault> faults;
  // Keeps one fault per kind, so the detail names the first position and later ones are dropped.
  auto once = [&](FaultKind kind, QString detail) {
    bool seen = std::any_of(faults.begin(), faults.end(), [&](auto& f) { return f.kind == kind; });
    if (!seen) faults.push_back({kind, std::move(detail)});
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      // Steps over the low half of a valid pair, which the next round would otherwise report as a
      // lone surrogate.
      ++i;
    } else if (QChar::isSurrogate(c)) {
      once(FaultKind::loneSurrogate, codePointName(c) + at(i));
    } else if (c == 0xFEFF) {
      once(FaultKind::zeroWidthNoBreakSpace, codePointName(c) + at(i));
    } else if (c == 0xFFFD) {
      once(FaultKind::replacementCharacter, codePointName(c) + at(i));
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      once(FaultKind::controlCharacter, codePointName(c) + at(i));
    }
  }
  if (!isNfc(text)) faults.push_back({FaultKind::notNfc, u"the text is not in NFC"_s});
  return faults;
}

// Repeats are skipped: "{2} {1} {2}" gives 1, 0.
std::vector<int> argumentOrder(QStringView text) {
  std::vector<int> order;
  for (const MessagePiece& piece : splitMessage(text)) {
    if (piece.kind == MessagePiece::Kind::argument &&
        std::find(order.begin(), order.end(), piece.argument) == order.end()) {
      order.push_back(piece.argument);
    }
  }
  return order;
}

std::vector<TextFault> checkPlaceholders(const MessageKey& key, std::optional<PluralForm> form,
                                         QStringView text,
                                         const std::vector<int>* englishOrder) {
  std::vector<TextFault> faults;
  std::vector<int> uses(key.argumentCount(), 0);
  int addresses = 0;
  for (const MessagePiece& piece : splitMessage(text)) {
    if (piece.kind == MessagePiece::Kind::malformed) {
      faults.push_back({FaultKind::malformedPlaceholder, u"a brace that opens no placeholder"_s});
    } else if (piece.kind == MessagePiece::Kind::address) {
      ++addresses;
    } else if (piece.kind == MessagePiece::Kind::argument) {
      // With two arguments declared, {3} has index 2 and is unknown; it must not reach uses, which
      // has two entries.
      if (piece.argument < key.argumentCount()) {
        ++uses[piece.argument];
      } else {
        faults.push_back({FaultKind::unknownPlaceholder, piece.text.toString()});
      }
    }
  }
  // Goes through the declared arguments rather than the pieces, so one that is absent from the
  // text is found with 0 uses.
  for (int i = 0; i < key.argumentCount(); ++i) {
    int expected = key.expectedUses(i, form);
    if (uses[i] != expected) {
      faults.push_back({FaultKind::placeholderCount,
                        u"{%1} stands %2 times, not %3"_s.arg(i + 1).arg(uses[i]).arg(expected)});
    }
  }
  if (addresses != (key.address ? 1 : 0)) {
    faults.push_back({FaultKind::placeholderCount,
                      u"{@address} stands %1 times, not %2"_s.arg(addresses).arg(key.address ? 1 : 0)});
  }
  if (englishOrder) {
    std::vector<int> order = argumentOrder(text);
    // Unknown arguments have their own fault already and would otherwise cause a second one here.
    std::erase_if(order, [&](int argument) { return argument >= key.argumentCount(); });
    std::vector<int> expected;
    // Arguments missing from this text are left out of the expected order, as the count check
    // covers them. If English has 0, 1, 2, then "{1} {3}" passes, while "{3} {1}" gives 2, 0
    // against 0, 2 and is a fault. An argument that English does not place also makes the two
    // differ.
    for (int argument : *englishOrder) {
      if (std::find(order.begin(), order.end(), argument) != order.end()) expected.push_back(argument);
    }
    if (order != expected) {
      faults.push_back({FaultKind::placeholderOrder, u"the arguments stand in another order than in English"_s});
    }
  }
  return faults;
}

std::vector<TextFault> checkFrenchSpacing(QStringView text) {
  constexpr char16_t noBreakSpace = 0x00A0;
  std::vector<TextFault> faults;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = text[i].unicode();
    // The first colon of "::1" matches from its own position, the second from the one before it.
    if (c == u':' && (text.sliced(i).startsWith(u"::1") || (i > 0 && text.sliced(i - 1).startsWith(u"::1")))) {
      continue;
    }
    // A mark at the very start is a fault too, having nothing before it. Just U+00A0 is accepted;
    // the narrow U+202F is not.
    if (QStringView(u":;?%\u00BB").contains(QChar(c)) && (i == 0 || text[i - 1] != QChar(noBreakSpace))) {
      faults.push_back({FaultKind::frenchSpacing, u"no no-break space before \""_s + QChar(c) + u"\""_s + at(i)});
    } else if (c == u'\u00AB' && (i + 1 == text.size() || text[i + 1] != QChar(noBreakSpace))) {
      faults.push_back({FaultKind::frenchSpacing, u"no no-break space after «"_s + at(i)});
    }
  }
  return faults;
}

}  // namespace quillet::l10n
