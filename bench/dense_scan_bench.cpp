// The first scan of a process over 4 MiB as dense in personal data as a
// customer export or a stack of letters: letters, forms and CSV rows in the
// six languages, every line holding a name, an identifier or an address,
// scanned with the German and English packs and 1,000 known values. Must take less than
// 0.5 s; it is the only benchmark here, so each run is a fresh process. The
// hit count and a digest of every hit's place, kind, rule and state show
// that a change left the output as it was.
#include "scanner/scan_driver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using quillet::KnownValue;

constexpr std::size_t kFourMiB = 4u << 20;

struct Language {
  std::array<const char*, 4> given;
  std::array<const char*, 3> family;
  const char* dear;     // a letter's salutation
  const char* street;   // a street name of the country
  const char* city;
  const char* phone;    // the country's prefix
  const char* form;     // "name" as a form's label
  const char* closing;  // the sentence that closes a letter
};

const std::array<Language, 6> kLanguages = {{
    {{"J\u00fcrgen", "Anna", "Lena", "Thomas"}, {"M\u00fcller", "Schneider", "Hoffmann"}, "Sehr geehrte Frau",
     "Hauptstra\u00dfe", "K\u00f6ln", "+49 30 ", "Name", "Mit freundlichen Gr\u00fc\u00dfen"},
    {{"James", "Emily", "Oliver", "Sophie"}, {"Smith", "Taylor", "Brown"}, "Dear Mr", "High Street", "Leeds",
     "+44 20 7946 ", "Name", "Yours sincerely"},
    {{"Camille", "Julien", "\u00c9lodie", "Pierre"}, {"Dubois", "Lef\u00e8vre", "Moreau"}, "Madame",
     "rue de la Paix", "Lyon", "+33 1 42 68 ", "Nom", "Veuillez agr\u00e9er mes salutations"},
    {{"Jos\u00e9", "Luc\u00eda", "Javier", "Carmen"}, {"Garc\u00eda", "Fern\u00e1ndez", "L\u00f3pez"},
     "Estimada se\u00f1ora", "Calle Mayor", "Madrid", "+34 91 123 ", "Nombre", "Atentamente"},
    {{"Lars", "\u00c5sa", "Sven", "Ingrid"}, {"Lindqvist", "\u00d6berg", "Johansson"}, "Hej",
     "Storgatan", "Uppsala", "+46 8 123 ", "Namn", "Med v\u00e4nliga h\u00e4lsningar"},
    {{"\u0645\u062d\u0645\u062f", "\u0641\u0627\u0637\u0645\u0629", "\u0623\u062d\u0645\u062f",
      "\u0644\u064a\u0644\u0649"},
     {"\u0627\u0644\u0639\u0644\u064a", "\u0627\u0644\u062d\u0633\u0646", "\u0627\u0644\u0633\u064a\u062f"},
     "\u0627\u0644\u0633\u064a\u062f\u0629", "\u0634\u0627\u0631\u0639 \u0627\u0644\u0645\u0644\u0643",
     "\u0627\u0644\u0631\u064a\u0627\u0636", "+966 50 123 ", "\u0627\u0644\u0627\u0633\u0645",
     "\u0645\u0639 \u062a\u062d\u064a\u0627\u062a\u064a"},
}};

std::string entry(std::uint32_t n);

// Words between the values, as letters and notes have them.
constexpr const char* kBetween[] = {
    "Thank you for the documents you sent last week; we have checked them and attach our reply.\n",
    "The meeting is moved to the afternoon, and the minutes will follow by post.\n",
    "Please read the enclosed terms before you sign and return one copy to our office.\n",
};

std::string line(std::uint32_t n) {
  return n % 2 ? entry(n) + kBetween[n / 2 % 3] : entry(n);
}

std::string entry(std::uint32_t n) {
  const Language& l = kLanguages[n % kLanguages.size()];
  const std::uint32_t p = n % 500;  // a pool of 500 parties
  const std::string given = l.given[p % 4], family = l.family[(p / 4) % 3];
  const std::string number = std::to_string(p);
  switch ((n / kLanguages.size()) % 4) {
    case 0:  // a letter's head
      return std::string(l.dear) + " " + family + ",\nwe write about the contract of " + given + " " + family +
             ", " + l.street + " " + std::to_string(p % 97 + 1) + ", " + std::to_string(10115 + p) + " " +
             l.city + ".\n";
    case 1:  // a form
      return std::string(l.form) + ": " + given + " " + family + "\nE-mail: " + given.substr(0, 1) + family +
             number + "@example.org\nTel.: " + l.phone + std::to_string(1000 + p) + "\n";
    case 2:  // a CSV row
      return number + ";" + given + " " + family + ";" + l.street + " " + std::to_string(p % 97 + 1) + ";" +
             l.city + ";DE89 3704 0044 0532 0130 00\n";
    default:  // a letter's close
      return std::string("Please call us about the invoice. ") + l.closing + ", " + given + " " + family +
             ".\n\n";
  }
}

std::string dense_text() {
  std::string text;
  for (std::uint32_t n = 0;; ++n) {
    const std::string next = line(n);
    if (text.size() + next.size() > kFourMiB) return text;
    text += next;
  }
}

// Name-like spellings, a few of which stand in the text.
std::vector<KnownValue> known_values(std::size_t count) {
  static constexpr std::string_view syllables[] = {"ka", "mi", "lo", "ren", "sta", "bur", "wei", "ham"};
  std::vector<KnownValue> values;
  const std::string_view in_text[] = {"Lena Hoffmann", "Sophie Brown", "Lyon", "Javier L\u00f3pez"};
  for (std::size_t i = 0; i < count; ++i) {
    std::string spelling;
    if (i < std::size(in_text)) {
      spelling = in_text[i];
    } else {
      for (std::size_t s = 0, k = i; s < 3; ++s, k /= 8) spelling += syllables[k % 8];
      spelling[0] = static_cast<char>(spelling[0] - 32);
      spelling += " " + std::to_string(i);
    }
    // Appended, not "PERSON " + …: g++ 12 warns falsely of overlapping copies there.
    std::string label = "PERSON ";
    label += std::to_string(i);
    values.push_back({spelling, label, static_cast<std::uint32_t>(i),
                      quillet::Policy::Always, quillet::Kind::Person});
  }
  return values;
}

// FNV-1a over what a hit says.
std::uint64_t digest(const std::vector<quillet::ScanHit>& hits) {
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
  };
  for (const auto& hit : hits) {
    mix(hit.start);
    mix(hit.end);
    mix(static_cast<std::uint64_t>(hit.kind));
    mix(static_cast<std::uint64_t>(hit.state));
    mix(static_cast<std::uint64_t>(hit.source));
    for (const char c : hit.rule) mix(static_cast<unsigned char>(c));
  }
  return h;
}

void BM_DenseScanFreshProcess(benchmark::State& state) {
  const std::string text = dense_text();
  const auto values = known_values(1000);
  // A German reader's profile that adds English, as the other scans here.
  const std::vector<std::string> codes = {"de", "en"};
  std::vector<quillet::ScanHit> hits;
  for (auto _ : state) hits = quillet::scan_text(text, codes, {}, values, {}, {});
  state.counters["hits"] = static_cast<double>(hits.size());
  state.counters["hits_per_KiB"] = static_cast<double>(hits.size()) * 1024.0 / static_cast<double>(text.size());
  // Split in two so that the counter, a double, keeps every bit.
  const std::uint64_t d = digest(hits);
  state.counters["digest_hi"] = static_cast<double>(d >> 32);
  state.counters["digest_lo"] = static_cast<double>(d & 0xFFFFFFFFu);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DenseScanFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
