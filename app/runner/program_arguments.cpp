/*
 * Turns the command line into a list that leaves out the program's name and keeps one entry for
 * each argument. On Windows the system splits its UTF-16 command line and toUtf8 checks and
 * converts each piece; elsewhere the bytes of argv are decoded as UTF-8. Either way malformed text
 * becomes an empty entry, so later arguments keep their positions.
 */
#include "program_arguments.h"

#include <QStringDecoder>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace quillet::app::runner {

namespace {

constexpr std::size_t longestCommandLine = 32767;

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The leading byte carries the length and the top bits, each following byte six more: U+00E9
// becomes C3 A9.
void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::string toUtf8(std::optional<std::u16string_view> text) {
  if (!text) return {};
  // A surrogate pair split by this cut counts as unpaired, so the result is empty.
  const std::u16string_view units = text->substr(0, longestCommandLine);
  std::string out;
  // Three bytes per unit is the most needed: a pair takes four bytes for its two units.
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (isLowSurrogate(unit)) return {};
    if (!isHighSurrogate(unit)) {
      appendUtf8(out, unit);
      continue;
    }
    if (i + 1 == units.size() || !isLowSurrogate(units[i + 1])) return {};
    // For the pair D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
    appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
    ++i;
  }
  return out;
}

#ifdef _WIN32

QStringList programArguments(int, const char* const*) {
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
  if (split == nullptr) return {};
  QStringList arguments;
  for (int i = 1; i < count; ++i) {
    const std::string utf8 = toUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(split[i])));
    arguments << QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
  }
  // One block holds the array and its strings, so it is freed only after the loop has copied them.
  LocalFree(split);
  return arguments;
}

#else

QStringList programArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    // A leading U+FEFF is part of the argument, not a mark to drop.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString argument = utf8(QByteArrayView(argv[i]));
    arguments << (utf8.hasError() ? QString() : argument);
  }
  return arguments;
}

#endif

}  // namespace quillet::app::runner
