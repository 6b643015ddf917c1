// A pull reader of XML over libxml2's xmlTextReader, set up for untrusted
// input: no network, no entity substitution, no DTD loading, libxml2's own
// depth and size limits, at most 1000 attributes to an element, and the input
// read as UTF-8 whatever it declares.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

enum class XmlEventKind {
  start_element,     // an element with content; its end follows
  empty_element,     // <x/>: no end follows
  end_element,
  text,              // text, CDATA or white space, entities and references decoded
  entity_reference,  // a reference to an entity that was declared but not substituted
  other,             // comments, processing instructions, document types
  end_of_input,
};

// One event; the views stay valid until the next call to next().
struct XmlEvent {
  XmlEventKind kind = XmlEventKind::other;
  std::string_view name;  // qualified name as written (elements, entity references)
  std::string_view text;  // text events
};

// Why the reader stopped.
struct XmlFailure {
  std::string description;                       // the reader's own words
  std::optional<std::string> undeclared_entity;  // a reference to an entity never declared
  bool ended_early = false;                      // input ended inside an element
};

class XmlPullReader {
public:
  explicit XmlPullReader(std::string_view xml);  // xml must outlive the reader
  ~XmlPullReader();
  XmlPullReader(const XmlPullReader&) = delete;
  XmlPullReader& operator=(const XmlPullReader&) = delete;

  std::expected<XmlEvent, XmlFailure> next();

  // Bytes of input consumed so far.
  std::uint64_t byte_position() const;

  // The value of the current element's first attribute with this qualified
  // name as written, unescaped; none when it has no such attribute.
  std::expected<std::optional<std::string>, XmlFailure> attribute(std::string_view qualified_name);

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quillet
