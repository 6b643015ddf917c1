// What the UI shows of an open document: its own text with every protected
// place and every waiting finding marked, and the question in the form that
// leaves the machine, every protected place of it standing as its token.
#pragma once

#include "types/api_error.h"
#include "types/kinds.h"
#include "types/span.h"
#include "documents/reading_frame.h"
#include "text/offsets.h"
#include "ops/bench.h"
#include "ops/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct Place {
  std::uint32_t page = 0;
  std::uint32_t paragraph = 0;
  bool operator==(const Place&) const = default;
};

struct Mark {
  Span span;  // UTF-16 units of the text the mark belongs to
  MarkState state = MarkState::Protected;
  std::optional<std::string> token;  // absent for a waiting finding
  Kind kind = Kind::Person;
  Source source = Source::GeneralRule;
  bool decided_by_you = false;
  std::string reason;
  std::optional<Place> place;
  bool operator==(const Mark&) const = default;
};

struct DocumentView {
  std::string text;
  std::vector<Mark> marks;  // by start
  std::string name;
  DocumentKind kind = DocumentKind::Txt;
  std::uint32_t pages = 1;
  bool operator==(const DocumentView&) const = default;
};

struct QuestionView {
  std::string text;  // the request as it leaves
  std::vector<Mark> marks;
  bool operator==(const QuestionView&) const = default;
};

// The page and paragraph of the run that holds the byte at `start`; runs are
// in text order and never overlap.
std::optional<Place> place_of(const std::vector<TextRun>& runs, std::size_t start);

// Byte offsets of the indexed text as a span of UTF-16 units; badSpan when
// either end is past the text or inside a character.
Result<Span> unit_span(const OffsetIndex& index, std::size_t start, std::size_t end);

// Every protection, then every waiting finding no protection covers, ordered
// by start (protections first at equal starts).
Result<DocumentView> build_document_view(const Bench& bench);
Result<DocumentView> document_view(StoreSlot& slot, std::uint32_t number);

// The request with each of its protected places replaced by its token. A
// place that cannot stand as its token (it overlaps the place before it, or
// runs past the request) still never leaves a byte in clear: what it covers
// is left out. Text beside a place that cuts a character is left out too.
std::string safe_request_text(const Bench& bench);

}  // namespace quillet
