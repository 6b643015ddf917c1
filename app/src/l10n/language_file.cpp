/*
 * Splits the bytes of a language file at line feeds and turns the lines into stored texts and
 * faults. parseLanguageFile feeds the lines in order to a Reader, which remembers the area opened
 * by the latest "area" line, because whether a key is accepted depends on it. Bytes pass a UTF-8
 * check before they become a QString, so the later steps work on well-formed text. A rejected line
 * gives one fault and the loop goes on; take() moves the collected result out, so it comes last.
 */
#include "language_file.h"

#include <QRegularExpression>

#include <string_view>

namespace quillet::l10n {

using namespace Qt::Literals::StringLiterals;

// One form is enough for a plural message to count as given, so this does not say that its forms
// are complete. An empty text between the quotes counts too.
bool MessageText::given() const { return text || formsGiven().bits != 0; }

PluralForms MessageText::formsGiven() const {
  PluralForms given;
  for (int i = 0; i < pluralFormCount; ++i) {
    if (forms[i]) given.add(static_cast<PluralForm>(i));
  }
  return given;
}

namespace {

struct Utf8Check {
  bool valid = true;
  bool surrogate = false;  // the bad sequence encodes a UTF-16 surrogate
  std::size_t at = 0;
};

// Strict UTF-8: no overlong forms, nothing above U+10FFFF, and no encoded
// surrogates (a lone surrogate can reach a file only that way).
Utf8Check checkUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto b = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits give the length. A continuation byte (0x80 to 0xBF) in this place
    // gives 0 and is rejected, as is a sequence cut off by the end of the line.
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return {false, false, i};
    // The mask keeps the payload bits of the lead byte: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    // So C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return {false, false, i};
      c = (c << 6) | (next & 0x3F);
    }
    // Indexed by length: a smaller value would have fitted a shorter sequence. C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF) return {false, false, i};
    if (c >= 0xD800 && c <= 0xDFFF) return {false, true, i};
    i += length;
  }
  return {};
}

class Reader {
 public:
  explicit Reader(const QString& language) {
    out_.texts.language = language;
    // Entries share their index with messageKeys(), so a key that the file never mentions keeps an
    // empty entry.
    out_.texts.messages.resize(messageKeys().size());
  }

  void readLine(int number, std::string_view bytes) {
    // Set before the checks, since fault() stamps this number on whatever it reports.
    line_ = number;
    if (!bytes.empty() && bytes.back() == '\r') {
      return fault(FaultKind::controlCharacter, {}, u"the line ends in a carriage return"_s);
    }
    if (Utf8Check check = checkUtf8(bytes); !check.valid) {
      return fault(check.surrogate ? FaultKind::loneSurrogate : FaultKind::invalidUtf8, {},
                   u"at byte "_s + QString::number(check.at + 1));
    }
    QString line = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (line.isEmpty() || line.startsWith(u'#')) return;
    if (line.startsWith(u"area "_s)) return readArea(line.sliced(5));
    readText(line);
  }

  ParsedLanguageFile take() { return std::move(out_); }

  void fault(FaultKind kind, const QString& key, const QString& detail) {
    out_.faults.push_back({kind, out_.texts.language, key, line_, detail});
  }

 private:
  void readArea(const QString& name) {
    // An unknown name leaves area_ empty, so known keys below it are reported as outside an area
    // until the next valid "area" line.
    area_ = messageAreaIndex(name.toStdString());
    if (!area_) fault(FaultKind::unknownArea, {}, name);
    inArea_ = true;
  }

  void readText(const QString& line) {
    // Without a form the second capture is empty, which slotFor takes as the plain text of a
    // message.
    static const QRegularExpression shape(uR"re(^([A-Za-z0-9]+)(?:\.([a-z]+))? = "(.*)"$)re"_s);
    auto match = shape.match(line);
    if (!match.hasMatch()) return fault(FaultKind::malformedLine, {}, line);
    QString name = match.captured(1);
    auto index = messageKeyIndex(name.toStdString());
    if (!index) return fault(FaultKind::unknownKey, name, {});
    const MessageKey& key = messageKeys()[*index];
    if (!inArea_ || !area_) return fault(FaultKind::keyOutsideArea, name, {});
    if (key.area != *area_) {
      return fault(FaultKind::wrongArea, name,
                   u"belongs to "_s + QString::fromLatin1(messageAreas()[key.area].name));
    }
    MessageText& message = out_.texts.messages[*index];
    std::optional<QString>* slot = slotFor(key, message, name, match.captured(2));
    if (!slot) return;
    // The first text stays. The test is per slot, so "one" and "other" of the same key do not
    // clash.
    if (*slot) return fault(FaultKind::duplicateText, name, match.captured(2));
    *slot = match.captured(3);
    if (message.line == 0) message.line = line_;
  }

  // Returns the place inside `message` that the line fills, or null after reporting the fault
  // itself, so the caller adds none.
  std::optional<QString>* slotFor(const MessageKey& key, MessageText& message, const QString& name,
                                  const QString& formName) {
    if (formName.isEmpty()) {
      if (key.isPlural()) {
        fault(FaultKind::textOfPluralMessage, name, {});
        return nullptr;
      }
      return &message.text;
    }
    auto form = pluralFormNamed(formName.toStdString());
    if (!form) {
      fault(FaultKind::unknownForm, name, formName);
      return nullptr;
    }
    if (!key.isPlural()) {
      fault(FaultKind::formOfPlainMessage, name, formName);
      return nullptr;
    }
    return &message.forms[static_cast<int>(*form)];
  }

  ParsedLanguageFile out_;
  std::optional<int> area_;
  bool inArea_ = false;
  int line_ = 1;
};

}  // namespace

ParsedLanguageFile parseLanguageFile(const QString& language, std::span<const std::byte> bytes) {
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Reader reader(language);
  if (rest.starts_with("\xEF\xBB\xBF")) {
    reader.fault(FaultKind::byteOrderMark, {}, u"the file starts with a byte-order mark"_s);
    // Left in place, the mark would become part of the first line and keep it from being
    // recognised.
    rest.remove_prefix(3);
  }
  int number = 0;
  while (!rest.empty()) {
    auto end = rest.find('\n');
    reader.readLine(++number, rest.substr(0, end));
    // A last line without a line feed is still read; a file that ends in one gets no extra empty
    // line.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return reader.take();
}

}  // namespace quillet::l10n
