/*
 * Turns a DOCX into plain text with page and paragraph numbers in one forward pass over the XML of
 * its body part. The body is taken out of the zip, checked to be UTF-8, then pulled event by
 * event; a stack of open element names checks nesting and tells how deep a skipped branch began.
 * Characters gather in a pending buffer and go to the sink as a run when their w:t ends, or
 * earlier when a break, tab or hyphen comes. That flush has to precede a change of page or an
 * appended character, or the text would land on the wrong page or out of order.
 */
#include "documents/docx/docx_reader.h"

#include "documents/docx/xml_pull_reader.h"
#include "documents/zip/inflate_part.h"
#include "documents/zip/zip_reader.h"
#include "platform/checked_math.h"
#include "text/utf8.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

constexpr std::string_view kBodyPart = "word/document.xml";
constexpr std::uint64_t kTimeCheckBytes = 50'000;
constexpr std::string_view kNoBreakHyphen = "\u2011";

// The shared wording of the XML refusals, whether the parser found the fault or the reader's own
// stack of open tags did.
ApiError not_well_formed(std::string_view inner) {
  return malformed_refusal(std::string(kBodyPart) + " is not well-formed XML: " + std::string(inner));
}

ApiError unknown_entity(std::string_view name) {
  return not_well_formed("unknown entity &" + std::string(name) + ";");
}

// The five entities XML predefines.
std::optional<std::string_view> predefined_entity(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEntities{{
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"apos", "'"}, {"quot", "\""}}};
  for (const auto& [entity, text] : kEntities) {
    if (entity == name) return text;
  }
  return std::nullopt;
}

// Serves one read: the parser, the counters and the sink all move forward together, and read()
// gives the sink away when it finishes.
class BodyReader {
public:
  BodyReader(std::string_view xml, ReadBudget& budget) : xml_(xml), budget_(budget) {}

  Result<ReadDocument> read() {
    for (;;) {
      if (auto checked = check_time_now_and_then(); !checked) return fail(checked.error());
      auto event = xml_.next();
      if (!event) return fail(describe(event.error()));
      if (event->kind == XmlEventKind::end_of_input) break;
      if (auto handled = handle(*event); !handled) return fail(handled.error());
    }
    // Input that ends cleanly for the parser is still refused while a name is left on the stack.
    if (!open_.empty()) return fail(not_well_formed("unclosed tag <" + open_.back() + ">"));
    return finish_document(std::move(sink_));
  }

private:
  // Asks the budget only after more than 50,000 further bytes, so small events don't each pay for
  // a check. The subtraction is unsigned: if byte_position() falls back to 0, the difference wraps
  // to a huge number and the time is simply checked at once.
  Result<void> check_time_now_and_then() {
    const std::uint64_t at = xml_.byte_position();
    if (at - time_mark_ <= kTimeCheckBytes) return {};
    time_mark_ = at;
    return budget_.check_time();
  }

  // An undeclared entity is named first as the most exact cause. Input that ended early is blamed
  // on the innermost open tag, and the parser's own message serves for the rest.
  ApiError describe(const XmlFailure& failure) const {
    if (failure.undeclared_entity) return unknown_entity(*failure.undeclared_entity);
    if (failure.ended_early && !open_.empty()) {
      return not_well_formed("unclosed tag <" + open_.back() + ">");
    }
    return not_well_formed(failure.description);
  }

  Result<void> handle(const XmlEvent& event) {
    switch (event.kind) {
      case XmlEventKind::start_element:
        // Skipped elements are pushed too, because their end tags also pass through end_element()
        // and must find their match. The name is copied, since the event's view ends with the next
        // call to next().
        open_.emplace_back(event.name);
        // A text box stands twice in an mc:AlternateContent: in the writer's
        // own form and again in the older form of mc:Fallback. Read once.
        if (!skipping() && event.name == "mc:Fallback") skip_from_ = open_.size();
        if (skipping()) return {};
        if (event.name == "w:p") {
          paragraph_step();
        } else if (event.name == "w:t") {
          pending_.clear();
          in_text_ = true;
        } else if (is_break(event.name)) {
          return break_step(event.name);
        }
        return {};
      case XmlEventKind::empty_element:
        // An empty element is never pushed, as no end event will come to pop it.
        if (skipping()) return {};
        if (event.name == "w:p") {
          paragraph_step();
        } else if (is_break(event.name)) {
          return break_step(event.name);
        } else if (event.name == "w:tab") {
          // Text gathered before the tab must reach the sink first, or the tab would stand ahead
          // of it.
          if (auto flushed = flush_pending_text(); !flushed) return flushed;
          sink_.append_text("\t");
        } else if (event.name == "w:noBreakHyphen") {
          // Word keeps a hyphen that must not break a line as an element of
          // its own; it is part of the word ("Jean-Pierre").
          if (auto flushed = flush_pending_text(); !flushed) return flushed;
          return push_run(kNoBreakHyphen);
        }
        return {};
      case XmlEventKind::end_element:
        return end_element(event.name);
      case XmlEventKind::text:
        if (in_text_) pending_.append(event.text);
        return {};
      case XmlEventKind::entity_reference:
        if (!in_text_) return {};
        if (const auto text = predefined_entity(event.name)) {
          pending_.append(*text);
          return {};
        }
        return fail(unknown_entity(event.name));
      case XmlEventKind::other:
      case XmlEventKind::end_of_input:
        return {};
    }
    return {};
  }

  static bool is_break(std::string_view name) {
    return name == "w:br" || name == "w:lastRenderedPageBreak";
  }

  Result<void> end_element(std::string_view name) {
    if (open_.empty()) return fail(not_well_formed("an element ended before one was opened"));
    if (open_.back() != name) {
      return fail(not_well_formed("closing tag </" + std::string(name) + "> does not match <" +
                                  open_.back() + ">"));
    }
    open_.pop_back();
    // With mc:Fallback opened at depth 5, skip_from_ is 5. Closing its children brings the stack
    // back to 5 and skipping goes on; closing the Fallback itself leaves 4, which ends it.
    if (skip_from_ != 0 && open_.size() < skip_from_) skip_from_ = 0;
    if (name != "w:t") return {};
    in_text_ = false;
    return flush_pending_text();
  }

  void paragraph_step() {
    // The separator goes before each paragraph but the first, so the text neither starts nor ends
    // with one on account of a single paragraph.
    if (!first_paragraph_) sink_.append_text("\n\n");
    paragraph_ = saturating_add<std::uint32_t>(paragraph_, 1);
    first_paragraph_ = false;
  }

  Result<void> break_step(std::string_view name) {
    // The flush comes before page_ moves, so text ahead of the break keeps the number of the page
    // it stood on.
    if (auto flushed = flush_pending_text(); !flushed) return flushed;
    if (name == "w:lastRenderedPageBreak") {
      page_ = saturating_add<std::uint32_t>(page_, 1);
    } else {
      auto type = xml_.attribute("w:type");
      if (!type) return fail(describe(type.error()));
      if (*type == "page") page_ = saturating_add<std::uint32_t>(page_, 1);
    }
    sink_.append_text("\n");
    return {};
  }

  Result<void> flush_pending_text() {
    if (pending_.empty()) return {};
    auto pushed = push_run(pending_);
    pending_.clear();
    return pushed;
  }

  Result<void> push_run(std::string_view text) {
    // Text met before any w:p has opened is counted as paragraph 1, so runs never carry paragraph
    // 0.
    return sink_.push_text_run(text, page_, paragraph_ == 0 ? 1 : paragraph_);
  }

  bool skipping() const { return skip_from_ != 0; }

  XmlPullReader xml_;
  ReadBudget& budget_;
  DocumentSink sink_;
  std::vector<std::string> open_;
  bool in_text_ = false;
  std::string pending_;
  std::uint32_t page_ = 1;
  std::uint32_t paragraph_ = 0;
  bool first_paragraph_ = true;
  std::uint64_t time_mark_ = 0;
  // The depth of the open mc:Fallback whose contents are passed over; 0 when
  // none is open.
  std::size_t skip_from_ = 0;
};

}  // namespace

Result<ReadDocument> read_docx(std::span<const std::byte> file, ReadBudget& budget) {
  auto part = read_zip(file, kBodyPart);
  if (!part) return fail(part.error());
  // Two layers: a failed result means the zip could not be read, an empty optional that it was
  // read but holds no such part.
  if (!*part) {
    return fail(malformed_refusal("this file is a zip but has no " + std::string(kBodyPart) +
                                  ", so it is not a Word document"));
  }
  if (auto checked = budget.check_time(); !checked) return fail(checked.error());
  const std::vector<std::byte>& bytes = **part;
  // The view borrows the bytes held by `part`, which lives until the body has been read.
  return read_docx_body(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), budget);
}

Result<ReadDocument> read_docx_body(std::string_view xml, ReadBudget& budget) {
  // The parser is told to ignore the declared encoding and take the bytes as UTF-8, so this has to
  // be settled before it starts.
  if (!is_valid_utf8(xml)) {
    return fail(document_refused(refusal::UnsupportedEncoding{0, 0},
                                 std::string(kBodyPart) +
                                     " is not UTF-8, which every DOCX is supposed to be"));
  }
  return BodyReader(xml, budget).read();
}

}  // namespace quillet
