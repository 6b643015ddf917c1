// The records every detector of the scanner shares: a hit, the values and
// names the vault hands to a scan, and the words of a scanned text.
#pragma once

#include "scanner/field_separator.h"
#include "text/shared_text.h"
#include "types/kinds.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// One place in the scanned text that a detector asks to protect.
struct ScanHit {
  std::string rule;                         // "iban", "de:plate", "vault:conflict", ...
  SharedText explanation;                   // one English sentence, shown to the user as is
  std::vector<std::string> claimants;       // holders of a vault spelling
  std::vector<std::string> agreeing_rules;  // rules of same-kind hits merged in
  std::uint64_t start = 0;                  // byte offsets into the scanned text, half-open
  std::uint64_t end = 0;
  MarkState state = MarkState::Protected;
  Source source = Source::GeneralRule;
  Kind kind = Kind::Custom;

  bool operator==(const ScanHit&) const = default;
};

// A hit as a detector creates it: no claimants, no agreeing rules yet.
ScanHit detector_hit(std::string rule, SharedText explanation, std::uint64_t start,
                     std::uint64_t end, MarkState state, Source source, Kind kind);

// A spelling the user taught never to protect as a value of this kind.
struct ScanException {
  Kind kind = Kind::Custom;
  std::string text;
  bool operator==(const ScanException&) const = default;
};

// A spelling the vault knows.
struct KnownValue {
  std::string spelling;
  std::string holder;  // entity kind and number, or "a word you protected"; never a name
  std::uint32_t number = 0;
  Policy policy = Policy::Always;
  Kind kind = Kind::Custom;

  bool operator==(const KnownValue&) const = default;
};

// A name the user taught.
struct ScanUserName {
  enum class Part : std::uint8_t { Given = 0, Family = 1 };
  std::string name;
  Part part = Part::Given;

  bool operator==(const ScanUserName&) const = default;
};

// One word of a scanned text: a maximal run of characters that are not white
// space. `text` views the scanned text, so a word list lives no longer than it.
// A long document has a million words, each written to fresh memory: the
// record is kept small. Offsets fit 32 bits, as no text the scanner reads
// comes near 4 GiB.
struct WordSpan {
  std::string_view text;
  std::uint32_t start = 0;
  bool after_line_break = false;  // a line feed in the white space before it
  bool after_page_break = false;  // a form feed there (readers put one between pages)

  std::uint64_t end() const { return start + text.size(); }
};

// The words of `text` in text order. A carriage return alone is no line break.
// In a delimited text every separator between cells counts as white space.
std::vector<WordSpan> split_words(std::string_view text, FieldSeparator separator = FieldSeparator::None);

// The words of split_words, one at a time: a pass that reads each word once
// needs no list of them, which in a long document is tens of megabytes.
class WordReader {
public:
  explicit WordReader(std::string_view text, FieldSeparator separator = FieldSeparator::None)
      : text_(text), cells_(separator) {}

  // The next word, or nothing at the end of the text.
  std::optional<WordSpan> next();

private:
  WordSpan word(std::size_t start, std::size_t end, bool line_break, bool page_break) const;

  std::string_view text_;
  FieldReader cells_;
  std::size_t offset_ = 0;
  bool line_break_ = false;  // the white space that ended the last word was a line feed
  bool page_break_ = false;  // or a form feed
};

}  // namespace quillet
