// What the scan does to the detectors' hits before merging them: person hits
// become one hit per word, and hits on labels, on taught exceptions or on
// tokens already in the text go.
#pragma once

#include "types/kinds.h"
#include "scanner/rules/label_keyword.h"
#include "scanner/scan_records.h"
#include "text/word_search.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The exception's kind is `kind` and its text equals `text` in NFC, byte for
// byte (case counts).
bool same_kind_and_spelling(const ScanException& exception, Kind kind, std::string_view text);

// The text of a hit's span, or nothing when the span does not lie on
// character boundaries inside the text.
std::optional<std::string_view> hit_text(std::string_view text, const ScanHit& hit);

// Every person hit not from the vault that covers two or more words becomes
// one hit per word, in place. In a delimited text a cell separator parts
// words like white space.
void split_person_hits(std::string_view text, std::vector<ScanHit>& hits,
                       FieldSeparator separator = FieldSeparator::None);

// Hits of general rules and packs whose text is itself a label ("Telefon:");
// hits of the vault and taught by hand stay.
void drop_label_words(std::string_view text, std::span<const LabelKeyword> keywords, std::vector<ScanHit>& hits);

void drop_taught_exceptions(std::string_view text, std::span<const ScanException> exceptions,
                            std::vector<ScanHit>& hits);

// `tokens`: the token texts of the text, in order and disjoint. A hit that
// only touches a token stays.
void drop_hits_on_tokens(std::span<const ByteSpan> tokens, std::vector<ScanHit>& hits);

}  // namespace quillet
