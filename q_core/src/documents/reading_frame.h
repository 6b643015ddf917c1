// The frame every document reader works in: the budget that bounds one read,
// the sink in which a reader builds the text, and the document it returns.
//
// A reader never half-reads: it pushes the pieces of text it is sure of into a
// DocumentSink and either finishes the sink or refuses the whole document.
#pragma once

#include "types/api_error.h"
#include "platform/clock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// Limits shared by every reader.
inline constexpr std::size_t kTextLimitBytes = 4 * 1024 * 1024;
inline constexpr std::uint32_t kTextLimitMib = 4;
inline constexpr std::uint32_t kReadAllowanceMillis = 20'000;
inline constexpr std::uint32_t kPageLimit = 2000;

// The textTooLarge refusal of a text that passed kTextLimitMib.
ApiError text_too_large();
// The tooManyPages refusal of a document of more than kPageLimit pages.
ApiError too_many_pages(std::uint32_t pages);

// One piece of text that came from the document: text[start, end).
struct TextRun {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint32_t page = 1;       // 1-based
  std::uint32_t paragraph = 1;  // 1-based, numbered by each reader in its own way
  bool operator==(const TextRun&) const = default;
};

struct ReadDocument {
  std::string text;
  std::vector<TextRun> runs;          // in text order; separators belong to no run
  std::uint32_t pages = 1;            // highest page of any run, at least 1
  std::uint32_t readable_percent = 100;
};

// What one read may spend. Created at the start of a read and lent to the
// reader and everything it calls; never shared between reads.
class ReadBudget {
public:
  ReadBudget(const Clock& clock, std::uint64_t file_size);
  ReadBudget(const ReadBudget&) = delete;
  ReadBudget& operator=(const ReadBudget&) = delete;

  // Fails with tookTooLong once more than the allowance has passed since the
  // start; exactly the allowance still passes.
  Result<void> check_time() const;

  std::set<std::uint32_t> counted_streams;  // PDF streams whose unpacked size is counted
  std::uint64_t file_size = 0;
  std::uint64_t unpacked_so_far = 0;        // PDF bytes unpacked, added with saturation
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::duration allowance = std::chrono::milliseconds(kReadAllowanceMillis);

private:
  const Clock& clock_;
};

// The document being read. Owned by one read; dropped on a refusal.
class DocumentSink {
public:
  // Appends a piece of the document's text as a run. Fails with textTooLarge
  // when the text would pass 4 MiB. An empty piece does nothing.
  Result<void> push_text_run(std::string_view piece, std::uint32_t page, std::uint32_t paragraph);
  // Appends a separator that belongs to no run; left out silently when it
  // would pass 4 MiB, and then the next non-empty run is refused.
  void append_text(std::string_view separator);
  // Only the PDF reader sets this; otherwise the document is 100% readable.
  void set_readable_percent(std::uint32_t percent) { readable_ = percent; }

  const std::string& text() const { return text_; }
  const std::vector<TextRun>& runs() const { return runs_; }

private:
  friend Result<ReadDocument> finish_document(DocumentSink&& sink);

  std::string text_;
  std::vector<TextRun> runs_;
  std::optional<std::uint32_t> readable_;
  std::uint32_t highest_page_ = 0;
  bool separator_dropped_ = false;
};

// Ends a read: refuses with emptyDocument when the text is only white space.
Result<ReadDocument> finish_document(DocumentSink&& sink);

}  // namespace quillet
