// Building a protected PDF of the largest text one request carries (512 KiB,
// about 135 pages), as the send sheet does off the UI thread: laying out,
// painting and compressing every page with its footer, and the answer page.
// Goal: under 3 s. A second case mixes in Arabic lines, which are shaped and
// set right to left.
#include "core/protected_pdf/build_pdf.h"

#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {

using namespace quillet::app::protected_pdf;

constexpr qsizetype kTextBytes = 512 * 1024;

// A business letter's words, with a token every few words; lines of about
// 75 characters, as a document's lines come.
QString protectedText(bool withArabic) {
  static constexpr std::array<const char16_t*, 16> latin{
      u"the", u"tenant", u"shall", u"pay", u"rent", u"of", u"the", u"flat", u"on", u"the", u"first", u"day",
      u"of", u"each", u"month", u"to"};
  static constexpr std::array<const char16_t*, 8> arabic{u"المستأجر", u"يدفع", u"الإيجار", u"في",
                                                          u"أول",     u"كل",   u"شهر",     u"إلى"};
  static constexpr std::array<const char16_t*, 4> tokens{
      u"__Q_AB12_PERSON_1A2B3C4D__", u"__Q_AB12_IBAN_5E6F7A8B__", u"__Q_AB12_EMAIL_9C0D1E2F__",
      u"__Q_AB12_ADDRESS_3A4B5C6D__"};
  QString text;
  std::uint32_t state = 12345;
  int line = 0;
  qsizetype lineLength = 0;
  qsizetype utf8 = 0;
  while (utf8 < kTextBytes) {
    state = state * 1103515245u + 12345u;
    const bool arabicLine = withArabic && line % 4 == 3;
    QString word;
    if ((state >> 16) % 7 == 0) {
      word = QString::fromUtf16(tokens[(state >> 8) % tokens.size()]);
    } else if (arabicLine) {
      word = QString::fromUtf16(arabic[(state >> 8) % arabic.size()]);
    } else {
      word = QString::fromUtf16(latin[(state >> 8) % latin.size()]);
    }
    text += word;
    utf8 += word.toUtf8().size() + 1;
    lineLength += word.size() + 1;
    if (lineLength > 70) {
      text += QChar(u'\n');
      lineLength = 0;
      ++line;
    } else {
      text += QChar(u' ');
    }
  }
  while (text.toUtf8().size() > kTextBytes) text.chop(1);
  return text;
}

void buildOne(benchmark::State& state, bool withArabic) {
  const QString text = protectedText(withArabic);
  const ProtectedPdfContent content{
      text, QStringLiteral("__Q_AB12_CUSTOM_9F8E7D6C__"), QStringLiteral("en"),
      PdfStamp{QStringLiteral("q_core 0.1.0 · 2025-03-07 · 1a2b3c4"), 9000,
               {{QStringLiteral("Person"), 1}, {QStringLiteral("IBAN"), 1}, {QStringLiteral("E-mail"), 1},
                {QStringLiteral("Address"), 1}},
               sha256OfText(text)}};
  QByteArray pdf;
  for (auto _ : state) {
    const auto built = buildProtectedPdf(content);
    if (!built) {
      state.SkipWithError(qPrintable(built.error().what));
      return;
    }
    pdf = *built;
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["text_KiB"] = double(text.toUtf8().size()) / 1024;
  state.counters["pdf_KiB"] = double(pdf.size()) / 1024;
  state.counters["pages"] = double(pdf.count("/Type /Page\n"));
}

void BM_ProtectedPdfOf512KiB(benchmark::State& state) { buildOne(state, false); }
void BM_ProtectedPdfOf512KiBWithArabic(benchmark::State& state) { buildOne(state, true); }

BENCHMARK(BM_ProtectedPdfOf512KiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProtectedPdfOf512KiBWithArabic)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // Fonts and the PDF writer need a GUI application, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
