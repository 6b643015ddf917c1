// One open document (a bench): its text and where it came from, what scans
// found in it, which places are protected under which token, the question
// that goes with it, and the counters that number its findings, acts,
// payloads and answers. The store keeps every open document by its number.
//
// THE LIFE OF AN OPEN DOCUMENT
//
// open_session gives a bench its number (the bridge's session id) and a
// random token namespace; close_session drops it with all it holds, unless
// its keeping is due: then it is held out of every operation's reach until a
// later step keeps it (Store::closed_while_due). Every operation in between
// finds it by number (find_bench) inside one locked step and leaves it whole
// at the end of that step.
//
// Revision. `revision` starts at 1 and rises by raise_revision with every
// change of the text, the protections, the findings or the question, and
// when its tokens take a conversation's naming. Building, sending or
// answering a payload never moves it. The store's revision, which the
// screens compare, is another counter.
//
// Keeping. After each change the document is persisted (document/keeping.h):
// its protected words are remembered in the vault when its naming is a
// conversation's, and it becomes a kept entry of the open conversation, one
// being begun for it when none is open and the vault is unlocked. `kept_at`
// says where it stands kept. A failure there is the store's last error,
// never the change's, and the keeping stays due (`keep_failed`) until a
// later step manages it.
//
// Payloads. A payload is the text that leaves for one request, built from
// the document as it stands and checked (asking/payload_check.h) so that no
// protected value stands in it in clear. It is kept under the next payload
// number with the revision it was built at, and a handle names the payload,
// the document and that revision. The rules:
//   1. A handle is stale once the document's revision has moved from the
//      payload's, or when it names another revision than the payload's; a
//      stale payload is neither shown nor sent.
//   2. A payload leaves at most once: free, then taken while its text is out
//      with a provider, then sent once the request may have arrived; free
//      again when it certainly did not arrive (asking/payload_sending.h).
//   3. A document keeps its 16 newest payloads; an older handle is refused,
//      but a taken payload stays however many are built meanwhile, since its
//      answer needs it.
//   4. Taking a conversation's naming, or opening a kept entry in the
//      document, drops every payload.
//
// Answers. An answer is taken in against its payload alone: after the
// document changed, and whether or not the payload was sent. It is numbered
// in the document and restored with the tokens its payload carried for as
// long as that payload is kept.
#pragma once

#include "types/kinds.h"
#include "platform/random_source.h"
#include "documents/reading_frame.h"
#include "tokens/token_naming.h"
#include "text/shared_text.h"
#include "tokens/indexed_tokens.h"
#include "ops/payload.h"
#include "ops/payload_check_memo.h"
#include "ops/kept_place.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// How the document's findings came about.
enum class ScanOrigin : std::uint8_t { NotScanned, OnImport, Rescan };

// A protected place of the document's text or of its request. The places of
// one list never overlap and stand sorted by start; each token has its entry
// in the document's token table.
struct Protection {
  std::string token;
  std::size_t start = 0;  // byte offsets in the text the protection belongs to
  std::size_t end = 0;
  std::string reason;     // the rule id of the finding behind it, or the caller's text
  std::uint32_t act = 0;  // the act that made it; undo takes back the highest
  bool decided_by_you = false;
  bool missed_by_last_scan = false;  // the last scan found nothing exactly here
  Scope scope = Scope::Conversation;
  Source source = Source::GeneralRule;
  Kind kind = Kind::Person;
  bool operator==(const Protection&) const = default;
};

// A place a scan found, kept until the next scan unless the user answered it.
struct BenchFinding {
  std::string rule;
  SharedText explanation;              // shared with every finding of the same sentence
  std::vector<std::string> claimants;  // holders of a vault spelling
  std::vector<std::string> more;       // further rules that agree with the hit
  std::size_t start = 0;               // byte offsets in the document's text
  std::size_t end = 0;
  std::uint32_t number = 0;            // unique within the document
  MarkState state = MarkState::Suggested;
  bool decided_by_you = false;
  Source source = Source::GeneralRule;
  Kind kind = Kind::Person;
  bool operator==(const BenchFinding&) const = default;
};

// Still waiting for the user's word.
inline bool is_waiting(const BenchFinding& finding) { return finding.state == MarkState::Suggested; }

// A token shown in clear in the workspace until `until`; void once the vault
// has been locked since (its lock count moved on).
struct TokenReveal {
  std::uint64_t lock_count = 0;
  std::chrono::steady_clock::time_point until;
  bool operator==(const TokenReveal&) const = default;
};

// A model's answer to one of the document's payloads, exactly as it came.
struct BenchAnswer {
  std::string text;
  std::optional<PayloadSession> conversation;  // open when it was taken in
  std::uint32_t number = 0;
  std::uint32_t document = 0;
  std::uint32_t payload = 0;
  bool operator==(const BenchAnswer&) const = default;
};

inline constexpr std::size_t kKeptPayloads = 16;

// What a report of the document counts, kept between answers: a run of
// answers reads a report after each one, and counting afresh each time walks
// the whole document per answer. The counts hold only while the document
// stands at the revision and the list sizes they were counted at
// (ops/document/report_counts.h).
struct ReportCounts {
  std::uint32_t revision = 0;  // 0 when never counted: a document starts at 1
  std::size_t findings = 0;    // the sizes of the two lists then
  std::size_t protections = 0;
  std::size_t waiting = 0;
  std::size_t protected_findings = 0;
  std::array<std::size_t, 4> by_source{};  // the protections, by Source
};

struct Bench {
  std::uint32_t number = 0;
  std::string pack;                    // the language pack it is read with
  std::optional<std::string> profile;  // the client profile it is read for
  std::string text;                    // every offset below is a byte offset into it
  std::string name;                    // the imported file's name
  DocumentKind kind = DocumentKind::Txt;
  std::vector<TextRun> runs;
  std::uint32_t pages = 1;
  std::uint32_t file_size = 0;  // 4294967295 when larger
  std::uint32_t readable_percent = 100;
  std::vector<Protection> protections;  // of the text
  std::vector<BenchFinding> findings;  // in the order of their numbers, which only grow
  std::vector<std::string> not_sensitive_texts;
  TokenNaming naming;
  IndexedTokens tokens;  // with an index by value: one lookup per place
  std::string request;                          // as the user typed it
  std::string safe_request;                     // its protected places replaced by tokens
  std::vector<std::string> request_tokens;      // each once
  std::vector<Protection> request_protections;  // offsets into the request as typed
  std::optional<std::string> answer_page_token;
  std::map<std::uint32_t, Payload> payloads;    // at most kKeptPayloads
  PayloadCheckMemo payload_check;               // the last check of a payload of its text
  std::map<std::uint32_t, BenchAnswer> answers;
  std::map<std::string, TokenReveal, std::less<>> reveals;
  KeptRef kept_at;  // where the document is kept, if anywhere
  // Its last keeping failed: what is on disk is behind it until a step keeps
  // it again (Store::keeping_waits).
  bool keep_failed = false;
  // The conversation that keeping went into: a later step keeps it there,
  // whichever conversation is open by then.
  std::optional<std::uint32_t> keeping_into;
  // A conversation the core began for it whose beginning did not end (its
  // file unwritten, the document not brought in, or not yet named by its
  // number): the next keeping into it ends the beginning first.
  std::optional<std::uint32_t> unfinished_begin;
  // When an answer's keeping was last written: see keep_after_answer.
  std::optional<std::chrono::steady_clock::time_point> answer_kept_at;
  std::uint32_t revision = 1;      // raised by every change of text, protections or findings
  std::uint32_t normal_words = 0;  // words no hit of the last scan touched
  std::uint32_t next_finding = 1;
  std::uint32_t next_payload = 1;
  std::uint32_t next_answer = 1;
  std::uint32_t next_act = 1;
  ScanOrigin scan_origin = ScanOrigin::NotScanned;
  ReportCounts report_counts;
};

inline constexpr std::string_view kRequestSeparator = "\n\n--- Request ---\n";

// True when [start, end) is a real place of the text: not empty, inside the
// text, on character boundaries at both ends.
bool stands_in(std::string_view text, std::size_t start, std::size_t end);
// The same for the place of a protection in its text.
bool stands_in(const Protection& protection, std::string_view text);

// A new document read with `pack` for `profile` (neither is checked): a random
// namespace for its tokens, everything else empty.
Bench open_bench(std::uint32_t number, RandomSource& random, std::string pack = {},
                 std::optional<std::string> profile = std::nullopt);

// The current value of the counter, which then moves on by one and stays at
// its largest value once there.
std::uint32_t take_number(std::uint32_t& counter);

// After each change of the document's text, protections or findings.
void raise_revision(Bench& bench);

// The document's text, then the separator and the request as typed when the
// request is more than white space; the request alone when there is no text.
std::string combined_text(const Bench& bench);

// Where the request starts in combined_text (its size when there is no request).
std::size_t request_offset_in_combined_text(const Bench& bench);

}  // namespace quillet
