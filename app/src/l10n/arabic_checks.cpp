/*
 * Finds two kinds of fault in a text and returns them as a list, empty when there are none. The
 * count check cuts the text into pieces and looks at the word right after each number or numeric
 * argument. The order check lays the filled text out with ICU and reads from the embedding levels
 * which way each character runs. The two share no state and can be called in either order.
 */
#include "arabic_checks.h"

#include "message_text.h"

#include <QRegularExpression>

#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

namespace quillet::l10n {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t tanwinFath = 0x064B;
constexpr char16_t alef = 0x0627;
constexpr char16_t alefMaksura = 0x0649;

// The other form serves 0 and 100 to 102 as well as 11 to 99.
bool checksArgument(const MessageKey& key, int argument, std::optional<PluralForm> form) {
  // A plain integer may hold any value, so it is checked in every form; a count is checked only in
  // the two forms whose numbers do not all take the accusative.
  switch (key.argument(argument)) {
    case ArgumentKind::integer: return true;
    case ArgumentKind::count: return form == PluralForm::few || form == PluralForm::other;
    case ArgumentKind::text: return false;
  }
  return false;
}

// Last two digits 11 to 99: the only counts a singular accusative follows.
bool takesTheAccusative(QStringView digits) {
  // Only two digits are converted, so a long number cannot overflow. "111" gives 11 and passes,
  // "105" gives 5 and does not.
  const int lastTwo = digits.right(2).toInt();
  return digits.size() >= 2 && lastTwo >= 11;
}

// The word that follows `text` after its blanks, letters and marks only.
QStringView nextWord(QStringView text) {
  qsizetype start = 0;
  while (start < text.size() && (text[start] == u' ' || text[start] == u'\u00A0')) ++start;
  // Marks have to count as part of the word, or it would end before the tanwin that
  // endsInTanwinFath looks for. Where punctuation follows the number, the word is empty and
  // nothing is reported.
  qsizetype end = start;
  while (end < text.size() && (text[end].isLetter() || text[end].isMark())) ++end;
  return text.sliced(start, end - start);
}

// اسماً، صفحةً، هِجاءً, and the other spelling with the tanwin before the alef.
bool endsInTanwinFath(QStringView word) {
  if (word.isEmpty()) return false;
  char16_t last = word.back().unicode();
  if (last == tanwinFath) return true;
  return (last == alef || last == alefMaksura) && word.size() >= 2 &&
         word[word.size() - 2].unicode() == tanwinFath;
}

// Runs of the characters an address is written in, trimmed of the full stop
// or comma of the sentence, that hold what only an address holds.
std::vector<std::pair<qsizetype, qsizetype>> addressesIn(QStringView text) {
  static const QRegularExpression ipv4(uR"(^\d{1,3}(\.\d{1,3}){3}(:\d+)?$)"_s);
  auto isAddressCharacter = [](QChar c) {
    return (c.unicode() < 0x80 && c.isLetterOrNumber()) || QStringView(u".:@/-_%+~[]").contains(c);
  };
  std::vector<std::pair<qsizetype, qsizetype>> found;
  qsizetype at = 0;
  while (at < text.size()) {
    if (!isAddressCharacter(text[at])) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < text.size() && isAddressCharacter(text[end])) ++end;
    // Trimming comes before the tests because the IPv4 pattern is anchored at both ends:
    // "10.0.0.1." matches only without its last full stop, and is recorded with length 8.
    qsizetype trimmed = end;
    while (trimmed > at && (text[trimmed - 1] == u'.' || text[trimmed - 1] == u',')) --trimmed;
    QStringView run = text.sliced(at, trimmed - at);
    if (run.contains(u"::") || run.contains(u"://") || run.contains(u'@') || ipv4.match(run).hasMatch()) {
      found.emplace_back(at, trimmed - at);
    }
    // Goes on from the untrimmed end, so the stops and commas cut off are not scanned again.
    at = end;
  }
  return found;
}

// Narrower than QChar::isDigit, which takes Arabic-Indic digits too.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Numbers written out in a piece of fixed text ("8 محرفاً") are read as counts.
void checkWrittenNumbers(QStringView literal, std::vector<TextFault>& faults) {
  qsizetype at = 0;
  while (at < literal.size()) {
    // A digit right after a letter or another digit starts no number, so "A42" is passed over
    // whole and not read as 42 or 2.
    if (!isAsciiDigit(literal[at]) || (at > 0 && literal[at - 1].isLetterOrNumber())) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < literal.size() && isAsciiDigit(literal[end])) ++end;
    const QStringView digits = literal.sliced(at, end - at);
    const QStringView word = nextWord(literal.sliced(end));
    if (endsInTanwinFath(word) && !takesTheAccusative(digits)) {
      faults.push_back({FaultKind::countBeforeAccusative,
                        digits.toString() + u" stands before «"_s + word.toString() +
                            u"», a singular accusative that fits only counts of 11 to 99"_s});
    }
    at = end;
  }
}

// Up to 8 units on each side of the position: for 20 in a long text it runs from 12 to 28. Nearer
// the start than 8 units, it begins at 0 and still takes up to 17.
QString excerpt(QStringView text, qsizetype at) {
  qsizetype from = std::max<qsizetype>(0, at - 8);
  return text.sliced(from, std::min<qsizetype>(text.size() - from, 17)).toString();
}

}  // namespace

std::vector<TextFault> checkArabicCounts(const MessageKey& key, std::optional<PluralForm> form,
                                         QStringView text) {
  std::vector<TextFault> faults;
  std::vector<MessagePiece> pieces = splitMessage(text);
  for (const MessagePiece& piece : pieces) {
    if (piece.kind == MessagePiece::Kind::literal) checkWrittenNumbers(piece.text, faults);
  }
  // An argument matters only with a literal after it, so the last piece is left out. Written as i
  // + 1 because size() - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    const MessagePiece& piece = pieces[i];
    // The index is compared with argumentCount() first, since checksArgument looks the argument up
    // by it.
    if (piece.kind != MessagePiece::Kind::argument || piece.argument >= key.argumentCount() ||
        !checksArgument(key, piece.argument, form) || pieces[i + 1].kind != MessagePiece::Kind::literal) {
      continue;
    }
    QStringView word = nextWord(pieces[i + 1].text);
    if (endsInTanwinFath(word)) {
      faults.push_back({FaultKind::countBeforeAccusative,
                        piece.text.toString() + u" stands before «"_s + word.toString() +
                            u"», a singular accusative that fits only counts of 11 to 99"_s});
    }
  }
  return faults;
}

std::vector<TextFault> checkRightToLeftOrder(QStringView text) {
  // Positions in the messages below count in this filled text, not in the text passed in.
  const QString laidOut = fillMessage(text, {});
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
  // ICU refers to the text without copying it, so laidOut must stay unchanged while the levels are
  // in use. UBIDI_RTL fixes the paragraph level at 1, even when the text begins with a Latin word.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(laidOut.utf16()),
                static_cast<int32_t>(laidOut.size()), UBIDI_RTL, nullptr, &status);
  const UBiDiLevel* levels = U_SUCCESS(status) ? ubidi_getLevels(bidi.get(), &status) : nullptr;
  // Without levels the order cannot be judged, so a failed layout yields no faults.
  if (U_FAILURE(status) || (levels == nullptr && !laidOut.isEmpty())) return {};
  // Even levels run left to right and odd ones right to left. At paragraph level 1, Arabic letters
  // stay at 1 and a Latin word is raised to 2.
  auto leftToRight = [&](qsizetype at) { return levels[at] % 2 == 0; };

  std::vector<TextFault> faults;
  for (auto [at, length] : addressesIn(laidOut)) {
    for (qsizetype i = at; i < at + length; ++i) {
      if (!leftToRight(i)) {
        faults.push_back({FaultKind::addressOutOfOrder,
                          u"\""_s + laidOut.sliced(at, length) +
                              u"\" would read out of order in a right-to-left line; mark it with U+200E"_s});
        // One character out of order is enough; the address is reported once.
        break;
      }
    }
  }
  for (qsizetype i = 0; i < laidOut.size(); ++i) {
    QChar c = laidOut[i];
    if ((c == u'\u00AB' || c == u'\u00BB') && leftToRight(i)) {
      faults.push_back({FaultKind::quoteInLatinRun,
                        QString(c) + u" at "_s + QString::number(i) + u" (\""_s + excerpt(laidOut, i) +
                            u"\") is drawn inside the Latin words around it; put U+200F "_s +
                            (c == u'\u00BB' ? u"after"_s : u"before"_s) + u" it"_s});
    }
  }
  // No level is asked for here, because the arrow keeps its shape at every level.
  for (qsizetype i = 0; i < laidOut.size(); ++i) {
    if (laidOut[i] == u'\u2192') {
      faults.push_back({FaultKind::arrowAgainstTheLine, u"→ at "_s + QString::number(i) + u" (\""_s +
                                                            excerpt(laidOut, i) +
                                                            u"\") points back in a right-to-left line; write ←"_s});
    }
  }
  return faults;
}

}  // namespace quillet::l10n
