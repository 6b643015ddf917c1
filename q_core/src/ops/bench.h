// One open document. Only what payloads and the document report read is here
// so far; the document operations give it the rest.
#pragma once

#include "types/kinds.h"
#include "platform/random_source.h"
#include "tokens/token_naming.h"
#include "tokens/token_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// A protected place of the document's text or of its request.
struct Protection {
  std::string token;
  std::size_t start = 0;  // byte offsets in the text the protection belongs to
  std::size_t end = 0;
};

struct BenchFinding {
  Kind kind = Kind::Person;
  MarkState state = MarkState::Suggested;
  bool open = false;  // still waiting for the user's answer
};

// Where the document is kept in a conversation.
struct KeptRef {
  static constexpr std::uint8_t kDocument = 0;
  static constexpr std::uint8_t kChat = 1;
  static constexpr std::uint8_t kNotKept = 2;
  std::uint32_t session = 0;
  std::uint32_t entry = 0;
  std::uint8_t kind = kNotKept;
  bool operator==(const KeptRef&) const = default;
};

struct Bench {
  std::uint32_t number = 0;
  std::uint32_t revision = 0;
  std::string name;
  DocumentKind kind = DocumentKind::Txt;
  std::uint32_t pages = 1;
  std::uint32_t file_size = 0;  // 4294967295 when larger
  std::uint32_t readable_percent = 100;
  std::string text;
  TokenNaming naming;
  TokenTable tokens;
  std::vector<Protection> protections;          // of the text
  std::vector<Protection> request_protections;  // of the request as typed
  std::vector<BenchFinding> findings;
  std::string request;                      // as the user typed it
  std::string sent_request;                 // its protected places replaced by tokens
  std::vector<std::string> sent_request_tokens;
  std::optional<std::string> answer_page_token;
  KeptRef kept;
};

inline constexpr std::string_view kRequestSeparator = "\n\n--- Request ---\n";

// True when the protection covers a real place of its text: not empty, inside
// the text, on character boundaries at both ends.
bool stands_in(const Protection& protection, std::string_view text);

// A new document: a random namespace for its tokens, an empty table.
Bench open_bench(std::uint32_t number, RandomSource& random);

// The document's text, then the separator and the request as typed when the
// request is more than white space; the request alone when there is no text.
std::string combined_text(const Bench& bench);

// Where the request starts in combined_text (its size when there is no request).
std::size_t request_offset_in_combined_text(const Bench& bench);

}  // namespace quillet
