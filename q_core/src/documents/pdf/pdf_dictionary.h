// Lookups on normalised dictionary texts: the references a key names and the
// resource dictionaries of pages and forms.
#pragma once

#include <cstdint>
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

// The resource dictionary of a page or form: the object "/Resources" points
// to, the dictionary itself when its resources are inline, and for a page
// without resources of its own the resources of the nearest ancestor node.
std::string resources_of(const PdfObjects& objects, const std::string& dictionary);

// The value of `key`: the dictionary of the object it points to, or the
// text from the key to the end for an inline value; empty when absent.
std::string entry_dictionary(const PdfObjects& objects, std::string_view text, std::string_view key);

}  // namespace quillet::pdf
