/*
 * Shows one of three pages: a key form while the vault is not unlocked, the list of identities, or
 * one identity's detail. Ground holds the shared state; its changed signal runs reread, which
 * refills the bar and picks the page from home's vault state and open_. The user's actions run as
 * coroutines that await the API, a dialog or Ground, and then bring the widgets up to date. open_
 * is set before an identity is read and compared again afterwards, so that a late answer is
 * dropped. The widgets have to exist before the first reread, which ends the constructor.
 */
#include "screens/vault/vault_screen.h"

#include "bridge/api.h"
#include "core/defects.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/vault/entity_detail.h"
#include "screens/vault/entity_form.h"
#include "screens/vault/identity_list_model.h"
#include "screens/vault/identity_tiles.h"
#include "screens/vault/profile_form.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/height_at_width.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/the_keys.h"
#include "widgets/bits/trouble.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/dialog_card.h"
#include "widgets/vault_forms/vault_key_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr int closedWidth = 480;
// Of the room the privacy rules and the identities share, the identities
// keep what their tiles need, up to this share; the rules take the rest and
// scroll within it, so that they show whole tiles when there is room.
constexpr qreal mostTheIdentitiesKeep = 0.3;

// The bar across the top: white with a line under it.
class Bar : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(Qc::white));
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Qc::hairline));
  }
};

class GlyphMark : public QWidget {
 public:
  GlyphMark(Glyph glyph, QColor colour, QWidget* parent) : QWidget(parent), glyph_(glyph), colour_(colour) {
    setFixedSize(18, 18);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintGlyph(painter, glyph_, rect(), colour_);
  }

 private:
  Glyph glyph_;
  QColor colour_;
};

QIcon searchIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintGlyph(painter, Glyph::search, QRectF(4, 4, 24, 24), QColor::fromRgba(Qc::caption));
  return QIcon(pixmap);
}

// Empties a layout so that it can be filled again. takeAt hands the item over, so it is deleted
// here, while its widget goes through deleteLater: the chip being removed may be the one whose
// clicked signal led here, through reread and rereadList.
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
}

}  // namespace

VaultScreen::VaultScreen(AppLocalizations sentences, Ground& ground, std::function<void()> back,
                         ForgetAsking forgetAsking, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), ground_(ground), back_(std::move(back)) {
  setObjectName(QStringLiteral("vault-screen"));
  // The two parts are replaced together: if either is missing, the plain asking is used for both.
  // The parameter sentences has been moved from by now, hence sentences_.
  if (!forgetAsking.value || !forgetAsking.plainly) forgetAsking = plainForgetAsking(sentences_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(makeBar());

  trouble_ = new Trouble(sentences_, QString(), this);
  trouble_->setObjectName(QStringLiteral("vault-trouble"));
  auto* troubleRow = new QHBoxLayout();
  troubleRow->setContentsMargins(24, 10, 24, 0);
  troubleRow->addWidget(trouble_);
  column->addLayout(troubleRow);

  views_ = new QStackedWidget(this);
  column->addWidget(views_, 1);

  closed_ = new QWidget(views_);
  auto* closedOuter = new QHBoxLayout(closed_);
  auto* closedBox = new QWidget(closed_);
  closedBox->setMaximumWidth(closedWidth);
  closedOuter->addStretch(1);
  closedOuter->addWidget(closedBox, 1);
  closedOuter->addStretch(1);
  closedColumn_ = new QVBoxLayout(closedBox);
  closedColumn_->setContentsMargins(0, 40, 0, 24);
  closedColumn_->setSpacing(10);
  closedHeading_ = plainLabel(QString(), fontOfSize(22, QFont::Bold), QColor::fromRgba(Qc::ink), closedBox);
  closedHeading_->setObjectName(QStringLiteral("vault-closed-heading"));
  closedHeading_->setWordWrap(true);
  closedColumn_->addWidget(closedHeading_);
  closedText_ = plainLabel(QString(), fontOfSize(14), QColor::fromRgba(Qc::body), closedBox);
  closedText_->setWordWrap(true);
  closedColumn_->addWidget(closedText_);
  closedColumn_->addStretch(1);
  views_->addWidget(closed_);

  list_ = makeList(new PrivacyRulesPanel(sentences_, ground_, [this](quint32 entity) { openEntity(entity).detach(); },
                                         std::move(forgetAsking)));
  views_->addWidget(list_);

  entity_ = new QWidget(views_);
  entityColumn_ = new QVBoxLayout(entity_);
  entityColumn_->setContentsMargins(0, 0, 0, 0);
  auto* progress = new QProgressBar(entity_);
  progress->setObjectName(QStringLiteral("identity-progress"));
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setFixedWidth(120);
  progress->setAccessibleName(sentences_.working());
  progress_ = progress;
  entityColumn_->addWidget(progress_, 0, Qt::AlignCenter);
  detailScroll_ = new QScrollArea(entity_);
  detailScroll_->setObjectName(QStringLiteral("identity-scroll"));
  detailScroll_->setAccessibleName(sentences_.qVault());
  detailScroll_->setWidgetResizable(true);
  detailScroll_->setFrameShape(QFrame::NoFrame);
  entityColumn_->addWidget(detailScroll_, 1);
  views_->addWidget(entity_);

  // Connected last, as reread touches the bar, the trouble line and the pages. The direct call
  // after it fills the screen from what Ground already holds, without waiting for a change.
  connect(&ground_, &Ground::changed, this, &VaultScreen::reread);
  reread();
}

void VaultScreen::setSessionProfileDoor(std::function<Pending<bool>(QWidget*)> open) {
  sessionProfileDoor_ = std::move(open);
  // The door stands among the filter chips, which rereadList builds anew, so while the list is
  // showing this makes it appear, or go when open is empty.
  reread();
}

QWidget* VaultScreen::makeBar() {
  const AppLocalizations& l = sentences_;
  auto* bar = new Bar(this);
  bar->setObjectName(QStringLiteral("vault-bar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(10);
  backLink_ = new QButton(QStringLiteral("vault-back"), l.leaveVaultScreen(), bar);
  // Back points to where the line starts, mirrored as the window reads.
  backLink_->setGlyph(Glyph::chevronToStart);
  connect(backLink_, &QAbstractButton::clicked, this, &VaultScreen::goBack);
  row->addWidget(backLink_);
  row->addSpacing(6);
  row->addWidget(new GlyphMark(Glyph::lock, QColor::fromRgba(Qc::link), bar));
  row->addWidget(plainLabel(l.qVault(), fontOfSize(16, QFont::Bold), QColor::fromRgba(Qc::ink), bar));
  status_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), bar);
  status_->setObjectName(QStringLiteral("vault-status"));
  row->addWidget(status_, 1);
  changePassphrase_ = new QButton(QStringLiteral("change-passphrase"), l.changePassphrase(), bar);
  connect(changePassphrase_, &QAbstractButton::clicked, this, [this] { changePassphrase().detach(); });
  row->addWidget(changePassphrase_);
  lock_ = new QButton(QStringLiteral("lock-vault"), l.lockTheVault(), bar);
  lock_->setGlyph(Glyph::lock);
  connect(lock_, &QAbstractButton::clicked, this, [this] { lock().detach(); });
  row->addWidget(lock_);
  return bar;
}

QWidget* VaultScreen::makeList(PrivacyRulesPanel* rules) {
  const AppLocalizations& l = sentences_;
  auto* list = new QWidget(views_);
  list->installEventFilter(this);
  auto* column = new QVBoxLayout(list);
  listColumn_ = column;
  column->setContentsMargins(24, 14, 24, 0);
  column->setSpacing(10);

  auto* searchRow = new QHBoxLayout();
  search_ = boxedField(QStringLiteral("vault-search"), l.searchThisDevice(), l.searchThisDevice(), list);
  search_->addAction(searchIcon(), QLineEdit::LeadingPosition);
  searchRow->addWidget(search_, 1);
  auto* newIdentity = new QButton(QStringLiteral("new-identity"), l.newIdentity(), list);
  newIdentity->setFilled(true);
  newIdentity->setGlyph(Glyph::plus);
  connect(newIdentity, &QAbstractButton::clicked, this, [this] { this->newIdentity().detach(); });
  searchRow->addWidget(newIdentity);
  column->addLayout(searchRow);

  searchTimer_ = new QTimer(this);
  searchTimer_->setSingleShot(true);
  // Each change of the text restarts the single-shot timer: letters typed at 0, 100 and 200 ms
  // lead to one search, at 380 ms.
  searchTimer_->setInterval(searchDelayMs);
  connect(search_, &QLineEdit::textChanged, this, [this] { searchTimer_->start(); });
  // Only the last text typed within the delay is searched.
  connect(searchTimer_, &QTimer::timeout, this, [this] { ground_.searchVaultFor(search_->text()).detach(); });

  filterRow_ = new QWidget(list);
  auto* filterColumn = new QHBoxLayout(filterRow_);
  filterColumn->setContentsMargins(0, 0, 0, 0);
  filterColumn->addWidget(new Eyebrow(l.profile(), std::nullopt, filterRow_), 0, Qt::AlignTop);
  auto* chips = new QWidget(filterRow_);
  filterChips_ = new FlowLayout(chips, 7, 7);
  filterChips_->setContentsMargins(0, 0, 0, 0);
  filterColumn->addWidget(chips, 1);
  column->addWidget(filterRow_);

  // However much the user taught, the identities keep a part of the screen
  // in sight: the rules scroll within what they leave (shareTheRoom).
  rulesScroll_ = new FittingScroll(rules, list);
  rulesScroll_->setObjectName(QStringLiteral("privacy-rules-scroll"));
  column->addWidget(rulesScroll_);

  auto* scroll = new QScrollArea(list);
  listScroll_ = scroll;
  scroll->setObjectName(QStringLiteral("vault-list-scroll"));
  scroll->setAccessibleName(l.qVault());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* inside = new QWidget(scroll);
  auto* insideColumn = new QVBoxLayout(inside);
  insideColumn->setContentsMargins(0, 0, 0, 16);
  insideColumn->setSpacing(12);
  identities_ = new IdentityListModel(sentences_, this);
  tiles_ = new IdentityTiles(l, identities_, inside);
  tiles_->installEventFilter(this);
  connect(tiles_, &IdentityTiles::opened, this, [this](quint32 id) { openEntity(id).detach(); });
  // The tile with the focus stays in sight as Up and Down walk the list.
  connect(tiles_, &IdentityTiles::currentMoved, this, [this, scroll, inside](QRect tile) {
    // ensureVisible takes a point of the scrolled widget, so the tile's centre is mapped to it
    // from the tiles. The margin of half the tile's height plus the gap brings the whole tile into
    // sight, not just its middle.
    const QPoint at = tiles_->mapTo(inside, tile.center());
    scroll->ensureVisible(at.x(), at.y(), 0, tile.height() / 2 + IdentityTiles::gap);
  });
  insideColumn->addWidget(tiles_);
  empty_ = plainLabel(QString(), fontOfSize(14), QColor::fromRgba(Qc::caption), inside);
  empty_->setObjectName(QStringLiteral("identities-empty"));
  empty_->setWordWrap(true);
  empty_->setAlignment(Qt::AlignCenter);
  insideColumn->addWidget(empty_);
  insideColumn->addStretch(1);
  scroll->setWidget(inside);
  identitiesInside_ = inside;
  column->addWidget(scroll, 1);
  return list;
}

// Gives the identities what their content asks for, up to 0.3 of the shared room, and caps the
// rules at the rest. With a view 700 high, a search row of 36, a filter row of 32 and four items
// shown, the room is 700 - 14 - 36 - 32 - 3 * 10 = 588. Identities that need 120 get it and the
// rules may take 468; identities that need 900 are held to 176 and the rules may take 412.
void VaultScreen::shareTheRoom() {
  if (!list_ || !listColumn_ || !identitiesInside_) return;
  // The room the two share: the list view's height less what stands above
  // them (the search, the profile filter) and the gaps between.
  const QMargins margins = listColumn_->contentsMargins();
  const int width = list_->width() - margins.left() - margins.right();
  int room = list_->height() - margins.top() - margins.bottom();
  int shown = 0;
  for (int i = 0; i < listColumn_->count(); ++i) {
    QLayoutItem* item = listColumn_->itemAt(i);
    // A hidden row, such as the filter when there are no profiles, counts for neither height nor
    // gap.
    if (item->isEmpty()) continue;
    ++shown;
    if (item->widget() != rulesScroll_ && item->widget() != listScroll_) room -= heightAtWidth(*item, width);
  }
  room -= listColumn_->spacing() * std::max(0, shown - 1);
  const int identities = std::min(identitiesInside_->sizeHint().height(), qRound(room * mostTheIdentitiesKeep));
  rulesScroll_->setMaximumHeight(std::max(0, room - identities));
}

bool VaultScreen::eventFilter(QObject* watched, QEvent* event) {
  // The list's size sets the room to share and the tiles' size follows what the identities need,
  // so either one calls for a new split. The event is only watched here and still reaches its
  // receiver.
  if (event->type() == QEvent::Resize && (watched == list_ || watched == tiles_)) shareTheRoom();
  return QWidget::eventFilter(watched, event);
}

void VaultScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown again, so the flag keeps this first read to
  // one.
  if (started_) return;
  started_ = true;
  // The vault is read once the screen is up, not while it is being built.
  QTimer::singleShot(0, this, [this] { start().detach(); });
}

Task<> VaultScreen::start() { co_await ground_.readVault(); }

void VaultScreen::reread() {
  const bool unlocked = ground_.home() && ground_.home()->vaultState() == VaultState::unlocked;
  // Done before rereadBar, which words the back link by open_, and before the page is chosen.
  // Clearing open_ also makes openEntity drop the answer of a read still under way.
  if (!unlocked && open_) {
    // A vault that locked closes the identity it showed.
    open_.reset();
    if (detail_) detail_->deleteLater();
  }
  rereadBar();
  trouble_->setText(ground_.trouble().value_or(QString()));
  trouble_->setVisible(ground_.trouble().has_value());
  // Kept from before the switch: the search is given the focus only when the list comes up from
  // another page, so a change in Ground while the list is showing leaves the focus where the user
  // has it.
  QWidget* before = views_->currentWidget();
  if (!unlocked) {
    rereadClosed();
    views_->setCurrentWidget(closed_);
  } else if (open_) {
    views_->setCurrentWidget(entity_);
  } else {
    rereadList();
    views_->setCurrentWidget(list_);
    // The search takes the keys once the list opens, after whatever closed.
    if (before != list_) QTimer::singleShot(0, search_, [search = search_] { search->setFocus(); });
  }
}

void VaultScreen::rereadBar() {
  const AppLocalizations& l = sentences_;
  backLink_->setLabel(open_ ? l.allIdentities() : l.leaveVaultScreen());
  const std::optional<VaultSnapshot>& vault = ground_.vault();
  const std::optional<HomeSnapshot>& home = ground_.home();
  // The vault snapshot is preferred and home stands in while there is none; with neither, state
  // stays empty and the bar says that no vault was created here.
  std::optional<VaultState> state;
  if (vault) {
    state = vault->vaultState();
  } else if (home) {
    state = home->vaultState();
  }
  QString said;
  if (state == VaultState::unlocked) {
    const quint32 identities = vault ? vault->identities() : home ? home->identities() : 0;
    const quint32 values = vault ? vault->values() : home ? home->values() : 0;
    QStringList parts{l.identitiesCount(identities), l.valuesCount(values)};
    // The protected words are taken from the vault snapshot alone and left out at 0, so 3
    // identities and 7 values without any give two parts with one dot between them.
    if (vault && vault->protectedWords() > 0) parts << l.protectedWordsCount(vault->protectedWords());
    said = parts.join(QStringLiteral(" · "));
  } else if (state == VaultState::locked) {
    said = l.vaultIsLocked();
  } else {
    said = l.notCreatedOnThisDevice();
  }
  status_->setText(said);
  // Unlike the text above, the buttons go by home alone, the same test by which reread chooses the
  // page.
  const bool unlocked = home && home->vaultState() == VaultState::unlocked;
  changePassphrase_->setVisible(unlocked);
  lock_->setVisible(unlocked);
}

void VaultScreen::rereadClosed() {
  const AppLocalizations& l = sentences_;
  const bool locked = ground_.home() && ground_.home()->vaultState() == VaultState::locked;
  closedHeading_->setText(locked ? l.theVaultIsLocked() : l.thereIsNoVaultYet());
  closedText_->setText(locked ? l.yourIdentitiesAreSealed() : l.yourNamesLiveInOneVaultFile());
  const int mode = locked ? 0 : 1;
  // A form that already fits stays: this runs on each change of Ground while the closed page is
  // up, and a new form every time would lose what the user is typing.
  if (keyForm_ && keyFormMode_ == mode) return;
  // A form of the other mode goes once its own work is over.
  if (keyForm_) {
    keyForm_->hide();
    keyForm_->deleteLater();
  }
  keyFormMode_ = mode;
  auto* form = new VaultKeyForm(sentences_, ground_, locked ? VaultKeyForm::Mode::unlocking : VaultKeyForm::Mode::creating,
                                [this] { reload().detach(); }, closedHeading_->parentWidget());
  keyForm_ = form;
  // Index 2 comes after the heading and the text and before the stretch.
  closedColumn_->insertWidget(2, form);
}

void VaultScreen::rereadList() {
  const AppLocalizations& l = sentences_;
  const QList<ProfileRow> profiles = ground_.home() ? ground_.home()->profiles() : QList<ProfileRow>();
  // A filter whose profile is gone is dropped. With no profiles left this holds for any filter,
  // and it has to: the filter row is hidden then, and the user would have no chip to clear it
  // with.
  if (filter_ && std::none_of(profiles.cbegin(), profiles.cend(),
                              [&](const ProfileRow& row) { return row.id() == *filter_; })) {
    filter_.reset();
  }
  clearLayout(filterChips_);
  filterRow_->setVisible(!profiles.isEmpty());
  if (!profiles.isEmpty()) {
    const auto addChip = [&](const std::optional<QString>& profile, const QString& label, const QString& key) {
      auto* pick = new Pick(key, label);
      pick->setSelected(profile == filter_);
      // The profile is captured by value, as the reference ends with this call while the chip
      // lives on. A press sets filter_, and reread then builds new chips, which is how the
      // selection moves.
      connect(pick, &QAbstractButton::clicked, this, [this, profile] {
        filter_ = profile;
        reread();
      });
      filterChips_->addWidget(pick);
    };
    addChip(std::nullopt, l.filterAll(), QStringLiteral("filter-all"));
    for (const ProfileRow& row : profiles) addChip(row.id(), row.name(), QStringLiteral("filter-") + row.id());
    if (sessionProfileDoor_) {
      auto* door = new QButton(QStringLiteral("profile-door"), l.sessionProfile());
      connect(door, &QAbstractButton::clicked, this, [this] { sessionProfile().detach(); });
      filterChips_->addWidget(door);
    }
    auto* add = new QButton(QStringLiteral("new-profile"), l.newProfile());
    add->setGlyph(Glyph::plus);
    connect(add, &QAbstractButton::clicked, this, [this] { newProfile().detach(); });
    filterChips_->addWidget(add);
  }

  QList<EntityRow> shown;
  for (const EntityRow& row : ground_.found()) {
    if (!filter_ || row.profile() == filter_) shown << row;
  }
  identities_->setIdentities(shown, profiles);
  tiles_->setVisible(!shown.isEmpty());
  empty_->setVisible(shown.isEmpty());
  if (shown.isEmpty()) {
    empty_->setText(ground_.query().isEmpty() ? l.noIdentitiesYet()
                                              : l.nothingMatchesQuery(messages::theirOwnWord(ground_.query())));
  }
  // Called outright, as the filter row or the identities may now need another height without the
  // list itself being resized.
  shareTheRoom();
}

void VaultScreen::placeDetail(const EntityCard& card) {
  if (detail_) detail_->deleteLater();
  detail_ = new EntityDetail(sentences_, ground_, card, [this] { reload().detach(); },
                             [this] { openEntity(std::nullopt).detach(); });
  auto* holder = new QWidget();
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(24, 16, 24, 24);
  column->addWidget(detail_);
  // setWidget takes ownership of the holder and deletes the one before it, so the scroll area
  // holds one detail at a time.
  detailScroll_->setWidget(holder);
  detailScroll_->show();
  progress_->hide();
}

// Sets open_ first, so that reread turns to the identity's page and the progress shows while the
// card is read. With no identity the same steps lead back to the list and nothing is read.
Task<> VaultScreen::openEntity(std::optional<quint32> identity) {
  open_ = identity;
  if (detail_) detail_->deleteLater();
  detailScroll_->hide();
  progress_->show();
  reread();
  if (!identity) co_return;
  const CallResult<EntityCard> card = co_await api::entity(*identity);
  // The user may have gone back, opened another identity or locked the vault during the read. With
  // 3 opened and then 5 before 3 has answered, the answer for 3 finds open_ at 5 and is dropped.
  if (open_ != identity) co_return;
  if (!card) {
    if (card.error().apiError() == nullptr) reportDefect("reading an identity", card.error());
    // Said through Ground, as reread fills the trouble line from ground_.trouble() and would
    // overwrite a text set on it directly.
    ground_.sayTrouble(messages::humanMessage(sentences_, card.error()));
    co_return;
  }
  placeDetail(*card);
  rereadBar();
}

Task<> VaultScreen::reload() {
  co_await ground_.readVault();
  if (!open_) co_return;
  co_await openEntity(open_);
}

// Steps back one level at a time: from an identity to the list, and from the list or the closed
// page out of the screen. Escape takes the same way.
void VaultScreen::goBack() {
  if (open_) {
    openEntity(std::nullopt).detach();
    return;
  }
  if (back_) back_();
}

void VaultScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    goBack();
    return;
  }
  QWidget::keyPressEvent(event);
}

Task<> VaultScreen::lock() {
  const CallResult<void> locked = co_await api::vaultLock();
  if (!locked) {
    reportDefect("locking the vault", locked.error());
    co_return;
  }
  // Home is refreshed before reread is called below, as reread judges by home's state whether the
  // vault is unlocked.
  co_await ground_.refresh();
  co_await ground_.readVault();
  open_.reset();
  if (detail_) detail_->deleteLater();
  reread();
}

Task<> VaultScreen::changePassphrase() {
  Overlay::Fit fit;
  fit.maxWidth = 480;
  const std::optional<bool> done = co_await ask<bool>(
      this,
      [this](Answering<bool> answering) {
        auto* card = new DialogCard(sentences_, QStringLiteral("change-passphrase-sheet"), QString());
        // Once the form is done, this callback starts the reload and then gives the answer that
        // ask waits for, so nothing is left to do with the answer afterwards.
        card->body()->addWidget(new VaultKeyForm(sentences_, ground_, VaultKeyForm::Mode::changing, [this, answering] {
          reload().detach();
          answering.give(true);
        }));
        return card;
      },
      fit);
  static_cast<void>(done);
}

Task<> VaultScreen::newIdentity() {
  // New identity goes with the list it stands in: the keys go on to the
  // identity made, where it is shown.
  const TheKeys keys;
  const std::optional<quint32> made = co_await EntityForm::open(this, sentences_, ground_);
  co_await reload();
  if (!made) co_return;
  co_await openEntity(*made);
  // There may be no detail if the read failed, and the user may have gone elsewhere during it; the
  // keys are then not sent to the new identity.
  if (detail_ && open_ == made) keys.giveTo(firstStopOf(*detail_));
}

Task<> VaultScreen::newProfile() {
  const std::optional<ProfileRow> made = co_await ProfileForm::open(this, sentences_, std::nullopt, ground_, std::nullopt);
  co_await ground_.refresh();
  co_await reload();
  if (!made) co_return;
  // Set after the refresh: rereadList drops a filter whose id is not among home's profiles, so one
  // set earlier could be lost.
  filter_ = made->id();
  reread();
}

Task<> VaultScreen::sessionProfile() {
  if (!sessionProfileDoor_) co_return;
  const bool closed = co_await sessionProfileDoor_(this);
  static_cast<void>(closed);
  // The dialog's answer makes no difference: the profile may have been changed while it was open,
  // so home and the vault are read again either way.
  co_await ground_.refresh();
  co_await reload();
}

}  // namespace quillet::app
