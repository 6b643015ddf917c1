#include "documents/docx/xml_pull_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <limits>
#include <mutex>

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
