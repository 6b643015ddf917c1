// Writing one large argument into a call buffer as the app does it: measured
// first, then written straight into a buffer of its final length, a text
// turned from UTF-16 into UTF-8 on the way. Beside it Qt's own conversion
// into a new array, which the client no longer makes, and a plain copy of
// the same bytes, the least any writing can cost. Sizes 1 and 4 MiB of text
// (German and English with umlauts, dashes and an emoji now and then).
#include "bridge/call_buffer.h"
#include "bridge/client_codec.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>

namespace {

using namespace quillet;
using namespace quillet::app;

std::uint8_t* bufferNew(std::int32_t length) {
  return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(length), 1));
}
void bufferFree(std::uint8_t* buffer, std::int32_t) { std::free(buffer); }
void callAsync(std::int32_t, q_bridge_port, std::uint8_t* buffer, std::int32_t, std::int32_t) {
  benchmark::DoNotOptimize(buffer[0]);
  std::free(buffer);
}
constexpr CallExports kLibrary{bufferNew, bufferFree, callAsync};

QString documentText(qsizetype mib) {
  const QString line = QStringLiteral(
      "Sehr geehrte Frau Müller, anbei die Unterlagen zur Prüfung — bitte bis Freitag "
      "zurück. Dear Mr O'Neill, the invoice № 4711 is attached 😀.\n");
  QString text;
  while (text.size() * 2 < mib * (1 << 20)) text += line;
  return text;
}

void clientWritesText(benchmark::State& state) {
  const QString text = documentText(state.range(0));
  for (auto _ : state) {
    const auto sent = sendCall(kLibrary, 1, 1, [&text](WireSerializer& out) {
      encodeText(out, text);
    });
    benchmark::DoNotOptimize(sent);
  }
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void qtConvertsText(benchmark::State& state) {
  const QString text = documentText(state.range(0));
  for (auto _ : state) {
    QByteArray utf8 = text.toUtf8();
    benchmark::DoNotOptimize(utf8.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void clientWritesBytes(benchmark::State& state) {
  const QByteArray bytes(state.range(0) * (1 << 20), 'x');
  for (auto _ : state) {
    const auto sent = sendCall(kLibrary, 1, 1, [&bytes](WireSerializer& out) {
      encodeBytes(out, bytes);
    });
    benchmark::DoNotOptimize(sent);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void plainCopy(benchmark::State& state) {
  const QByteArray bytes(state.range(0) * (1 << 20), 'x');
  for (auto _ : state) {
    auto* buffer = bufferNew(static_cast<std::int32_t>(bytes.size()));
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    callAsync(1, 1, buffer, 0, 0);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

}  // namespace

BENCHMARK(clientWritesText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(qtConvertsText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(clientWritesBytes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(plainCopy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
