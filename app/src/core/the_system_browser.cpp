/*
 * Builds the guide's address and starts the platform's own opener with it as a separate process.
 */
#include "core/the_system_browser.h"

#include "l10n/support_address.h"

#include <QProcess>

#include <algorithm>
#include <array>

namespace quillet::app::the_system_browser {

namespace {

// The languages the guide is written in.
constexpr std::array<QStringView, 5> guideLanguages{u"de", u"en", u"ar", u"fr", u"es"};

}  // namespace

QString theGuideAddress(const QString& languageCode) {
  // The code must match exactly: "de" is found, while "de_DE" or "sv" falls back to "en".
  const bool written = std::ranges::find(guideLanguages, QStringView(languageCode)) != guideLanguages.end();
  const QString segment = written ? languageCode : QStringLiteral("en");
  return QString::fromUtf16(l10n::guideSiteAddress) + u'/' + segment + QStringLiteral("/guide/");
}

Command theCommandToOpen(const QString& address) {
#ifdef _WIN32
  return {QStringLiteral("rundll32"), {QStringLiteral("url.dll,FileProtocolHandler"), address}};
#else
  return {QStringLiteral("xdg-open"), {address}};
#endif
}

bool openInTheBrowser(const QString& address) {
  const Command command = theCommandToOpen(address);
  // True says only that the opener was started, not that a page was shown; the process runs on
  // independently of this one.
  return QProcess::startDetached(command.program, command.arguments);
}

}  // namespace quillet::app::the_system_browser
