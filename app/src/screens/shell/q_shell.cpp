#include "screens/shell/q_shell.h"

#include "core/session_state/ground.h"
#include "core/session_state/workbench.h"
#include "screens/first_run/first_run_screen.h"
#include "screens/shell/vault_forget_sheets.h"
#include "screens/settings/settings_screen.h"
#include "screens/shell/real_workspace_parts.h"
#include "screens/top_bar/profile_switcher.h"
#include "screens/vault/vault_screen.h"
#include "screens/workspace/workspace_screen.h"
#include "widgets/bits/height_at_width.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/the_keys.h"
#include "widgets/bits/trouble.h"
#include "widgets/conversation_view/conversation_view.h"
#include "widgets/overlay/overlay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

constexpr int panelWidth = 480;
constexpr int stripWidth = 760;
constexpr int stripGap = 18;

// Takes every click over the window beside the settings panel and closes it.
class ClickBeside : public QWidget {
 public:
  ClickBeside(std::function<void()> onClick, QWidget* parent) : QWidget(parent), onClick_(std::move(onClick)) {
    setObjectName(u"settings-outside"_s);
    setProperty(kStandsOver, true);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // The panel goes with it: nothing may run here afterwards.
    onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// Takes a layer away at once, though it may be the sender of what led here.
void takeAway(QPointer<QWidget>& layer) {
  if (!layer) return;
  layer->hide();
  layer->deleteLater();
  layer = nullptr;
}

// The vault screen's door to the open document's profile: the switcher the
// top bar opens, answering once it has closed, however it closed.
std::function<Pending<bool>(QWidget*)> theSessionProfileDoor(const AppLocalizations& sentences, Ground& ground,
                                                             Workbench& open) {
  return [sentences, ground = QPointer<Ground>(&ground), workbench = QPointer<Workbench>(&open)](QWidget* over) {
    if (!ground || !workbench) return Pending<bool>::done(false);
    Pending<bool> closed;
    showTheProfileSwitcher(over, sentences, *workbench, *ground, theProfileForms(sentences, *ground))
        .then(QCoreApplication::instance(),
              [closed](const std::optional<bool>& answer) { closed.complete(answer.value_or(false)); });
    return closed;
  };
}

}  // namespace

QShell::QShell(AppLocalizations sentences, ShellState& state, sentences::CatalogueLookup catalogues, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), state_(state), catalogues_(std::move(catalogues)) {
  setObjectName(u"shell"_s);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  state_.showIn(this);
  connect(&state_, &ShellState::changed, this, &QShell::follow);
  connect(&state_.ground(), &Ground::changed, this, &QShell::follow);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QShell::applicationStateChanged);
  follow();
}

void QShell::follow() {
  QWidget* focused = QApplication::focusWidget();
  const QPointer<QWidget> screenBefore = screen_;
  const Workbench* documentBefore = builtFor_;
  const bool screenHeldTheKeys = focused && screen_ && screen_->isAncestorOf(focused);
  // While the settings stand, keys on no control are theirs: a room being
  // built again holds them nowhere for a moment.
  const bool panelHeldTheKeys = panel_ && (!focused || panel_->isAncestorOf(focused));
  chooseTheScreen();
  layTheSettings();
  layTheStrips();
  placeTheLayers();
  const bool anotherDocument =
      screen_ != screenBefore && shown_ == ShellScreen::workspace && builtFor_ && builtFor_ != documentBefore;
  if (anotherDocument) {
    theKeysToTheNewDocument();
  } else if ((screenHeldTheKeys && screen_ != screenBefore) || (panelHeldTheKeys && !panel_)) {
    theKeysToTheScreen();
  }
}

void QShell::theKeysToTheScreen() {
  // A control of what went may still take them back as its own work ends:
  // the screen's first control takes them once that is over, unless they
  // stand on a control shown by then.
  QTimer::singleShot(0, screen_, [screen = screen_] {
    QWidget* focused = QApplication::focusWidget();
    if (!screen || (focused && focused->isVisible())) return;
    auto* workspace = qobject_cast<WorkspaceScreen*>(screen.data());
    giveTheKeys(workspace ? workspace->firstControl() : firstStopOf(*screen));
  });
}

void QShell::theKeysToTheNewDocument() {
  // The control that took the document up (Add and the language card, the
  // question's Add, a kept document's link) stood on what went or was
  // disabled while the document was read, and Qt has since moved the keys
  // along its chain, often into the new screen's top bar. They start again
  // where the new document does, unless they stand on a layer that stays:
  // a dialog over the window, another window, or the settings panel, which
  // keeps them while it stands (a room built again holds them on a control
  // not shown yet, or on none); the document takes them as it closes. At
  // once: a key pressed after this lands there.
  auto* workspace = qobject_cast<WorkspaceScreen*>(screen_.data());
  if (!workspace || panel_) return;
  QWidget* focused = QApplication::focusWidget();
  const Overlay* dialog = Overlay::topmostIn(window());
  const bool staysWithALayer = focused && focused->isVisible() &&
                               (focused->window() != window() || (dialog && dialog->isAncestorOf(focused)));
  if (!staysWithALayer) giveTheKeys(workspace->firstControl());
}

void QShell::theKeysFromTheSettings() {
  // Hidden with the keys, the panel would hand them on among its own
  // controls on its way out: the screen takes them first, once it shows.
  if (!panel_ || !holdsTheKeys(*panel_)) return;
  auto* workspace = qobject_cast<WorkspaceScreen*>(screen_.data());
  QWidget* first = !screen_ ? nullptr : workspace ? workspace->firstControl() : firstStopOf(*screen_);
  if (first && first->isVisible() && first->isEnabled()) {
    first->setFocus(Qt::OtherFocusReason);
  } else {
    QApplication::focusWidget()->clearFocus();
  }
}

void QShell::chooseTheScreen() {
  const ShellScreen due = state_.chosenScreen();
  const Workbench* open = state_.workbench();
  const bool withDocument = state_.documentIsPresent();
  const auto& home = state_.ground().home();
  const std::optional<VaultState> vault = home ? std::optional(home->vaultState()) : std::nullopt;
  // Once the settings close, a workspace built while they were open is built
  // again, with the way back to them; opening them rebuilds nothing.
  const bool settingsClosedOverIt = builtBehindTheSettings_ && !state_.settingsOpen();
  const bool same = screen_ && due == shown_ &&
                    (due != ShellScreen::workspace ||
                     (open == builtFor_ && withDocument == builtWithDocument_ && !settingsClosedOverIt)) &&
                    (due != ShellScreen::vault || (vault == builtVault_ && open == builtFor_));
  if (same) return;
  QPointer<QWidget> old = screen_;
  takeAway(old);
  shown_ = due;
  builtFor_ = open;
  builtWithDocument_ = withDocument;
  builtVault_ = vault;
  builtBehindTheSettings_ = due == ShellScreen::workspace && state_.settingsOpen();
  screen_ = buildScreen(due);
  column_->addWidget(screen_, 1);
  // At once, not on the next turn of the event loop: no frame without it.
  screen_->show();
}

QWidget* QShell::buildScreen(ShellScreen screen) {
  const ShellActions actions = state_.actions();
  switch (screen) {
    case ShellScreen::firstRun:
      return new FirstRunScreen(catalogues_, [finish = actions.finishFirstRun](const QString& language) {
        finish(language, true);
      }, this);
    case ShellScreen::vault: {
      auto* vault =
          new VaultScreen(sentences_, state_.ground(), actions.leaveTheVault, theForgetSheets(sentences_), this);
      if (Workbench* open = state_.workbench()) {
        vault->setSessionProfileDoor(theSessionProfileDoor(sentences_, state_.ground(), *open));
      }
      return vault;
    }
    case ShellScreen::workspace: {
      WorkspaceActions toTheShell;
      toTheShell.onBegin = actions.begin;
      toTheShell.onAskAlone = actions.askWithNoDocument;
      toTheShell.onOpenVault = actions.openTheVault;
      toTheShell.onReadBack = actions.readBack;
      toTheShell.onSettings = [settings = actions.settings] { settings(std::nullopt); };
      toTheShell.onSettingsAtTheKeys = [settings = actions.settings] { settings(SettingsRoom::ai); };
      toTheShell.onFromZero = actions.fromZero;
      toTheShell.onRemoveDocument = actions.removeTheDocument;
      toTheShell.settingsOpen = state_.settingsOpen();
      return new WorkspaceScreen(sentences_, state_.ground(), state_.workbench(), std::move(toTheShell),
                                 realWorkspaceParts(sentences_, state_), this);
    }
  }
  return nullptr;
}

void QShell::layTheSettings() {
  if (!state_.settingsOpen()) {
    theKeysFromTheSettings();
    takeAway(panel_);
    takeAway(outside_);
    return;
  }
  if (panel_) return;
  const QPointer<ShellState> state(&state_);
  outside_ = new ClickBeside([state] {
    if (state) state->closeSettings();
  }, this);
  const ShellActions actions = state_.actions();
  SettingsActions toTheShell;
  toTheShell.close = actions.closeSettings;
  toTheShell.openKept = actions.openKept;
  toTheShell.fromZero = actions.fromZero;
  toTheShell.goToTheSession = [sentences = sentences_, ground = &state_.ground()](
                                  QWidget* context, ConversationRow row, std::optional<quint32> openDocument) {
    conversation_view::goToTheSession(context, sentences, ground, std::move(row), openDocument).detach();
  };
  std::optional<quint32> openDocument;
  if (const Workbench* workbench = state_.workbench()) openDocument = workbench->session();
  panel_ = new SettingsScreen(sentences_, state_.ground(), std::move(toTheShell), state_.room(), openDocument, this);
  panel_->setProperty(kStandsOver, true);
  outside_->show();
  panel_->show();
}

void QShell::layTheStrips() {
  if (const auto& start = state_.startTrouble(); !start) {
    QPointer<QWidget> strip = topStrip_.data();
    takeAway(strip);
    topStrip_ = nullptr;
  } else if (!topStrip_) {
    topStrip_ = new Trouble(sentences_, *start, this);
    topStrip_->setObjectName(u"start-trouble"_s);
    topStrip_->setProperty(kStandsOver, true);
    topStrip_->setDismissible(true);
    topStrip_->installEventFilter(this);
    connect(topStrip_, &Trouble::dismissed, &state_, &ShellState::dismissStartTrouble);
    topStrip_->show();
  }

  const auto& trouble = state_.trouble();
  if (!trouble || shown_ != ShellScreen::workspace) {
    QPointer<QWidget> strip = bottomStrip_.data();
    takeAway(strip);
    bottomStrip_ = nullptr;
    return;
  }
  if (!bottomStrip_) {
    bottomStrip_ = new Trouble(sentences_, *trouble, this);
    bottomStrip_->setObjectName(u"shell-trouble"_s);
    bottomStrip_->setProperty(kStandsOver, true);
    bottomStrip_->setDismissible(true);
    bottomStrip_->installEventFilter(this);
    connect(bottomStrip_, &Trouble::dismissed, &state_, &ShellState::dismissTrouble);
    bottomStrip_->show();
  }
  bottomStrip_->setText(*trouble);
  if (state_.report()) {
    const QPointer<ShellState> state(&state_);
    bottomStrip_->setReport([state] {
      if (state) state->copyReport();
    });
  } else {
    bottomStrip_->setReport({});
  }
}

void QShell::placeTheLayers() {
  const int width = this->width();
  const int height = this->height();
  const auto placeStrip = [&](Trouble* strip, bool atTop) {
    if (strip == nullptr) return;
    const int wide = std::max(0, std::min(stripWidth, width - 2 * stripGap));
    // Its font, and so its height, is the style's once polished.
    strip->ensurePolished();
    const int high = heightAtWidth(*strip, wide);
    strip->setGeometry((width - wide) / 2, atTop ? stripGap : height - stripGap - high, wide, high);
  };
  if (bottomStrip_) {
    placeStrip(bottomStrip_, false);
    bottomStrip_->raise();
  }
  if (outside_) {
    outside_->setGeometry(rect());
    outside_->raise();
  }
  if (panel_) {
    const int wide = std::min(panelWidth, width);
    // At the end edge: the left one when the interface reads right to left.
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width - wide;
    panel_->setGeometry(x, 0, wide, height);
    panel_->raise();
  }
  if (topStrip_) {
    placeStrip(topStrip_, true);
    topStrip_->raise();
  }
}

void QShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeTheLayers();
}

void QShell::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWidget* window = this->window();
  if (window == watchedWindow_) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = window;
  window->installEventFilter(this);
  placeTheLayers();
}

bool QShell::eventFilter(QObject* watched, QEvent* event) {
  // A strip whose sentence or report changed needs another height.
  if (event->type() == QEvent::LayoutRequest && (watched == topStrip_ || watched == bottomStrip_)) placeTheLayers();
  if (watched == watchedWindow_ && event->type() == QEvent::Close && !state_.mayTheWindowClose()) {
    // Held until the core has kept what is due; the state closes it then.
    event->ignore();
    return true;
  }
  if (watched == watchedWindow_) {
    const bool hidden = event->type() == QEvent::Hide ||
                        (event->type() == QEvent::WindowStateChange && watchedWindow_->isMinimized());
    if (hidden) state_.windowHidden().detach();
  }
  return QWidget::eventFilter(watched, event);
}

void QShell::applicationStateChanged(Qt::ApplicationState state) {
  if (state == Qt::ApplicationInactive) state_.windowFocusLost().detach();
}

}  // namespace quillet::app
