// The one screen the root shows: it puts up the screen the shell's state
// chooses (the first run, the vault, the workspace) and, over it, the open
// settings panel at the end edge with a catcher that closes it when the user
// clicks beside it, the start-up strip at the top and the shell's trouble
// strip at the bottom. It tells the shell's state when the window loses the
// focus or is hidden, and holds the window's close until the state lets it.
//
// A screen is built again only when another one is due or the open document
// changed; each screen follows the Ground and the Workbench itself. The
// whole shell is built anew when the interface changes language, while its
// state goes on.
#pragma once

#include "screens/shell/shell_state.h"

#include "app_localizations.h"
#include "core/sentences.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quillet::app {

class Trouble;
class Workbench;

class QShell : public QWidget {
  Q_OBJECT

 public:
  QShell(AppLocalizations sentences, ShellState& state,
         sentences::CatalogueLookup catalogues = sentences::builtInCatalogues(), QWidget* parent = nullptr);

  ShellState& state() const { return state_; }
  // The screen shown now, and which one it is.
  QWidget* screen() const { return screen_; }
  ShellScreen shownScreen() const { return shown_; }
  // The settings panel while it is open.
  QWidget* settingsPanel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Brings every part in line with the state.
  void follow();
  void chooseTheScreen();
  void layTheSettings();
  void layTheStrips();
  // Places the layers over the screen.
  void placeTheLayers();
  // The screen or the settings panel that held the keys went: the screen
  // shown now gives them to its first control.
  void theKeysToTheScreen();
  // The screen was built for a document taken up just now: the keys go to
  // where it starts.
  void theKeysToTheNewDocument();
  // The settings close with the keys: the screen takes them before the
  // panel hides.
  void theKeysFromTheSettings();
  QWidget* buildScreen(ShellScreen screen);
  void applicationStateChanged(Qt::ApplicationState state);

  AppLocalizations sentences_;
  ShellState& state_;
  sentences::CatalogueLookup catalogues_;
  QVBoxLayout* column_ = nullptr;
  QPointer<QWidget> screen_;
  ShellScreen shown_ = ShellScreen::vault;
  // What the screen was built for.
  const Workbench* builtFor_ = nullptr;
  bool builtWithDocument_ = false;
  std::optional<VaultState> builtVault_;
  // A workspace built behind the open settings has no way to them of its own.
  bool builtBehindTheSettings_ = false;
  QPointer<QWidget> outside_;
  QPointer<QWidget> panel_;
  QPointer<Trouble> topStrip_;
  QPointer<Trouble> bottomStrip_;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace quillet::app
