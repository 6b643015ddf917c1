// The road of a protected question about a large document, as a user walks
// it: import (with its scan), every waiting finding answered "protect", one
// group of the same spelling at a time, then the payload built and checked
// and held against the size one request may carry (512 KiB). A 4 MiB
// document is refused there; the largest document that fits goes the same
// road and passes.
//
// The text is made here: dense mixed German and English business lines with
// names, IBANs, e-mail addresses, phone and customer numbers and postal
// addresses, drawn from pools, so that a value comes back as it does in a
// long file.
#include "ops/document/answer_finding.h"
#include "ops/asking/asking.h"
#include "ops/asking/payloads.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/provider/provider_connection.h"
#include "ops/store.h"
#include "providers/catalogue.h"
#include "support/fake_provider/fake_chat_api.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quillet;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFourMiB = 4u << 20;

// A German IBAN of the bank code 37040044 with a valid check number.
std::string iban(std::uint32_t n) {
  const std::string account = std::to_string(532013000u + n * 7919u);
  const std::string bban = "37040044" + std::string(10 - account.size(), '0') + account;
  // The check runs over the BBAN, then "DE00" as digits (D=13, E=14).
  std::uint32_t rest = 0;
  for (char c : bban + "131400") rest = (rest * 10 + static_cast<std::uint32_t>(c - '0')) % 97;
  const std::uint32_t check = 98 - rest;
  const std::string s = "DE" + std::string(check < 10 ? "0" : "") + std::to_string(check) + bban;
  std::string spaced;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i > 0 && i % 4 == 0) spaced += ' ';
    spaced += s[i];
  }
  return spaced;
}

std::string line(std::uint32_t n) {
  static const char* given[] = {"Jürgen", "Anna", "Maria", "Thomas", "Sabine", "James", "Emily",
                                "Oliver", "Sophie", "Lukas", "Hannah", "William", "Charlotte",
                                "Felix", "Laura", "Henry", "Greta", "Paul"};
  static const char* family[] = {"Müller", "Schmidt", "Lindqvist", "Becker", "Hoffmann", "Smith",
                                 "Johnson", "Brown", "Wagner", "Taylor", "Fischer", "Weber",
                                 "Wilson", "Koch", "Richter", "Evans", "Krause"};
  static const char* mail_given[] = {"juergen", "anna", "maria", "thomas", "sabine", "james",
                                     "emily", "oliver", "sophie", "lukas", "hannah", "william",
                                     "charlotte", "felix", "laura", "henry", "greta", "paul"};
  static const char* streets[] = {"Hauptstraße", "Bahnhofstraße", "Gartenweg", "Lindenallee", "Schillerplatz"};
  static const char* roads[] = {"High Street", "Baker Street", "Church Road", "Station Lane", "Mill Road"};
  static const char* cities[] = {"Köln", "Berlin", "München", "Hamburg", "Leipzig"};
  static const char* towns[] = {"London", "Leeds", "Bristol", "York", "Norwich"};
  const std::uint32_t p = n % 400;  // a pool of 400 parties
  const std::string g1 = given[p % 18], g2 = given[(p * 7 + 3) % 18];
  const std::string f1 = family[(p / 3) % 17], f2 = family[(p * 5 + 1) % 17];
  const std::string no = std::to_string(p);
  switch (n % 6) {
    case 0:
      return "Vertrag " + std::to_string(n) + " zwischen " + g1 + " " + f1 + " und " + g2 + " " + f2 + ", " +
             streets[p % 5] + " " + std::to_string(p % 97 + 1) + ", " + std::to_string(50667 + p) + " " +
             cities[p % 5] + ".\n";
    case 1:
      return "Die Zahlung von " + std::to_string(n % 900 + 100) + ",50 € erfolgt auf " + iban(p) +
             " bis zum " + std::to_string(n % 28 + 1) + ". März 2024.\n";
    case 2:
      return std::string("Rückfragen an ") + mail_given[p % 18] + "." + std::to_string(p) +
             "@example.org oder +49 30 " + std::to_string(1234567 + p) + ", Kundennummer K-" +
             std::to_string(400000 + p) + ".\n";
    case 3:
      return "Dear " + g2 + " " + f2 + ", please send the signed contract to " + std::to_string(p % 200 + 1) +
             " " + roads[p % 5] + ", " + towns[p % 5] + " SW1A " + std::to_string(p % 9) + "AA.\n";
    case 4:
      return "Mr " + f1 + " (born 12/04/19" + std::to_string(50 + p % 50) + ") called +44 20 7946 " +
             std::to_string(1000 + p) + " about invoice INV-" + std::to_string(n) + " for " + g2 + " " + f2 +
             ".\n";
    default:
      return "Steuer-ID " + std::to_string(86095742719ull + p * 11ull) + ", Personalnummer P-" +
             std::to_string(p + 10000) + ", Ansprechpartnerin Frau " + f2 + " in " + cities[(p + 2) % 5] +
             ".\n";
  }
}

// Whole lines, as many as stay within `bytes`.
std::string document_of(std::size_t bytes) {
  std::string text;
  for (std::uint32_t n = 0;; ++n) {
    const std::string next = line(n);
    if (text.size() + next.size() > bytes) return text;
    text += next;
  }
}

// One waiting finding of each kind and spelling: answering it answers the
// whole group.
std::vector<std::uint32_t> one_finding_per_group(StoreSlot& slot, std::uint32_t document) {
  return slot.run([&](Store& s) {
    const Bench& bench = *find_bench(s, document);
    std::map<std::pair<Kind, std::string_view>, std::uint32_t> first;
    for (const auto& f : bench.findings)
      if (is_waiting(f))
        first.try_emplace({f.kind, std::string_view(bench.text).substr(f.start, f.end - f.start)}, f.number);
    std::vector<std::uint32_t> numbers;
    for (const auto& [group, number] : first) numbers.push_back(number);
    return numbers;
  });
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Road {
  double import_and_scan = 0;
  double answers = 0;
  double payload = 0;
  double ask = 0;  // the whole ask, the fake's own time taken out
  std::size_t groups = 0;
  std::size_t payload_bytes = 0;
  std::size_t request_bytes = 0;  // what the size check holds against the limit
  bool fits = false;
  const char* failed = nullptr;
};

// The fake answers with the request's own text; its share of an ask is the
// time its handler runs.
struct EchoingFake {
  EchoingFake() {
    fake.route("/chat/completions", [this](const testing::FakeRequest& request) {
      const auto start = Clock::now();
      auto reply = testing::chat_completions_reply(request, {});
      own_seconds += seconds_since(start);
      return reply;
    });
  }
  testing::FakeProvider fake;
  double own_seconds = 0;
};

// The road of one fresh document: no vault, no data directory, so nothing is
// written to disk on the way. With a fake, a payload that fits is also asked
// about, through a connection kept for this run only.
Road walk(const std::string& text, EchoingFake* model = nullptr) {
  Road road;
  StoreSlot slot;
  if (model && !connect_provider("openai", SecretText(""), model->fake.url("/v1"), std::nullopt, slot)) {
    road.failed = "the fake could not be connected";
    return road;
  }
  const std::uint32_t document = open_session(slot, std::nullopt, "de");
  auto start = Clock::now();
  if (!import_text(slot, document, text)) {
    road.failed = "the text did not import";
    return road;
  }
  road.import_and_scan = seconds_since(start);

  start = Clock::now();
  const auto groups = one_finding_per_group(slot, document);
  for (const std::uint32_t finding : groups) {
    // A spelling that an earlier answer's protection now covers is refused
    // as such; the user moves on.
    auto answered = answer_finding(slot, document, finding, FindingAnswer::Protect);
    if (!answered && !answered.error().is<api_error::BadSpan>()) {
      road.failed = "an answer failed";
      return road;
    }
  }
  road.answers = seconds_since(start);
  road.groups = groups.size();

  start = Clock::now();
  const auto handle = build_payload(slot, document);
  if (!handle) {
    road.failed = "the payload was refused";
    return road;
  }
  const std::string payload_text =
      slot.run([&](Store& s) { return find_bench(s, document)->payloads.at(handle->payload).text; });
  road.payload_bytes = payload_text.size();
  const auto provider = find_preset("openai");
  if (provider) {
    const std::string_view model_id = (*provider)->default_model();
    road.request_bytes =
        (*provider)->request_bytes(model_id, (*provider)->request_body(model_id, payload_text, {}));
  }
  road.fits = provider && road.request_bytes <= (*provider)->max_request_bytes();
  road.payload = seconds_since(start);
  if (!model || !road.fits) return road;

  model->own_seconds = 0;
  start = Clock::now();
  if (!ask_model(slot, *handle, "openai", std::nullopt, {})) {
    road.failed = "the ask failed";
    return road;
  }
  road.ask = seconds_since(start) - model->own_seconds;
  return road;
}

void report(benchmark::State& state, const std::string& text, const Road& road) {
  state.counters["text_KiB"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["payload_KiB"] = static_cast<double>(road.payload_bytes) / 1024.0;
  state.counters["request_KiB"] = static_cast<double>(road.request_bytes) / 1024.0;
  state.counters["groups"] = static_cast<double>(road.groups);
  state.counters["import_scan_s"] = road.import_and_scan;
  state.counters["answers_s"] = road.answers;
  state.counters["payload_check_s"] = road.payload;
  if (road.ask > 0) state.counters["ask_s"] = road.ask;
}

void BM_FourMiBUpToTheSizeRefusal(benchmark::State& state) {
  const std::string text = document_of(kFourMiB);
  Road road;
  for (auto _ : state) {
    road = walk(text);
    if (road.failed) return state.SkipWithError(road.failed);
    if (road.fits) return state.SkipWithError("the payload was not refused for its size");
  }
  report(state, text, road);
}
BENCHMARK(BM_FourMiBUpToTheSizeRefusal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The longest run of whole lines whose request passes the size check: the
// request grows with the text by a near-constant ratio, so one estimate from
// a sample and a few steps down find it.
std::string largest_that_fits() {
  const std::size_t limit = 524288;
  const std::string sample = document_of(limit / 2);
  const Road sampled = walk(sample);
  if (sampled.failed || sampled.request_bytes == 0) return {};
  const double ratio = static_cast<double>(sampled.request_bytes) / static_cast<double>(sample.size());
  std::size_t bytes = static_cast<std::size_t>(static_cast<double>(limit) / ratio);
  for (;;) {
    std::string text = document_of(bytes);
    const Road road = walk(text);
    if (road.failed) return {};
    if (road.fits) return text;
    bytes -= (road.request_bytes - limit) + 256;
  }
}

void BM_LargestThatFits(benchmark::State& state) {
  const std::string text = largest_that_fits();
  if (text.empty()) return state.SkipWithError("no document that fits was found");
  EchoingFake model;
  Road road;
  for (auto _ : state) {
    road = walk(text, &model);
    if (road.failed) return state.SkipWithError(road.failed);
    if (!road.fits) return state.SkipWithError("the payload was refused for its size");
  }
  report(state, text, road);
}
BENCHMARK(BM_LargestThatFits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
