// Lookups on normalised dictionary texts: the references a key names and the
// resource dictionaries of pages and forms.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

// The object numbers of "n 0 R" references in the array right after `key`;
// empty when the key's value is no array.
std::vector<std::uint32_t> array_references(std::string_view dictionary, std::string_view key);

// Every "/Name n ..." pair of the text, in order.
std::vector<std::pair<std::string, std::uint32_t>> named_references(std::string_view text);

// A dictionary's text, and the stored object it lies in when it lies in one
// rather than in a text the caller holds. Stored texts stay put for the whole
// read, so where one lies tells pages that share it from pages that merely
// look alike, and nothing of it need be copied.
struct DictionaryText {
  DictionaryText() = default;
  DictionaryText(std::string_view text, std::optional<std::uint32_t> object = std::nullopt)
      : text(text), object(object) {}
  DictionaryText(const std::string& text) : text(text) {}
  DictionaryText(const char* text) : text(text) {}

  std::string_view text;
  std::optional<std::uint32_t> object;
};

// The resource dictionary of a page or form: the object "/Resources" points
// to, the dictionary itself when its resources are inline, and for a page
// without resources of its own the resources of the nearest ancestor node.
DictionaryText resources_of(const PdfObjects& objects, DictionaryText dictionary);

// The value of `key`: the dictionary of the object it points to, or the
// text from the key to the end for an inline value; empty when absent.
DictionaryText entry_dictionary(const PdfObjects& objects, DictionaryText text, std::string_view key);

// The "/Name n" pairs of a dictionary in order, and for each name where it
// stands among them, so the few names a page draws are found without a walk
// of every name its resources hold.
struct NamedEntries {
  std::vector<std::pair<std::string, std::uint32_t>> pairs;
  std::map<std::string, std::vector<std::size_t>, std::less<>> places;
};
NamedEntries named_entries(std::string_view text);

}  // namespace quillet::pdf
