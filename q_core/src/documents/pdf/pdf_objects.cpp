#include "documents/pdf/pdf_objects.h"

#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {

namespace {

constexpr std::size_t kNumberWindow = 24;
constexpr std::size_t kObjectsPerTimeCheck = 256;

// The object number written before "obj": the second-last of the pieces in
// the few bytes before it (the last is the generation, not kept).
std::optional<std::uint32_t> object_number_before(std::string_view bytes, std::size_t obj_at) {
  const std::size_t from = obj_at > kNumberWindow ? obj_at - kNumberWindow : 0;
  const std::string text = lenient_text(bytes.substr(from, obj_at - from));
  const auto pieces = split_text_space(text);
  if (pieces.size() < 2) return std::nullopt;
  return token_number(pieces[pieces.size() - 2]);
}

PdfObject read_body(std::string_view body) {
  PdfObject object;
  const auto at = find_keyword(body, 0, "stream", true);
  if (!at) {
    object.dictionary = normalize_dictionary(lenient_text(body));
    return object;
  }
  object.dictionary = normalize_dictionary(lenient_text(body.substr(0, *at)));
  std::size_t data = *at + 6;
  if (body.size() >= data + 2) {
    if (body[data] == '\r' && body[data + 1] == '\n') data += 2;
    else if (body[data] == '\n' || body[data] == '\r') data += 1;
  }
  const auto end = find_keyword(body, data, "endstream", true);
  const std::size_t stop = end ? *end : body.size();
  object.stream = body.substr(data, stop - data);
  return object;
}

}  // namespace

Result<void> check_pdf_header(std::string_view bytes) {
  if (bytes.size() < 5 || !bytes.starts_with("%PDF-"))
    return fail(document_refused(refusal::MalformedDocument{}, "this file does not begin like a PDF"));
  return {};
}

Result<PdfObjects> scan_pdf_objects(std::string_view bytes, ReadBudget& budget) {
  PdfObjects objects;
  std::size_t p = 0;
  std::size_t found = 0;
  while (true) {
    const auto obj_at = find_keyword(bytes, p, "obj", false);
    if (!obj_at) break;
    const auto number = object_number_before(bytes, *obj_at);
    const auto end_at = find_keyword(bytes, *obj_at + 3, "endobj", true);
    if (!end_at) break;
    if (number) {
      objects.insert_or_assign(*number,
                               read_body(bytes.substr(*obj_at + 3, *end_at - (*obj_at + 3))));
    }
    p = *end_at + 6;
    if (++found % kObjectsPerTimeCheck == 0) {
      if (auto late = budget.check_time(); !late) return fail(late.error());
    }
  }
  return objects;
}

bool pdf_is_encrypted(std::string_view bytes, const PdfObjects& objects) {
  if (bytes.find("/Encrypt") != std::string_view::npos) return true;
  for (const auto& [number, object] : objects) {
    if (object.dictionary.find("/Filter/Standard") != std::string::npos) return true;
  }
  return false;
}

const PdfObject* find_object(const PdfObjects& objects, std::uint32_t number) {
  const auto it = objects.find(number);
  return it == objects.end() ? nullptr : &it->second;
}

}  // namespace quillet::pdf
