#include "documents/docx/xml_pull_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>

namespace quillet {
namespace {

// NONET keeps the network out; leaving out NOENT, DTDLOAD, DTDATTR and HUGE
// keeps entities unsubstituted, DTDs unread and libxml2's limits in force.
// IGNORE_ENC holds the reader to UTF-8 whatever the declaration names, so no
// converter ever sees the bytes.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;

// libxml2 prints some errors, with bytes of the input, through its generic
// handler of the calling thread; while a reader lives they go nowhere.
class QuietGenericErrors {
public:
  QuietGenericErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, &ignore);
  }
  ~QuietGenericErrors() { xmlSetGenericErrorFunc(context_, handler_); }
  QuietGenericErrors(const QuietGenericErrors&) = delete;
  QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
  static void ignore(void*, const char*, ...) {}
  xmlGenericErrorFunc handler_;
  void* context_;
};

void init_libxml2_once() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// libxml2 2.9 compares each attribute of an element with every other one and
// appends each to a list it walks from the start, so one element with hundreds
// of thousands of attributes would hold a read for minutes with no chance of a
// time check. Real documents carry a few dozen at most.
constexpr std::size_t kAttributeLimit = 1000;

// Past the next `end`, or to the end of the input when there is none.
std::size_t after(std::string_view xml, std::size_t at, std::string_view end) {
  const std::size_t found = xml.find(end, at);
  return found == std::string_view::npos ? xml.size() : found + end.size();
}

// Past the quoted value that opens at `at`.
std::size_t after_quoted(std::string_view xml, std::size_t at) {
  return after(xml, at + 1, xml.substr(at, 1));
}

// Past a document type declaration, whose internal subset may hold '>' in
// quoted values, comments and processing instructions.
std::size_t after_declaration(std::string_view xml, std::size_t at) {
  int depth = 0;
  for (at += 2; at < xml.size();) {
    const std::string_view rest = xml.substr(at);
    if (rest.starts_with("<!--")) {
      at = after(xml, at + 4, "-->");
    } else if (rest.starts_with("<?")) {
      at = after(xml, at + 2, "?>");
    } else if (rest[0] == '"' || rest[0] == '\'') {
      at = after_quoted(xml, at);
    } else if (rest[0] == '>' && depth == 0) {
      return at + 1;
    } else {
      if (rest[0] == '[') ++depth;
      if (rest[0] == ']' && depth > 0) --depth;
      ++at;
    }
  }
  return at;
}

// An entity's value is parsed as content where the entity is referenced, and
// may spell its attributes' '=' and quotes with character or parameter
// references, so a document type is held to the same limit for all of these.
bool crowded_declaration(std::string_view declaration) {
  const auto spelled = std::ranges::count_if(declaration, [](char c) { return c == '=' || c == '&' || c == '%'; });
  return static_cast<std::size_t>(spelled) > kAttributeLimit;
}

// Why the input is refused before the parser sees it: some start tag carries
// more attributes than the limit, counted by their quoted values in one pass
// over the bytes, or the document type could spell out such a tag. Where the
// input is not well-formed the count may go astray; the parser refuses such
// input anyway.
std::optional<std::string> crowding(std::string_view xml) {
  const std::string limit = std::to_string(kAttributeLimit);
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const std::string_view rest = xml.substr(at);
    if (rest.starts_with("<!--")) {
      at = after(xml, at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = after(xml, at, "]]>");
    } else if (rest.starts_with("<?")) {
      at = after(xml, at + 2, "?>");
    } else if (rest.starts_with("<!")) {
      const std::size_t end = after_declaration(xml, at);
      if (crowded_declaration(xml.substr(at, end - at))) {
        return "the document type declaration holds more than " + limit + " references and attribute values";
      }
      at = end;
    } else {
      std::size_t attributes = 0;
      for (++at; at < xml.size() && xml[at] != '>' && xml[at] != '<';) {
        if (xml[at] != '"' && xml[at] != '\'') {
          ++at;
          continue;
        }
        if (++attributes > kAttributeLimit) return "an element carries more than " + limit + " attributes";
        at = after_quoted(xml, at);
      }
    }
  }
  return std::nullopt;
}

std::string_view view(const xmlChar* s) {
  return s == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(s));
}

std::string trimmed_message(const xmlError& e) {
  std::string message = e.message == nullptr ? std::string("the XML reader stopped") : e.message;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace

struct XmlPullReader::State {
  QuietGenericErrors quiet;
  xmlTextReaderPtr reader = nullptr;
  // The first fatal error and the first lesser one; the reader's stop is
  // described by the fatal one when there is one.
  std::optional<XmlFailure> fatal;
  std::optional<XmlFailure> error;
  bool finished = false;

  static void on_error(void* self, xmlErrorPtr error) {
    auto* state = static_cast<State*>(self);
    if (error == nullptr || error->level < XML_ERR_ERROR) return;
    auto& slot = error->level == XML_ERR_FATAL ? state->fatal : state->error;
    if (slot) return;
    XmlFailure f;
    f.description = trimmed_message(*error);
    if (error->code == XML_ERR_UNDECLARED_ENTITY && error->str1 != nullptr) {
      f.undeclared_entity = error->str1;
    }
    f.ended_early = error->code == XML_ERR_DOCUMENT_END || error->code == XML_ERR_TAG_NOT_FINISHED;
    slot = std::move(f);
  }

  XmlFailure take_failure() {
    if (fatal) return *fatal;
    if (error) return *error;
    XmlFailure f;
    f.description = "the XML reader stopped";
    return f;
  }
};

XmlPullReader::XmlPullReader(std::string_view xml)
    : state_((init_libxml2_once(), std::make_unique<State>())) {
  if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
  if (auto why = crowding(xml)) {
    state_->fatal = XmlFailure{std::move(*why), std::nullopt, false};
    return;
  }
  state_->reader = xmlReaderForMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                      kParseOptions);
  if (state_->reader != nullptr) {
    xmlTextReaderSetStructuredErrorHandler(state_->reader, &State::on_error, state_.get());
  }
}

XmlPullReader::~XmlPullReader() {
  if (state_->reader != nullptr) xmlFreeTextReader(state_->reader);
}

std::expected<XmlEvent, XmlFailure> XmlPullReader::next() {
  if (state_->reader == nullptr) {
    if (state_->fatal) return std::unexpected(*state_->fatal);
    XmlFailure f;
    f.description = "the XML reader could not start";
    return std::unexpected(f);
  }
  if (state_->finished) return XmlEvent{XmlEventKind::end_of_input, {}, {}};
  const int read = xmlTextReaderRead(state_->reader);
  // Nodes parsed before an error are all delivered first, so a failure
  // comes only when the reader has nothing left to give.
  if (read < 0) return std::unexpected(state_->take_failure());
  if (read == 0) {
    state_->finished = true;
    return XmlEvent{XmlEventKind::end_of_input, {}, {}};
  }
  xmlTextReaderPtr r = state_->reader;
  XmlEvent event;
  switch (xmlTextReaderNodeType(r)) {
    case XML_READER_TYPE_ELEMENT:
      event.kind = xmlTextReaderIsEmptyElement(r) == 1 ? XmlEventKind::empty_element
                                                       : XmlEventKind::start_element;
      event.name = view(xmlTextReaderConstName(r));
      break;
    case XML_READER_TYPE_END_ELEMENT:
      event.kind = XmlEventKind::end_element;
      event.name = view(xmlTextReaderConstName(r));
      break;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      event.kind = XmlEventKind::text;
      event.text = view(xmlTextReaderConstValue(r));
      break;
    case XML_READER_TYPE_ENTITY_REFERENCE:
      event.kind = XmlEventKind::entity_reference;
      event.name = view(xmlTextReaderConstName(r));
      break;
    default:
      event.kind = XmlEventKind::other;
      break;
  }
  return event;
}

std::uint64_t XmlPullReader::byte_position() const {
  if (state_->reader == nullptr) return 0;
  const long consumed = xmlTextReaderByteConsumed(state_->reader);
  return consumed < 0 ? 0 : static_cast<std::uint64_t>(consumed);
}

std::expected<std::optional<std::string>, XmlFailure> XmlPullReader::attribute(
    std::string_view qualified_name) {
  xmlTextReaderPtr r = state_->reader;
  std::optional<std::string> found;
  int moved = xmlTextReaderMoveToFirstAttribute(r);
  for (; moved == 1; moved = xmlTextReaderMoveToNextAttribute(r)) {
    if (view(xmlTextReaderConstName(r)) != qualified_name) continue;
    const xmlChar* value = xmlTextReaderConstValue(r);
    if (value == nullptr) break;
    found = std::string(view(value));
    break;
  }
  xmlTextReaderMoveToElement(r);
  if (moved < 0) return std::unexpected(state_->take_failure());
  if (moved == 1 && !found) {
    XmlFailure f;
    f.description = "an attribute value could not be read";
    return std::unexpected(f);
  }
  return found;
}

}  // namespace quillet
