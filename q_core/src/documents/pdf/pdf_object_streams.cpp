#include "documents/pdf/pdf_object_streams.h"

#include <vector>

#include "documents/pdf/pdf_streams.h"
#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {

namespace {

constexpr std::size_t kPairsPerTimeCheck = 256;

struct PackedEntry {
  std::uint32_t number;
  std::uint32_t offset;
};

std::vector<PackedEntry> packed_entries(std::string_view header, std::uint32_t n) {
  std::vector<std::uint32_t> numbers;
  const std::string text = lenient_text(header);
  for (const std::string_view token : split_text_space(text)) {
    if (const auto v = token_number(token)) numbers.push_back(*v);
  }
  std::vector<PackedEntry> entries;
  for (std::size_t i = 0; i + 1 < numbers.size() && entries.size() < n; i += 2)
    entries.push_back({numbers[i], numbers[i + 1]});
  return entries;
}

Result<void> unpack_one(PdfObjects& objects, std::uint32_t number, ReadBudget& budget) {
  const PdfObject& holder = objects.at(number);
  if (!holder.stream) return {};
  auto data = decode_stream(holder.dictionary, *holder.stream, number, StreamKind::objectStream, budget);
  if (!data) return fail(data.error());
  if (!*data) return {};
  const std::string& bytes = **data;
  const std::uint32_t n = number_after_key(holder.dictionary, "/N").value_or(0);
  const std::uint32_t first = number_after_key(holder.dictionary, "/First").value_or(0);
  if (n == 0 || first == 0 || first > bytes.size()) return {};
  const auto entries = packed_entries(std::string_view(bytes).substr(0, first), n);
  struct Body {
    std::uint64_t start;
    std::uint64_t end;
  };
  std::vector<Body> bodies(entries.size());
  std::uint64_t covered = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    bodies[i].start = std::uint64_t{first} + entries[i].offset;
    bodies[i].end = bytes.size();
    if (i + 1 < entries.size())
      bodies[i].end = std::min<std::uint64_t>(bodies[i].end, std::uint64_t{first} + entries[i + 1].offset);
    if (bodies[i].end >= bodies[i].start) covered += bodies[i].end - bodies[i].start;
  }
  // Offsets going back and forth would copy the same bytes into object after
  // object, megabytes each; a header whose bodies overlap is unreadable.
  if (covered > bytes.size() - first) return {};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if ((i + 1) % kPairsPerTimeCheck == 0) {
      if (auto late = budget.check_time(); !late) return late;
    }
    const auto [start, end] = bodies[i];
    if (end < start || objects.contains(entries[i].number)) continue;
    const std::string_view body = std::string_view(bytes).substr(start, end - start);
    objects.emplace(entries[i].number, PdfObject{normalize_dictionary(lenient_text(body)), std::nullopt});
  }
  return {};
}

}  // namespace

Result<void> read_object_streams(PdfObjects& objects, ReadBudget& budget) {
  std::vector<std::uint32_t> holders;
  for (const auto& [number, object] : objects) {
    if (object.dictionary.find("/ObjStm") != std::string::npos) holders.push_back(number);
  }
  for (const std::uint32_t number : holders) {
    if (auto late = budget.check_time(); !late) return late;
    if (auto done = unpack_one(objects, number, budget); !done) return done;
  }
  return {};
}

}  // namespace quillet::pdf
