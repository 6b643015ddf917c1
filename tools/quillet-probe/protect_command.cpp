#include "commands.h"
#include "json_out.h"
#include "probe_steps.h"

#include "ops/document/answer_finding.h"
#include "ops/asking/payloads.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/store.h"
#include "text/view_set.h"
#include "types/kinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace quillet::probe {
namespace {

struct ProtectOptions {
  std::string file;
  std::optional<std::string> pack;
  std::optional<std::string> profile;
  std::optional<std::string> data_dir;
  std::optional<FindingAnswer> answer;
};

int protect_usage() {
  std::fprintf(stderr,
               "usage: quillet-probe protect FILE [--lang CODE] [--profile ID] [--data-dir DIR] "
               "[--answer protect|keep]\n");
  return 64;
}

// "keep" is the user declining: the value stays in clear, as notSensitive.
std::optional<FindingAnswer> answer_named(std::string_view name) {
  if (name == "protect") return FindingAnswer::Protect;
  if (name == "keep") return FindingAnswer::NotSensitive;
  return std::nullopt;
}

std::optional<ProtectOptions> parse_options(const Arguments& args) {
  auto parsed = parse_file_options(args, {"--lang", "--profile", "--data-dir", "--answer"});
  if (!parsed) return std::nullopt;
  ProtectOptions options{parsed->file, value_of(*parsed, "--lang"), value_of(*parsed, "--profile"),
                         value_of(*parsed, "--data-dir"), std::nullopt};
  if (const auto name = value_of(*parsed, "--answer")) {
    options.answer = answer_named(*name);
    if (!options.answer) return std::nullopt;
  }
  return options;
}

// The sentence an error carries: a refusal's detail, a reason, or its name.
std::string sentence_of(const ApiError& error) {
  return std::visit(
      [&](const auto& v) -> std::string {
        if constexpr (requires { v.detail; }) {
          return v.detail;
        } else if constexpr (requires { { v.reason } -> std::convertible_to<std::string>; }) {
          return v.reason;
        } else {
          return std::string(error.variant_name());
        }
      },
      error.value());
}


std::string_view source_name(Source source) {
  switch (source) {
    case Source::GeneralRule: return "generalRule";
    case Source::LanguagePack: return "languagePack";
    case Source::Vault: return "vault";
    case Source::ByHand: break;
  }
  return "hand";
}

// The table entry and the places of each token a payload carries, in the
// payload's order, found in one walk of the table and one of the
// protections: looking each token up by itself cost more than the rest of
// the reply at 120,000 tokens.
class TokensOfThePayload {
public:
  TokensOfThePayload(const Bench& bench, const Payload& payload) : listed_(payload.tokens.size()) {
    at_.reserve(payload.tokens.size());
    for (const auto& token : payload.tokens) at_.push_back(listed_.place(token));
    entries_.resize(listed_.size());
    for (const auto& [token, entry] : bench.tokens) {
      if (const std::size_t at = listed_.position(token); at != ViewSet::npos) entries_[at] = &entry;
    }
    // The places grouped by token, each group in the protections' order.
    // The payload lists its tokens as the protections first bring them, so
    // a token not seen before is nearly always the next one listed: a
    // comparison finds it, where a lookup costs a miss of the cache or two.
    first_place_.assign(listed_.size() + 1, 0);
    std::vector<std::size_t> group(bench.protections.size());
    std::size_t next_listed = 0;
    for (std::size_t i = 0; i < bench.protections.size(); ++i) {
      const std::string& token = bench.protections[i].token;
      if (next_listed < listed_.size() && listed_.items()[next_listed] == token) {
        group[i] = next_listed++;
      } else {
        group[i] = listed_.position(token);
      }
      if (group[i] != ViewSet::npos) ++first_place_[group[i] + 1];
    }
    for (std::size_t at = 0; at < listed_.size(); ++at) first_place_[at + 1] += first_place_[at];
    places_.resize(first_place_.back());
    std::vector<std::size_t> next(first_place_.begin(), first_place_.end() - 1);
    for (std::size_t i = 0; i < bench.protections.size(); ++i) {
      if (group[i] != ViewSet::npos) places_[next[group[i]]++] = &bench.protections[i];
    }
  }

  // The entry of the payload's i-th token, or null when the table has none.
  const TokenEntry* entry(std::size_t i) const { return entries_[at_[i]]; }

  // The places of the payload's i-th token, in the protections' order.
  std::span<const Protection* const> places(std::size_t i) const {
    return std::span(places_).subspan(first_place_[at_[i]], first_place_[at_[i] + 1] - first_place_[at_[i]]);
  }

private:
  ViewSet listed_;
  std::vector<std::size_t> at_;             // of each payload token in listed_
  std::vector<const TokenEntry*> entries_;  // by position in listed_
  std::vector<std::size_t> first_place_;    // by position in listed_, then the end
  std::vector<const Protection*> places_;
};

// Prints the reply: the payload, every token the payload carries with its
// value and its places in the text, and every finding still waiting for the
// user's word, then `answered` when given. Written a piece at a time, as the
// one JSON value it is: made whole first, it took more memory than all the
// rest of the road at 120,000 values.
void print_reply(std::ostream& stream, const Bench& bench, const Payload& payload,
                 std::optional<std::uint32_t> answered) {
  JsonOut out(stream);
  out.raw("{").key("payload").string(payload.text).raw(",").key("tokens").raw("[");
  const TokensOfThePayload tokens(bench, payload);
  bool first = true;
  for (std::size_t i = 0; i < payload.tokens.size(); ++i) {
    const TokenEntry* entry = tokens.entry(i);
    if (entry == nullptr) continue;
    out.raw(first ? "{" : ",{");
    first = false;
    out.key("token").string(payload.tokens[i]).raw(",");
    out.key("kind").string(kind_debug_name(entry->kind)).raw(",");
    out.key("value").string(entry->value).raw(",");
    out.key("source").string(source_name(entry->source)).raw(",");
    out.key("reason").string(entry->detail).raw(",");
    out.key("places").raw("[");
    bool first_place = true;
    for (const Protection* p : tokens.places(i)) {
      out.raw(first_place ? "{" : ",{").key("start").number(p->start).raw(",").key("end").number(p->end).raw("}");
      first_place = false;
    }
    out.raw("]}");
  }
  out.raw("],").key("waiting").raw("[");
  first = true;
  for (const auto& f : bench.findings) {
    if (!is_waiting(f)) continue;
    out.raw(first ? "{" : ",{");
    first = false;
    out.key("start").number(f.start).raw(",").key("end").number(f.end).raw(",");
    out.key("kind").string(kind_debug_name(f.kind)).raw(",");
    out.key("rule").string(f.rule).raw(",");
    out.key("text").string(std::string_view(bench.text).substr(f.start, f.end - f.start)).raw("}");
  }
  out.raw("]");
  if (answered) out.raw(",").key("answered").number(*answered);
  out.raw("}\n");
}

std::uint32_t waiting_count(StoreSlot& slot, std::uint32_t n) {
  return slot.run([&](Store& s) {
    const auto& findings = s.open_documents.at(n).findings;
    return static_cast<std::uint32_t>(std::count_if(findings.begin(), findings.end(), is_waiting));
  });
}

std::optional<std::uint32_t> first_waiting_but(StoreSlot& slot, std::uint32_t n,
                                               const std::set<std::uint32_t>& tried) {
  return slot.run([&](Store& s) -> std::optional<std::uint32_t> {
    for (const auto& f : s.open_documents.at(n).findings)
      if (is_waiting(f) && !tried.contains(f.number)) return f.number;
    return std::nullopt;
  });
}

}  // namespace

std::optional<std::string> value_of(const FileOptions& options, std::string_view name) {
  const auto it = options.values.find(name);
  if (it == options.values.end()) return std::nullopt;
  return it->second;
}

int refuse(const ApiError& error) {
  const nlohmann::ordered_json out = {{"refusal", sentence_of(error)}};
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return 2;
}

// Answers every waiting finding as a user would, through the operation, one
// same-spelling group at a time. A finding that an earlier answer's
// protection now covers is refused as such and stays waiting. The number of
// findings the answers took out of waiting.
Result<std::uint32_t> answer_every_waiting(StoreSlot& slot, std::uint32_t n, FindingAnswer answer) {
  const std::uint32_t before = waiting_count(slot, n);
  std::set<std::uint32_t> tried;
  while (const auto finding = first_waiting_but(slot, n, tried)) {
    tried.insert(*finding);
    auto report = answer_finding(slot, n, *finding, answer);
    if (!report && !report.error().is<api_error::BadSpan>()) return fail(report.error());
  }
  return before - waiting_count(slot, n);
}

std::uint32_t open_document(StoreSlot& slot, const std::optional<std::string>& pack,
                            std::optional<std::string> profile) {
  std::string reading = pack.value_or(
      slot.run([](Store& s) { return s.file_settings.settings.default_privacy_pack; }));
  return open_session(slot, std::move(profile), std::move(reading));
}

int protect_command(const Arguments& args) {
  const auto options = parse_options(args);
  if (!options) return protect_usage();
  const auto file = read_file(options->file);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", options->file.c_str());
    return 66;
  }

  // The document stays until the process ends, right after the reply:
  // freeing a hundred thousand values one at a time only to exit took a
  // tenth of the run. Held from a static, so a leak check sees it kept.
  static StoreSlot* const kept = new StoreSlot;
  StoreSlot& slot = *kept;
  if (options->data_dir) {
    auto moved = slot.run([&](Store& s) -> Result<void> {
      if (auto m = s.vault.move_vault_to_data_dir(*options->data_dir); !m) return m;
      return read_settings_file(system_files(), s.file_settings, *options->data_dir);
    });
    if (!moved) return refuse(moved.error());
  }
  const std::uint32_t n = open_document(slot, options->pack, options->profile);

  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file->data()), file->size());
  const std::string name = std::filesystem::path(options->file).filename().string();
  if (auto view = import_document(slot, n, name, bytes, kind_of(options->file)); !view)
    return refuse(view.error());
  std::optional<std::uint32_t> answered;
  if (options->answer) {
    auto done = answer_every_waiting(slot, n, *options->answer);
    if (!done) return refuse(done.error());
    answered = *done;
  }
  const auto handle = build_payload(slot, n);
  if (!handle) return refuse(handle.error());

  slot.run([&](Store& s) {
    const Bench& bench = s.open_documents.at(n);
    print_reply(std::cout, bench, bench.payloads.at(handle->payload), answered);
  });
  return 0;
}

}  // namespace quillet::probe
