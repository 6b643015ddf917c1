// Opening the guide in the system's own browser: the guide's address for a
// UI language, and the command that hands an address to whatever the system
// opens web addresses with. The address goes to it as one argument, never
// through a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace quillet::app::the_system_browser {

// The guide page for the UI language: the site, the language ("de", "en",
// "ar", "fr", "es"; "en" for every other), then "/guide/".
QString theGuideAddress(const QString& languageCode);

struct Command {
  QString program;
  QStringList arguments;
  friend bool operator==(const Command&, const Command&) = default;
};

// The system's opener of addresses, with the address.
Command theCommandToOpen(const QString& address);

// Starts the command for the address without waiting for it; whether it
// started.
bool openInTheBrowser(const QString& address);

}  // namespace quillet::app::the_system_browser
