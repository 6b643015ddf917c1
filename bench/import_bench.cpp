// Importing a large document as a user meets it: an unlocked vault of 1,000
// values, an open conversation, then import_document of a PDF of 500, 1,000
// and 2,000 pages (just under 4 MiB of dense German and English text at
// 2,000), import_text of the same text, and one workspace snapshot of the
// imported document. The PDFs come from `scripts/make-import-bench`.
#include "documents/read_document.h"
#include "ops/document/keeping.h"
#include "ops/document/import.h"
#include "ops/document/open_documents.h"
#include "ops/store.h"
#include "ops/snapshots/workspace_snapshot.h"

#include "bench_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using quillet::bench::bytes_of;
using quillet::bench::slurp;
using namespace quillet;

// Times a PDF import, a plain-text import and a workspace snapshot against a store holding a
// filled vault and one open conversation. Each import iteration gets its own workspace, made and
// destroyed with the clock paused, because an import changes the store it runs in. The snapshot
// run imports once and then takes its snapshots from that same workspace. Missing bench files and
// failed steps end in SkipWithError, and the benchmark returns at once instead of reporting a time
// for work that was not done.
std::string bench_file(int pages) {
  return std::string(QUILLET_SOURCE_DIR) + "/build/import-bench/pages-" + std::to_string(pages) + ".pdf";
}

// Some of the vault's values stand in the bench text (the customer numbers
// and a few names), most do not.
void fill_vault(VaultModel& m) {
  // Eight given names and seven family names share no common factor, so a pair comes back only
  // after 56 identities; the number at the end keeps every person distinct. For i = 1 this gives
  // "Thomas Lindqvist 1".
  const char* given[] = {"Anna", "Thomas", "Emily", "Oliver", "Greta", "Paul", "Sabine", "Henry"};
  const char* family[] = {"Müller", "Lindqvist", "Wagner", "Evans", "Krause", "Nordin", "Okafor"};
  // Value numbers run on across identities and do not restart: 250 identities with four values
  // each use 1 to 1000.
  std::uint32_t value = 1;
  for (std::uint32_t i = 1; i <= 250; ++i) {
    Identity identity{i, EntityKind::Client, "Kunde " + std::to_string(i), std::nullopt, {}};
    const std::string person = std::string(given[i % 8]) + " " + family[i % 7] + " " + std::to_string(i);
    // For i = 1 the customer number is K-400007 and the phone number ends in 5550001, so no two
    // identities share a value.
    const std::pair<Kind, std::string> values[] = {
        {Kind::Person, person},
        {Kind::Email, "kunde" + std::to_string(i) + "@example.net"},
        {Kind::CustomerNo, "K-" + std::to_string(400000 + i * 7)},
        {Kind::Phone, "+49 40 " + std::to_string(5550000 + i)},
    };
    for (const auto& [kind, text] : values) {
      VaultValue v;
      v.number = value++;
      v.kind = kind;
      v.text = text;
      v.taught = 1700000000;
      identity.values.push_back(std::move(v));
    }
    m.identities.push_back(std::move(identity));
  }
  // Both counters must lie above every number already given out. The loops end with identity 250
  // and value 1000, so the next ones are 251 and 1001.
  m.next_identity_number = 251;
  m.next_value_number = value;
}

// A fresh data directory with an unlocked vault of 1,000 values, and one
// open document in an open conversation.
struct Workspace {
  Workspace()
      : dir(make_dir()),
        slot([] {
          return Store{.file_settings = {std::nullopt, default_file_settings()},
                       .run_vault_settings = default_vault_settings(),
                       .vault = Vault(system_files(), system_clock(), system_random(), KdfCosts{8, 1, 1})};
        }) {
    // The vault may write only in a step that began with its directory set.
    slot.run([&](Store& s) { (void)s.vault.move_vault_to_data_dir(dir); });
    // Creating and filling the vault share one step, and the && leaves the filling out when the
    // creation failed.
    const bool filled = slot.run([&](Store& s) {
      return s.vault.create_vault(SecretText("bench passphrase")).has_value() &&
             s.vault.update([](VaultModel& m) -> Result<void> {
               fill_vault(m);
               return {};
             }).has_value();
    });
    document = open_session(slot, std::nullopt, "de");
    // Stays false when the vault was not filled or no session could begin, so callers have one
    // flag to test.
    ready = filled && slot.run([&](Store& s) { return begin_default_session(s, document).has_value(); });
  }
  ~Workspace() { std::filesystem::remove_all(dir); }

  static std::filesystem::path make_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a mutable string and
    // not a literal.
    return mkdtemp(pattern.data());
  }

  // Declared before the slot and so initialized first; the constructor body needs both.
  std::filesystem::path dir;
  StoreSlot slot;
  std::uint32_t document = 0;
  bool ready = false;
};

// Hands back the workspace even when it is not ready. SkipWithError only marks the run, so each
// caller must test ready and return itself.
std::unique_ptr<Workspace> fresh_workspace(benchmark::State& state) {
  auto w = std::make_unique<Workspace>();
  if (!w->ready) state.SkipWithError("no vault or conversation could be made");
  return w;
}

void report_text(benchmark::State& state, const std::string& text) {
  state.counters["MiB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}

void BM_ImportPdf(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string file = slurp(bench_file(pages));
  if (file.empty()) {
    state.SkipWithError("no bench file: run scripts/make-import-bench");
    return;
  }
  std::string text;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = fresh_workspace(state);
    if (!w->ready) return;
    state.ResumeTiming();
    auto view = import_document(w->slot, w->document, "bench.pdf", bytes_of(file), DocumentKind::Pdf);
    state.PauseTiming();
    // The page count is compared too, so an import that dropped pages is not timed as a full one.
    if (!view || view->pages != static_cast<std::uint32_t>(pages)) {
      state.SkipWithError("the bench file did not import");
      return;
    }
    // Kept outside the loop for the size counter, and copied while the clock is stopped.
    text = view->text;
    // Destroying the store and deleting its directory happens here, inside the pause; left to the
    // end of the scope it would be timed.
    w.reset();
    state.ResumeTiming();
  }
  report_text(state, text);
  state.counters["pages"] = pages;
}
// The fixed count keeps the library from repeating the untimed setup many times while it looks for
// a suitable number of iterations.
BENCHMARK(BM_ImportPdf)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(3);

// The text of the 2,000-page PDF as the reader gives it.
std::string bench_text() {
  const std::string file = slurp(bench_file(2000));
  auto read = read_document(bytes_of(file), DocumentKind::Pdf, false);
  // A failed read becomes an empty string, which BM_ImportText treats like a missing file.
  return read ? read->text : std::string();
}

void BM_ImportText(benchmark::State& state) {
  const std::string text = bench_text();
  if (text.empty()) {
    state.SkipWithError("no bench file: run scripts/make-import-bench");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto w = fresh_workspace(state);
    if (!w->ready) return;
    state.ResumeTiming();
    auto view = import_text(w->slot, w->document, text);
    state.PauseTiming();
    if (!view) {
      state.SkipWithError("the text did not import");
      return;
    }
    w.reset();
    state.ResumeTiming();
  }
  report_text(state, text);
}
BENCHMARK(BM_ImportText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WorkspaceSnapshot(benchmark::State& state) {
  const std::string file = slurp(bench_file(2000));
  if (file.empty()) {
    state.SkipWithError("no bench file: run scripts/make-import-bench");
    return;
  }
  // One workspace serves all iterations, so the import stays outside the timed loop.
  auto w = fresh_workspace(state);
  if (!w->ready) return;
  if (!import_document(w->slot, w->document, "bench.pdf", bytes_of(file), DocumentKind::Pdf)) {
    state.SkipWithError("the bench file did not import");
    return;
  }
  for (auto _ : state) {
    auto snapshot = workspace_snapshot(w->slot, w->document);
    if (!snapshot) {
      state.SkipWithError("no snapshot");
      return;
    }
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_WorkspaceSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
