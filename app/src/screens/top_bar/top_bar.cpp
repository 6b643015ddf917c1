/*
 * Builds the workspace's bar once, in the constructor, and afterwards changes only what its
 * widgets show; the menu entries alone are made again. Both Workbench::changed and Ground::changed
 * lead to reread, which takes a fresh snapshot, sets texts and visibility from it and leaves the
 * pack fact to rereadPack. Presses go the other way: some run a callback from TopBarActions if one
 * was given, while the profile, the pack and the report work on the Workbench itself. Workbench
 * and Ground are held by QPointer, so code that a press or signal starts asks whether they still
 * exist before it uses them.
 */
#include "screens/top_bar/top_bar.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/session_state/text_languages.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "core/the_clipboard.h"
#include "screens/top_bar/fact.h"
#include "widgets/bits/band_frame.h"
#include "widgets/bits/brand_mark.h"
#include "widgets/bits/copy_report_button.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/settings_door.h"
#include "widgets/bits/the_keys.h"
#include "widgets/conversation_view/the_open_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace quillet::app {

namespace {

// The packs that have rules of their own, by code.
const QStringList ruledPacks{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                             QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("sv")};

// A menu whose entries stand 48 logical pixels high, as touch asks.
QMenu* aTallMenu(QWidget* parent) {
  // The 40 pixels of height and the 4 of padding above and below make the 48. The parent owns the
  // menu, because setting a menu on a button does not pass ownership.
  auto* menu = new QMenu(parent);
  menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 24px 4px 16px; }"));
  return menu;
}

}  // namespace

TopBar::TopBar(AppLocalizations sentences, Workbench* workbench, Ground& ground, TopBarActions actions,
               QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      workbench_(workbench),
      ground_(&ground),
      actions_(std::move(actions)) {
  setObjectName(QStringLiteral("top-bar"));
  const AppLocalizations& l = sentences_;
  auto* row = new QHBoxLayout(this);
  // The one pixel more at the bottom is where paintEvent draws the hairline.
  row->setContentsMargins(14, 6, 12, 7);
  row->setSpacing(10);
  row->addWidget(new BrandMark(28, this));
  product_ = plainLabel(QStringLiteral("Quillet"), fontOfSize(16, QFont::Bold), QColor::fromRgba(Qc::ink), this);
  product_->setObjectName(QStringLiteral("top-bar-product"));
  row->addWidget(product_);
  kindIcon_ = new GlyphMark(Glyph::document, QColor::fromRgba(Qc::body), 18, this);
  row->addWidget(kindIcon_);
  name_ = new ElidingLabel(QString(), this);
  name_->setObjectName(QStringLiteral("top-bar-name"));
  name_->setProperty(kMeantToElide, true);
  name_->setFont(fontOfSize(14.5, QFont::DemiBold));
  setTextColour(*name_, QColor::fromRgba(Qc::ink));
  // The name and the gap further on both have stretch 1, and reread shows exactly one of them, so
  // one or the other takes up the spare width.
  row->addWidget(name_, 1);
  openSession_ = new TheOpenSession(sentences_, ground, this);
  row->addWidget(openSession_);
  pages_ = plainLabel(QString(), fontOfSize(12.5), QColor::fromRgba(Qc::caption), this);
  pages_->setObjectName(QStringLiteral("top-bar-pages"));
  row->addWidget(pages_);
  // What is left pushes the facts to the end edge.
  nameGap_ = new QWidget(this);
  row->addWidget(nameGap_, 1);

  profile_ = new Fact(QStringLiteral("profile-door"), l.profile(), this);
  connect(profile_, &QAbstractButton::clicked, this, [this] {
    // The switcher takes references, so both pointers are tested at the press, together with the
    // vault, which may have been locked since the bar was last read.
    if (!workbench_ || !ground_ || !ground_->vaultUnlocked()) return;
    showTheProfileSwitcher(this, sentences_, *workbench_, *ground_, actions_.profileForms);
  });
  row->addWidget(profile_);
  pack_ = new Fact(QStringLiteral("pack-fact"), l.packLabel(), this);
  pack_->setToolTip(l.readThisDocumentWithAnotherRuleSet());
  // The menu stays empty until rereadPack fills it, which happens only with a workbench.
  pack_->setMenu(aTallMenu(pack_));
  row->addWidget(pack_);
  vault_ = new Fact(QStringLiteral("vault-fact"), l.sourceVault(), this);
  // This menu is not set on the fact as the pack's is: a press opens it only while the vault is
  // unlocked, and vaultPressed decides that and places it.
  vaultMenu_ = aTallMenu(this);
  vaultMenu_->setObjectName(QStringLiteral("vault-menu"));
  QAction* open = vaultMenu_->addAction(l.openQVault());
  // The data tells the entries apart whatever language their text is in.
  open->setData(QStringLiteral("open"));
  connect(open, &QAction::triggered, this, [this] {
    if (actions_.onOpenVault) actions_.onOpenVault();
  });
  QAction* lock = vaultMenu_->addAction(l.lockNow());
  lock->setData(QStringLiteral("lock"));
  connect(lock, &QAction::triggered, this, [this] {
    if (actions_.lockTheVault) actions_.lockTheVault();
  });
  connect(vault_, &QAbstractButton::clicked, this, &TopBar::vaultPressed);
  row->addWidget(vault_);

  readBack_ = new QButton(QStringLiteral("top-bar-q-pdf"), QStringLiteral("q-pdf"), this);
  readBack_->setGlyph(Glyph::returnArrow);
  readBack_->setColour(QColor::fromRgba(Qc::link));
  readBack_->setToolTip(l.chooseAQPdfFile());
  connect(readBack_, &QAbstractButton::clicked, this, [this] {
    if (actions_.onReadBack) actions_.onReadBack();
  });
  row->addWidget(readBack_);

  auto* pageFact = new Fact(QStringLiteral("top-bar-pages-menu"), QString(), this);
  pageFact->setValue(l.pageWord());
  pageFact->setToolTip(l.goToAPage());
  pageFact->setMenu(aTallMenu(pageFact));
  pageButton_ = pageFact;
  row->addWidget(pageButton_);

  ai_ = new QButton(QStringLiteral("top-bar-ai"), QStringLiteral("AI"), this);
  ai_->setGlyph(Glyph::sparkle);
  ai_->setToolTip(l.chooseTheAiAndWhatTravels());
  connect(ai_, &QAbstractButton::clicked, this, [this] {
    if (actions_.chooseTheAi) actions_.chooseTheAi();
  });
  row->addWidget(ai_);
  report_ = new CopyReportButton(l, QStringLiteral("top-bar-report"), l.copyReport(), true,
                                 [this] { copyTheReport(); }, this);
  row->addWidget(report_);
  door_ = new SettingsDoor(l, false, actions_.toTheSettings, this);
  row->addWidget(door_);
  // Settled once: reread leaves the door alone, and actions_ does not change after construction.
  door_->setVisible(!actions_.settingsOpen && actions_.toTheSettings);

  if (workbench_) connect(workbench_, &Workbench::changed, this, &TopBar::reread);
  connect(&ground, &Ground::changed, this, &TopBar::reread);
  // Comes last, since it writes to nearly all the widgets made above.
  reread();
}

QMenu* TopBar::packMenu() const { return pack_->menu(); }

QMenu* TopBar::pageMenu() const { return pageButton_->menu(); }

void TopBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(Qc::white));
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Qc::hairline));
}

void TopBar::reread() {
  if (!ground_) return;
  const AppLocalizations& l = sentences_;
  const Ground& g = *ground_;
  // One snapshot serves the whole reading, so the name, the page count and the buttons agree with
  // each other.
  const std::optional<WorkspaceSnapshot> snapshot = workbench_ ? workbench_->snapshot() : std::nullopt;
  const std::optional<DocumentView> document = snapshot ? std::optional(snapshot->document()) : std::nullopt;
  // A document with empty text counts as nothing open for the name and the page count, yet the AI
  // and report buttons below ask only for a document.
  const bool withText = document && !document->text().isEmpty();
  const std::optional<ConversationRow> conversation = g.openSessionRow();

  product_->setVisible(!withText);
  nameGap_->setVisible(!withText);
  kindIcon_->setVisible(withText);
  name_->setVisible(withText);
  if (withText) {
    const QString name = document->name().isEmpty() ? l.typedText() : document->name();
    name_->setText(name);
    name_->setAccessibleName(name);
  }
  // The chip names the conversation itself; the bar only keeps its place.
  openSession_->setVisible(conversation.has_value());
  pages_->setVisible(withText && !conversation);
  if (withText) pages_->setText(document->pages() == 1 ? l.onePage() : l.pagesCount(document->pages()));

  const VaultState vault = vaultAsShown();
  const bool unlocked = vault == VaultState::unlocked;
  // Any state other than unlocked or locked reads as no vault.
  vault_->setValue(unlocked ? l.vaultIsUnlocked() : vault == VaultState::locked ? l.vaultIsLocked() : l.vaultIsNone(),
                   unlocked ? std::optional<QColor>(QColor::fromRgba(Qc::link)) : std::nullopt);
  vault_->setToolTip(unlocked ? l.openQVaultOrLockItNow() : l.openQVault());
  vault_->setOpens(unlocked);

  const QList<ProfileRow> profiles = g.home() ? g.home()->profiles() : QList<ProfileRow>();
  const std::optional<QString> sessionProfile = workbench_ ? workbench_->profile() : std::nullopt;
  // With a single profile and a session read everywhere there is nothing to tell, so the fact is
  // hidden; the same single profile shows once the session uses it.
  profile_->setVisible(workbench_ && (profiles.size() >= 2 || sessionProfile));
  // isVisibleTo asks whether the fact would show with the bar. isVisible would be false during the
  // constructor's reread, when the bar is not on screen yet, and the value would stay unset.
  if (profile_->isVisibleTo(this)) {
    QString value = l.everywhere();
    if (sessionProfile) {
      // The id stands in until a row with that id gives the name, and stays when there is none, as
      // when the home is absent.
      value = *sessionProfile;
      for (const ProfileRow& row : profiles) {
        if (row.id() == *sessionProfile) {
          value = row.name();
          break;
        }
      }
    }
    profile_->setValue(value);
    const bool canSwitch = g.home() && g.home()->vaultState() == VaultState::unlocked;
    profile_->setOpens(canSwitch);
  }
  pack_->setVisible(workbench_);
  if (workbench_) rereadPack();

  const quint32 pageCount = document ? document->pages() : 0;
  pageButton_->setVisible(pageCount > 1);
  // The entries depend on the count alone, so they are kept while it is the same. Going from 5
  // pages to 1 hides the button and leaves its entries; back at 5, the same five serve again.
  if (pageCount > 1 && pageMenu()->actions().size() != static_cast<qsizetype>(pageCount)) {
    pageMenu()->clear();
    for (quint32 page = 1; page <= pageCount; ++page) {
      QAction* entry = pageMenu()->addAction(l.pageNumber(page));
      connect(entry, &QAction::triggered, this, [this, page] {
        if (actions_.goToPage) actions_.goToPage(page);
      });
    }
  }
  ai_->setVisible(document.has_value());
  report_->setVisible(document.has_value());
}

// Dereferences ground_ and workbench_ without asking, so the caller must have tested both, as
// reread does.
void TopBar::rereadPack() {
  const AppLocalizations& l = sentences_;
  const Ground& g = *ground_;
  const Workbench& w = *workbench_;
  QStringList current;
  if (g.home() && w.profile()) {
    for (const ProfileRow& row : g.home()->profiles()) {
      if (row.id() == *w.profile()) current += row.languages();
    }
  }
  // The languages of the session's profile come first. Without a profile, or when its row is not
  // found or lists no language, the workbench's own pack stands for them.
  if (current.isEmpty()) current << w.pack();
  QStringList names;
  bool anyRules = false;
  for (const QString& code : current) {
    names << g.languageName(code);
    anyRules = anyRules || g.hasRules(code);
  }
  const QString joined = messages::theirOwnWords(names, QStringLiteral(" · "));
  // One language with rules is enough to drop the general-rules wording: of two languages where
  // only the first has rules, the names stand alone.
  pack_->setValue(anyRules ? joined : l.packWithGeneralRules(joined));
  const QList<PackRow> packs = g.home() ? g.home()->packs() : QList<PackRow>();
  pack_->setEnabled(!w.busy() && !packs.isEmpty());

  QMenu* menu = pack_->menu();
  // Built anew at each reading, unlike the page menu, because the check marks and the packs can
  // change while their number stays the same.
  menu->clear();
  const auto anEntry = [&](const QString& code, const QString& label) {
    QAction* entry = menu->addAction(ledByItsDirection(label, menu->layoutDirection()));
    entry->setCheckable(true);
    // Several entries can be checked at once, as a profile may list several languages. Setting the
    // mark does not emit triggered, so filling the menu chooses nothing.
    entry->setChecked(current.contains(code));
    entry->setData(code);
    connect(entry, &QAction::triggered, this, [this, code] { choosePack(code).detach(); });
  };
  for (const PackRow& pack : packs) {
    if (ruledPacks.contains(pack.id())) anEntry(pack.id(), pack.name());
  }
  menu->addSeparator();
  QAction* heading = menu->addAction(ledByItsDirection(l.generalRulesOnly(), menu->layoutDirection()));
  heading->setEnabled(false);
  for (const LanguageRow& language : g.languages()) {
    if (!language.hasRules() && ruledPacks.contains(language.code())) {
      anEntry(language.code(), language.name() + QStringLiteral("  ") + language.code().toUpper());
    }
  }
}

// The code is taken by value because the coroutine outlives the menu entry that sent it: a reread
// in the meantime clears the menu.
Task<> TopBar::choosePack(QString code) {
  if (!workbench_ || !ground_) co_return;
  // Made before the wait, since the pack fact is disabled while the workbench is busy, and a
  // disabled widget loses the keyboard focus.
  const TheKeys keys;
  const std::optional<QString> refused = co_await session_state::choosePack(*workbench_, *ground_, std::move(code));
  Q_UNUSED(refused);
  keys.giveTo(pack_);
}

VaultState TopBar::vaultAsShown() const {
  const std::optional<VaultState> home =
      ground_ && ground_->home() ? std::optional<VaultState>(ground_->home()->vaultState()) : std::nullopt;
  // A vault locked since the document was last read is locked all the same:
  // the document's copy would offer to lock it again.
  if (home == VaultState::locked) return *home;
  // Otherwise the vault as the document sees it, else as the home does.
  const std::optional<WorkspaceSnapshot> snapshot = workbench_ ? workbench_->snapshot() : std::nullopt;
  // So a home that is unlocked gives way to a snapshot that says otherwise, and the home's state
  // counts only with no snapshot to ask.
  if (snapshot) return snapshot->vaultState();
  return home.value_or(VaultState::absent);
}

void TopBar::vaultPressed() {
  if (vaultAsShown() != VaultState::unlocked) {
    if (actions_.onOpenVault) actions_.onOpenVault();
    return;
  }
  // Just under the bar, 12 from the end edge.
  const int width = vaultMenu_->sizeHint().width();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // With a bar 1200 wide and a menu of 200, the left edge is at 988, or at 12 when the layout runs
  // right to left.
  const QPoint at(rtl ? 12 : this->width() - 12 - width, 54);
  vaultMenu_->popup(mapToGlobal(at));
}

void TopBar::copyTheReport() {
  // Stands before the test for a workbench, so it is done even when no report can follow. If the
  // report fails, nothing is put in afterwards.
  the_clipboard::emptyTheClipboardFirst();
  if (!workbench_) return;
  workbench_->reportText().then(this, [](const CallResult<QString>& report) {
    if (report) the_clipboard::putOnTheClipboard(*report);
  });
}

}  // namespace quillet::app
