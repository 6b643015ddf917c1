/*
 * Takes one file through a whole question: it is imported into an open document, its waiting
 * findings are protected, a payload is built and sent to the provider, and the answer is printed
 * both as it came and restored. One StoreSlot carries the state between the steps; the document
 * number and the payload handle say which entry each step works on. The vault moves into the
 * scratch directory before the slot is used for anything else, and findings are answered before
 * the payload is built. A failing step ends the command there, so the result object appears only
 * when all have succeeded.
 */
#include "commands.h"
#include "probe_steps.h"

#include "ops/asking/answers.h"
#include "ops/asking/asking.h"
#include "ops/asking/payloads.h"
#include "ops/document/request.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/provider/provider_connection.h"
#include "ops/store.h"
#include "providers/catalogue.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillet::probe {
namespace {

struct AskOptions {
  std::string file;
  std::string provider_url;
  std::string api;  // the preset: "openai" or "anthropic"
  std::optional<std::string> question;
  // Filled from --lang; when empty, open_document takes the default pack from the settings.
  std::optional<std::string> pack;
  std::optional<std::string> profile;
};

int ask_usage() {
  std::fprintf(stderr,
               "usage: quillet-probe ask FILE --provider URL [--api openai|anthropic] "
               "[--question TEXT] [--lang CODE] [--profile ID]\n");
  return 64;
}

// Only FILE and --provider are required, since --api falls back to openai. An --api value other
// than the two presets gives the usage text, just as a missing URL does.
std::optional<AskOptions> parse_options(const Arguments& args) {
  auto parsed =
      parse_file_options(args, {"--provider", "--api", "--question", "--lang", "--profile"});
  if (!parsed) return std::nullopt;
  auto url = value_of(*parsed, "--provider");
  std::string api = value_of(*parsed, "--api").value_or("openai");
  if (!url || (api != "openai" && api != "anthropic")) return std::nullopt;
  return AskOptions{parsed->file,
                    std::move(*url),
                    std::move(api),
                    value_of(*parsed, "--question"),
                    value_of(*parsed, "--lang"),
                    value_of(*parsed, "--profile")};
}

// A data directory of the run's own, gone when the command ends.
class ScratchDir {
public:
  ScratchDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-probe-XXXXXX").string();
    // On failure path_ stays empty, which tells the caller and keeps the destructor from removing
    // anything.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A copy would remove the same directory while the other object still pointed at it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

std::string joined(const std::vector<Segment>& segments) {
  std::string text;
  for (const auto& s : segments) text += s.text;
  return text;
}

// The body the preset builds for a payload sent without system text.
std::string body_sent(std::string_view api, std::string_view model, std::string_view payload) {
  // The body is built anew from the model and the payload, not taken from the request ask_model
  // made; a name without a preset gives an empty string.
  const auto preset = find_preset(api);
  if (!preset) return {};
  return std::string((*preset)->request_body(model, payload, {}).view());
}

}  // namespace

int ask_command(const Arguments& args) {
  const auto options = parse_options(args);
  if (!options) return ask_usage();
  const auto file = read_file(options->file);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", options->file.c_str());
    return 66;
  }
  // Declared before the slot and so destroyed after it: the store is gone by the time its
  // directory is removed.
  const ScratchDir dir;
  if (dir.path().empty()) {
    std::fprintf(stderr, "cannot make a temporary data directory\n");
    return 73;
  }

  StoreSlot slot;
  if (auto moved = slot.run([&](Store& s) { return s.vault.move_vault_to_data_dir(dir.path()); });
      !moved)
    return refuse(moved.error());
  if (auto connected = connect_provider(options->api, SecretText(), options->provider_url,
                                        std::nullopt, slot);
      !connected)
    return refuse(connected.error());
  const std::uint32_t n = open_document(slot, options->pack, options->profile);
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(file->data()), file->size());
  const std::string name = std::filesystem::path(options->file).filename().string();
  if (auto view = import_document(slot, n, name, bytes, kind_of(options->file)); !view)
    return refuse(view.error());
  // Findings refused with BadSpan are passed over inside, so success here does not mean that
  // nothing is left waiting.
  if (auto done = answer_every_waiting(slot, n, FindingAnswer::Protect); !done)
    return refuse(done.error());
  if (options->question) {
    if (auto set = set_question(slot, n, *options->question); !set) return refuse(set.error());
  }
  const auto handle = build_payload(slot, n);
  if (!handle) return refuse(handle.error());
  const auto asked = ask_model(slot, *handle, options->api, std::nullopt, {});
  if (!asked) return refuse(asked.error());
  // Without a number no document kept the answer; the store says why.
  if (!asked->answer) return refuse(slot.run([](Store& s) {
    // last_error may be unset; InvalidSession then stands in, so there is still an error to print.
    return s.last_error.value_or(ApiError(api_error::InvalidSession{}));
  }));
  const auto restored = restored_view(slot, n, asked->answer->number);
  if (!restored) return refuse(restored.error());

  // The lambda returns the text by value, so the copy can be used after run has returned.
  const std::string payload =
      slot.run([&](Store& s) { return s.open_documents.at(n).payloads.at(handle->payload).text; });
  const nlohmann::ordered_json out = {{"payload", payload},
                                      {"body", body_sent(options->api, asked->usage.model, payload)},
                                      {"answer", asked->text},
                                      {"restored", joined(*restored)}};
  // Bytes that are not UTF-8 come out as the replacement character; the default error handler
  // would throw on them.
  std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return 0;
}

}  // namespace quillet::probe
