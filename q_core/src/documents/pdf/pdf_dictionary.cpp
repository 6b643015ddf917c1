/*
 * Answers questions about PDF dictionaries by searching their text, without building a parsed
 * tree. References are followed by object number through the stored objects, and a reference to an
 * object that is not there yields an empty text. The results of resources_of and entry_dictionary
 * are views that keep the number of the object they lie in, so one can be fed to the other and the
 * outcome split into name and number pairs.
 */
#include "documents/pdf/pdf_dictionary.h"

#include <set>

#include "documents/pdf/pdf_syntax.h"

namespace quillet::pdf {

namespace {

// Page trees are at most this deep in the page walk too.
constexpr int kMaxInheritDepth = 32;

DictionaryText dictionary_of(const PdfObjects& objects, std::uint32_t number) {
  const PdfObject* object = find_object(objects, number);
  return object ? DictionaryText(object->dictionary, number) : DictionaryText();
}

}  // namespace

std::vector<std::uint32_t> array_references(std::string_view dictionary, std::string_view key) {
  std::vector<std::uint32_t> numbers;
  const std::size_t at = dictionary.find(key);
  // The bracket must follow the key with nothing between, so this relies on normalised text.
  if (at == std::string_view::npos) return numbers;
  const std::size_t open = at + key.size();
  if (open >= dictionary.size() || dictionary[open] != '[') return numbers;
  const std::size_t close = dictionary.find(']', open + 1);
  const std::string_view inside = dictionary.substr(
      open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  const auto tokens = split_text_space(inside);
  std::size_t i = 0;
  while (i < tokens.size()) {
    // Slides a window of three tokens: "null 3 0 R" fails at "null", moves on by one, then matches
    // at "3" and jumps past the "R".
    if (i + 2 < tokens.size() && tokens[i + 2] == "R") {
      if (const auto n = token_number(tokens[i])) {
        numbers.push_back(*n);
        i += 3;
        continue;
      }
    }
    ++i;
  }
  return numbers;
}

// Cuts the text at each slash and keeps pieces whose second token is a number: "/F1 5 0 R /Type
// /Font" gives only F1 with 5.
std::vector<std::pair<std::string, std::uint32_t>> named_references(std::string_view text) {
  std::vector<std::pair<std::string, std::uint32_t>> pairs;
  std::size_t slash = text.find('/');
  while (slash != std::string_view::npos) {
    const std::size_t next = text.find('/', slash + 1);
    const std::string_view piece = text.substr(
        slash + 1, next == std::string_view::npos ? std::string_view::npos : next - slash - 1);
    const auto tokens = split_text_space(piece);
    if (tokens.size() >= 2) {
      if (const auto n = token_number(tokens[1])) pairs.emplace_back(std::string(tokens[0]), *n);
    }
    slash = next;
  }
  return pairs;
}

DictionaryText resources_of(const PdfObjects& objects, DictionaryText dictionary) {
  std::set<std::uint32_t> visited;
  DictionaryText current = dictionary;
  for (int depth = 0; depth <= kMaxInheritDepth; ++depth) {
    const std::size_t at = current.text.find("/Resources");
    if (at != std::string_view::npos) {
      if (const auto n = number_after(current.text.substr(at + 10))) return dictionary_of(objects, *n);
      return current;
    }
    // Pages may take their resources from an ancestor node of the tree.
    const auto up = number_after_key(current.text, "/Parent");
    // A node seen before means the parents form a loop, so the climb ends there.
    if (!up || !visited.insert(*up).second) break;
    const PdfObject* node = find_object(objects, *up);
    if (!node) break;
    current = DictionaryText(node->dictionary, *up);
  }
  return dictionary;
}

DictionaryText entry_dictionary(const PdfObjects& objects, DictionaryText text, std::string_view key) {
  const std::size_t at = text.text.find(key);
  if (at == std::string_view::npos) return {};
  const std::string_view rest = text.text.substr(at + key.size());
  if (const auto n = number_after(rest)) return dictionary_of(objects, *n);
  // The view still lies inside the same stored text, so it keeps the object number.
  return DictionaryText(text.text.substr(at), text.object);
}

NamedEntries named_entries(std::string_view text) {
  NamedEntries entries{named_references(text), {}};
  // A repeated name keeps each position, in order: F1 written first and third gives 0 and 2.
  for (std::size_t i = 0; i < entries.pairs.size(); ++i) entries.places[entries.pairs[i].first].push_back(i);
  return entries;
}

}  // namespace quillet::pdf
