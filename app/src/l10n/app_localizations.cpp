/*
 * Finds a message by its key's index and returns it ready to show. The language's own texts are
 * asked first and the built-in English second; where the key has a count argument, its number
 * picks the plural form, and last the arguments are filled in.
 */
#include "app_localizations.h"

#include "built_in_texts.h"
#include "language_file.h"
#include "message_argument.h"
#include "message_keys.h"
#include "message_text.h"
#include "plural_rule.h"

#include <QLocale>

#include <optional>
#include <span>

namespace quillet {

using l10n::LanguageTexts;
using l10n::MessageArgument;
using l10n::MessageText;
using l10n::PluralForm;

AppLocalizations::AppLocalizations(QString localeName, std::shared_ptr<const LanguageTexts> texts)
    : localeName_(std::move(localeName)), texts_(std::move(texts)) {}

AppLocalizations AppLocalizations::withTexts(QString localeName,
                                             std::shared_ptr<const LanguageTexts> texts) {
  return AppLocalizations(std::move(localeName), std::move(texts));
}

Qt::LayoutDirection AppLocalizations::textDirection() const {
  return QLocale(localeName_).textDirection();
}

namespace {

struct Chosen {
  const MessageText* message;
  QString language;
};

// This language's text of a key, or the English one while a translation
// leaves it out (the checker lists those, and fails on them once an area is
// complete).
Chosen chooseMessage(const LanguageTexts* texts, const QString& language, int key) {
  if (texts && texts->messages[key].given()) return {&texts->messages[key], language};
  // The pointer returned below outlives this local, since builtInTexts keeps its tables in a
  // static.
  auto english = l10n::builtInTexts(u"en");
  return {&english->messages[key], QStringLiteral("en")};
}

// Returns a reference into the message, which must outlive it; it is empty where the form is not
// given.
const std::optional<QString>& formFor(const MessageText& message, const QString& language,
                                      quint32 count) {
  PluralForm form = l10n::choosePluralForm(language, count, message.formsGiven());
  return message.forms[static_cast<int>(form)];
}

}  // namespace

// Reads the plain text only, so a message that has nothing but plural forms gives an empty string.
QString AppLocalizations::message(int key) const {
  return chooseMessage(texts_.get(), localeName_, key).message->text.value_or(QString());
}

QString AppLocalizations::message(int key, std::initializer_list<MessageArgument> arguments) const {
  std::span<const MessageArgument> args(arguments.begin(), arguments.size());
  Chosen chosen = chooseMessage(texts_.get(), localeName_, key);
  int count = l10n::messageKeys()[key].countArgument();
  if (count < 0) return l10n::fillMessage(chosen.message->text.value_or(QString()), args);
  // The caller must pass enough arguments to reach the count's index; it is not checked here.
  auto number = static_cast<quint32>(args[count].number());
  const std::optional<QString>* text = &formFor(*chosen.message, chosen.language, number);
  if (!*text) {
    // A translation that gives too few forms: the English message reads whole.
    text = &formFor(l10n::builtInTexts(u"en")->messages[key], QStringLiteral("en"), number);
  }
  return l10n::fillMessage(text->value_or(QString()), args);
}

}  // namespace quillet
