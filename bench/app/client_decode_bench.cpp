// Reading the largest reply the app reads again after every change: the
// workspace snapshot of a long document with many protected places. The
// reply is taken once from the built library, opened by its file name as the
// app opens it (a generated text imported, one word protected wherever it
// stands), then the client decodes it again and again; the figure is the
// median decode. Goal: a 4 MiB text with 40,000 marks under 60 ms, and
// within 5 times the figure of 1 MiB with 10,000.
#include "offscreen_main.h"

#include "bridge/bridged_enums.h"
#include "bridge/bridged_records.h"
#include "bridge/client_codec.h"
#include "bridge/operation_ids.h"

#include "library_calls.h"

#include "wire_deserializer.h"
#include "wire_serializer.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace quillet::app;

namespace {

using quillet::BridgeLibrary;
using quillet::bench::call_and_wait;
using quillet::bench::LibraryReply;
using quillet::bench::succeeded;
using Clock = std::chrono::steady_clock;

LibraryReply call(const BridgeLibrary& library, std::int32_t id, const quillet::WireSerializer& arguments) {
  return call_and_wait(library, id, arguments.bytes());
}

// A text of `bytes` UTF-8 bytes of plain lines in which one made-up name
// stands `places` times, spread evenly; a few letters outside ASCII make its
// offsets differ from byte offsets, as in a real letter.
QString generatedText(std::size_t bytes, std::size_t places) {
  static const char* words[] = {"the", "board", "agreed", "that", "all", "invoices", "for", "next",
                                "quarter", "will", "be", "sent", "by", "post", "and", "reviewed",
                                "before", "payment", "café", "über"};
  const std::size_t stretch = bytes / places;
  std::string text;
  text.reserve(bytes + stretch);
  std::size_t word = 0;
  for (std::size_t i = 0; i < places; ++i) {
    const std::size_t end = (i + 1) * stretch;
    text += "Brakvelt";
    while (text.size() + 12 < end) {
      text += ' ';
      text += words[word++ % std::size(words)];
    }
    text += ".\n";
  }
  return QString::fromStdString(text);
}

// The bytes of the workspace snapshot (without the reply's first byte) of a
// document of `mib` MiB in which `places` places are protected; empty when
// the library refused a step.
const std::vector<std::byte>& snapshotReply(const BridgeLibrary& library, std::size_t mib,
                                            std::size_t places) {
  static std::map<std::pair<std::size_t, std::size_t>, std::vector<std::byte>> replies;
  auto [at, made] = replies.try_emplace({mib, places});
  if (!made) return at->second;

  quillet::WireSerializer open;
  open.put_presence(false);
  encodeText(open, QStringLiteral("en"));
  const auto opened = call(library, operation::openSession, open);
  if (!succeeded(opened)) return at->second;
  const std::span<const std::byte> value = std::span(opened.bytes).subspan(1);
  quillet::WireDeserializer openedIn(value, value.size());
  const quint32 session = openedIn.read_u32();

  quillet::WireSerializer import;
  import.put_u32(session);
  encodeText(import, generatedText(mib << 20, places));
  if (!succeeded(call(library, operation::importText, import))) return at->second;

  quillet::WireSerializer protect;
  protect.put_u32(session);
  encodeSpan(protect, Span(0, 8));
  encodeScope(protect, Scope::once);
  encodeKind(protect, Kind::person);
  if (!succeeded(call(library, operation::protectAllMatches, protect))) return at->second;

  quillet::WireSerializer snapshot;
  snapshot.put_u32(session);
  const auto reply = call(library, operation::workspaceSnapshot, snapshot);
  if (succeeded(reply)) at->second.assign(reply.bytes.begin() + 1, reply.bytes.end());
  return at->second;
}

void BM_DecodeWorkspaceSnapshot(benchmark::State& state) {
  const BridgeLibrary& library = BridgeLibrary::open();
  if (!quillet::bench::start_up(library)) {
    state.SkipWithError("the library did not start");
    return;
  }
  const auto& reply = snapshotReply(library, std::size_t(state.range(0)), std::size_t(state.range(1)));
  if (reply.empty()) {
    state.SkipWithError("the library refused a step");
    return;
  }
  std::vector<double> samples;
  qsizetype marks = 0;
  qsizetype findings = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    quillet::WireDeserializer in(reply, reply.size());
    const WorkspaceSnapshot snapshot = decodeWorkspaceSnapshot(in);
    const bool whole = in.end().has_value();
    const auto seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (!whole) {
      state.SkipWithError("the reply did not read");
      return;
    }
    marks = snapshot.document().marks().size();
    findings = snapshot.findings().size();
    state.SetIterationTime(seconds);
    samples.push_back(seconds);
  }
  std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(samples.size() / 2), samples.end());
  state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
  state.counters["reply_MiB"] = double(reply.size()) / double(1 << 20);
  state.counters["marks"] = double(marks);
  state.counters["findings"] = double(findings);
}
BENCHMARK(BM_DecodeWorkspaceSnapshot)->ArgNames({"MiB", "marks"})->Args({1, 10'000})->Args({4, 40'000})
    ->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarksOffscreen(argc, argv); }
