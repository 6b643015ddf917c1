/*
 * Checks a set of language files against the message keys and against their English texts, and
 * gathers what it finds in one report. All files are parsed first, because every other language is
 * compared with English wherever its file stands in the list. Then each language is walked key by
 * key: a text that is given goes through the text checks, and one that is absent is noted under
 * its area. Faults from the parser and from the checks end in the same list.
 */
#include "catalogue_check.h"

#include "arabic_checks.h"
#include "language_file.h"
#include "languages.h"
#include "message_keys.h"
#include "plural_rule.h"
#include "text_checks.h"

#include <QLocale>

#include <algorithm>
#include <map>

namespace quillet::l10n {

using namespace Qt::Literals::StringLiterals;

namespace {

// The answer line of a protected PDF is read back by the PDF code in one shape
// in every language, "Q-pdf : " with a plain space.
constexpr std::string_view frenchSpacingExempt = "qPdfAnswerLine";

QString formsText(PluralForms forms) {
  QStringList names;
  for (int i = 0; i < pluralFormCount; ++i) {
    auto form = static_cast<PluralForm>(i);
    if (forms.has(form)) names << QString::fromLatin1(pluralFormName(form));
  }
  return names.isEmpty() ? u"none"_s : names.join(u", "_s);
}

// The English text whose argument order the others follow: the plain text, or
// the other form, which places every argument.
const std::optional<QString>& referenceText(const MessageText& message) {
  // The reference points into the message and may be an empty optional, so callers test it before
  // use.
  return message.text ? message.text : message.forms[static_cast<int>(PluralForm::other)];
}

// Serves one run: read fills texts_, then check sets english_ to point into that map and finally
// moves the report out. The areas are held as a span, so the caller's list must outlive the
// checker.
class Checker {
 public:
  Checker(std::span<const std::string_view> completeAreas) : completeAreas_(completeAreas) {}

  void read(std::span<const LanguageFile> files) {
    for (const LanguageFile& file : files) {
      ParsedLanguageFile parsed = parseLanguageFile(file.language, file.bytes);
      report_.faults.insert(report_.faults.end(), parsed.faults.begin(), parsed.faults.end());
      // A second file for the same language replaces the texts of the first, while the faults of
      // both stay in the report.
      texts_.insert_or_assign(file.language, std::move(parsed.texts));
    }
    for (std::u16string_view language : catalogueLanguages) {
      QString code = QString::fromUtf16(language.data(), static_cast<qsizetype>(language.size()));
      if (!texts_.contains(code)) {
        report_.faults.push_back({FaultKind::missingLanguage, code, {}, 0, u"no file"_s});
      }
    }
  }

  CheckReport check() {
    auto english = texts_.find(u"en"_s);
    // With no English file this stays null: the comparisons with English are skipped and the other
    // checks still run.
    english_ = english == texts_.end() ? nullptr : &english->second;
    for (const auto& [language, texts] : texts_) checkLanguage(texts);
    return std::move(report_);
  }

 private:
  void checkLanguage(const LanguageTexts& texts) {
    bool isEnglish = texts.language == u"en"_s;
    // Keyed by area index, so the report lists the areas in ascending index order.
    std::map<int, QStringList> missing;
    auto keys = messageKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const MessageText& message = texts.messages[k];
      if (message.given()) {
        checkMessage(texts, static_cast<int>(k), message);
      } else if (isEnglish) {
        // English is what the others fall back to, so a gap in it is a fault at once, whatever the
        // state of its area.
        add(FaultKind::missingText, texts.language, keys[k].name, 0, {});
      } else {
        missing[keys[k].area] << QString::fromLatin1(keys[k].name);
      }
    }
    for (auto& [area, names] : missing) {
      bool complete = std::find(completeAreas_.begin(), completeAreas_.end(),
                                messageAreas()[area].name) != completeAreas_.end();
      if (complete) {
        for (const QString& name : names) {
          add(FaultKind::missingText, texts.language, name.toStdString(), 0,
              u"area "_s + QString::fromLatin1(messageAreas()[area].name) + u" is complete"_s);
        }
      }
      // Listed whether or not the area is complete; a complete area has its gaps here and among
      // the faults.
      report_.missing.push_back({texts.language, area, names, complete});
    }
  }

  void checkMessage(const LanguageTexts& texts, int index, const MessageText& message) {
    const MessageKey& key = messageKeys()[index];
    const QString& language = texts.language;
    // Taken from the locale and not from the code "ar", so the order check covers any
    // right-to-left language.
    const bool rightToLeft = QLocale(language).textDirection() == Qt::RightToLeft;
    if (key.isPlural()) {
      PluralForms reached = pluralFormsReached(language);
      // The sets must be equal: a form the rule never reaches is as much a fault as one left out.
      if (message.formsGiven() != reached) {
        add(FaultKind::pluralForms, language, key.name, message.line,
            u"gives "_s + formsText(message.formsGiven()) + u"; the rule reaches "_s + formsText(reached));
      }
    }
    // Null means that the order is not compared. That holds for English itself, for areas not
    // marked ordered, for keys allowed to reorder in this language, and where English has no
    // reference text.
    const std::vector<int>* order = nullptr;
    std::vector<int> englishOrder;
    const MessageText* inEnglish = english_ ? &english_->messages[index] : nullptr;
    if (language != u"en"_s && messageAreas()[key.area].ordered &&
        !key.reordersIn(language.toStdString()) && inEnglish && referenceText(*inEnglish)) {
      englishOrder = argumentOrder(*referenceText(*inEnglish));
      order = &englishOrder;
    }
    // Runs on the plain text with no form, or once for each form given. The form is added to the
    // key in the report, as in "someKey.few", because all forms of a message share one line
    // number.
    auto checkText = [&](const QString& text, std::optional<PluralForm> form) {
      std::string name(key.name);
      if (form) {  // appended: GCC 12 warns falsely (-Wrestrict) on "." + text
        name += '.';
        name += pluralFormName(*form);
      }
      std::vector<TextFault> faults = checkCharacters(text);
      auto more = checkPlaceholders(key, form, text, order);
      faults.insert(faults.end(), more.begin(), more.end());
      if (language == u"fr"_s && key.name != frenchSpacingExempt) {
        more = checkFrenchSpacing(text);
        faults.insert(faults.end(), more.begin(), more.end());
      }
      if (language == u"ar"_s) {
        more = checkArabicCounts(key, form, text);
        faults.insert(faults.end(), more.begin(), more.end());
      }
      if (rightToLeft) {
        more = checkRightToLeftOrder(text);
        faults.insert(faults.end(), more.begin(), more.end());
      }
      for (TextFault& fault : faults) add(fault.kind, language, name, message.line, fault.detail);
    };
    if (message.text) checkText(*message.text, std::nullopt);
    for (int i = 0; i < pluralFormCount; ++i) {
      if (message.forms[i]) checkText(*message.forms[i], static_cast<PluralForm>(i));
    }
    // A promise that repeats the English word for word counts as not translated.
    if (key.promise && language != u"en"_s && inEnglish && inEnglish->text == message.text) {
      add(FaultKind::promiseLikeEnglish, language, key.name, message.line, {});
    }
    if (!key.twin.empty()) {
      // The index is dereferenced unchecked, so a twin named in the keys must itself be a key.
      const MessageText& twin = texts.messages[*messageKeyIndex(key.twin)];
      // A twin that is not given is left out here, as checkLanguage already lists it under its own
      // key.
      if (twin.given() && twin.text != message.text) {
        add(FaultKind::twinDiffers, language, key.name, message.line,
            u"reads otherwise than "_s + QString::fromLatin1(key.twin));
      }
    }
  }

  void add(FaultKind kind, const QString& language, std::string_view key, int line, QString detail) {
    report_.faults.push_back({kind, language, QString::fromLatin1(key), line, std::move(detail)});
  }

  std::span<const std::string_view> completeAreas_;
  std::map<QString, LanguageTexts> texts_;
  const LanguageTexts* english_ = nullptr;
  CheckReport report_;
};

}  // namespace

CheckReport checkCatalogue(std::span<const LanguageFile> files,
                           std::span<const std::string_view> completeAreas) {
  Checker checker(completeAreas);
  checker.read(files);
  return checker.check();
}

}  // namespace quillet::l10n
