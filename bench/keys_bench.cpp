// The passphrase key at the costs of a new vault (felt on every unlock), and
// sealing and opening a vault's contents.
#include "crypto/keys.h"

#include <benchmark/benchmark.h>

namespace quillet {
namespace {

void BM_PassphraseKeyDefaultCosts(benchmark::State& state) {
  KdfParams params;
  params.memory_kib = 65536;
  params.time_cost = 3;
  params.lanes = static_cast<std::uint32_t>(state.range(0));
  const SecretText passphrase("correct horse battery staple");
  for (auto _ : state) benchmark::DoNotOptimize(passphrase_key(passphrase, params));
}
BENCHMARK(BM_PassphraseKeyDefaultCosts)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SealAndOpen(benchmark::State& state) {
  const SecretKey key = SecretKey::random(system_random());
  const std::vector<std::byte> plaintext(static_cast<std::size_t>(state.range(0)), std::byte{0x41});
  for (auto _ : state) {
    auto sealed = seal(key, plaintext);
    benchmark::DoNotOptimize(open_sealed(key, *sealed));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SealAndOpen)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20);

}  // namespace
}  // namespace quillet
