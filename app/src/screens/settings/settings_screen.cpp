/*
 * Builds the settings panel as a column of head, tabs and a scroll area that holds one room at a
 * time. Choosing a tab goes through showRoom, which marks the tab, makes a new room and lets the
 * scroll area delete the old one. A change told by Ground goes through reread instead, which keeps
 * the room object and has it build its contents again. The model list arrives later than the first
 * room, so it is kept here for rooms made afterwards and handed to an AI room already on show. The
 * panel also handles Escape and the round of the Tab key itself.
 */
#include "screens/settings/settings_screen.h"

#include "widgets/bits/settings_door.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "core/defects.h"
#include "core/palette.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/settings/ai_room.h"
#include "screens/settings/language_room.h"
#include "screens/settings/privacy_room.h"
#include "screens/settings/sessions_room.h"
#include "screens/settings/settings_blocks.h"
#include "widgets/bits/glyph.h"
#include "screens/settings/vault_room.h"
#include "widgets/bits/arrow_walk.h"
#include "widgets/bits/brand_mark.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/settings_door.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr int panelWidth = 480;

// What a tab is made from; `key` becomes the button's object name.
struct RoomTab {
  SettingsRoom room;
  const char* key;
  Glyph icon;
};

// The order here is the order on screen, and restyleTabs matches buttons to these entries by
// index, so both lists must stay in step.
constexpr RoomTab roomTabs[] = {
    {SettingsRoom::ai, "settings-room-ai", Glyph::hub},
    {SettingsRoom::privacy, "settings-room-privacy", Glyph::shield},
    {SettingsRoom::language, "settings-room-language", Glyph::translate},
    {SettingsRoom::vault, "settings-room-vault", Glyph::lock},
    {SettingsRoom::sessions, "settings-room-sessions", Glyph::layers},
};

QString titleOf(const AppLocalizations& sentences, SettingsRoom room) {
  switch (room) {
    case SettingsRoom::ai: return sentences.roomAi();
    case SettingsRoom::privacy: return sentences.roomPrivacy();
    case SettingsRoom::language: return sentences.roomLanguageAndRules();
    case SettingsRoom::vault: return sentences.roomVaultAndSecurity();
    case SettingsRoom::sessions: return sentences.roomSessions();
  }
  return {};
}

// One room's tab: its icon and title, warm while it is the chosen one.
class Tab : public QAbstractButton {
 public:
  Tab(const RoomTab& tab, const QString& title) : icon_(tab.icon) {
    setObjectName(QString::fromLatin1(tab.key));
    setText(title);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }

  // The checked state is what painting and showEvent go by. The weight changes with it, but
  // sizeHint does not depend on the weight.
  void setChosen(bool chosen) {
    setChecked(chosen);
    setFont(fontOfSize(13, chosen ? QFont::DemiBold : QFont::Medium));
    updateGeometry();
    update();
  }

  // Measured at the chosen tab's weight, whichever it is now: a tab keeps
  // its width as the room changes, and the others stay where they are.
  QSize sizeHint() const override {
    const QFontMetrics metrics(fontOfSize(13, QFont::DemiBold));
    // The same measures as in paintEvent: icon 16, gap 6 and a margin of 10 at each side. A title
    // 50 pixels wide gives a tab of 92.
    return {16 + 6 + metrics.horizontalAdvance(text()) + 20, std::max(32, metrics.height() + 14)};
  }

 protected:
  // The chosen tab changes only through the panel.
  void nextCheckState() override {}
  void keyPressEvent(QKeyEvent* event) override {
    if (!pressedByEnter(*this, *event)) QAbstractButton::keyPressEvent(event);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel inwards, so that thin edges fall on whole pixels and are not cut at the
    // widget's border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isChecked()) Qc::panel(QColor::fromRgba(Qc::restoredFill), 8, QColor::fromRgba(Qc::restoredFill)).paint(painter, box);
    if (hasFocus()) {
      painter.setPen(QPen(QColor::fromRgba(Qc::link), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    const QColor ink = QColor::fromRgba(isChecked() ? Qc::restored : Qc::secondary);
    const QColor iconInk = QColor::fromRgba(isChecked() ? Qc::restored : Qc::caption);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Painted by hand, the tab has to be mirrored by hand: in a tab 92 wide the icon starts at 10,
    // or at 66 when reading right to left, and the words take the 50 pixels left beside it.
    const qreal iconX = rtl ? width() - 10 - 16 : 10;
    paintGlyph(painter, icon_, QRectF(iconX, (height() - 16) / 2.0, 16, 16), iconInk);
    painter.setPen(ink);
    const QRect words = rtl ? rect().adjusted(10, 0, -(10 + 16 + 6), 0) : rect().adjusted(10 + 16 + 6, 0, -10, 0);
    paintText(painter, words, Qt::AlignVCenter | Qt::AlignLeading, text());
  }

 private:
  Glyph icon_;
};

// A band of its own fill with a hairline under it.
class Band : public QWidget {
 public:
  explicit Band(QRgb fill) : fill_(fill) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(fill_));
    // The hairline takes the band's own last row of pixels, so it adds nothing to the height.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Qc::hairline));
  }

 private:
  QRgb fill_;
};

}  // namespace

// The order of the steps matters: showRoom needs the tabs and the scroll area in place, and Ground
// is connected last, so a change it tells of finds a complete panel.
SettingsScreen::SettingsScreen(AppLocalizations sentences, Ground& ground, SettingsActions actions,
                               std::optional<SettingsRoom> room, std::optional<quint32> openDocument, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      actions_(std::move(actions)),
      openDocument_(openDocument),
      room_(room.value_or(SettingsRoom::sessions)) {
  setObjectName(QStringLiteral("settings-panel"));
  setFixedWidth(panelWidth);
  setAutoFillBackground(false);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(20);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 60));
  setGraphicsEffect(shadow);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildHead());
  column->addWidget(buildTabs());
  scroll_ = new QScrollArea();
  scroll_->setObjectName(QStringLiteral("settings-room"));
  // The room takes the width of the viewport; with no horizontal bar, whatever is wider could not
  // be reached.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area is no stop of its own for the keys; they go to the controls inside it.
  scroll_->setFocusPolicy(Qt::NoFocus);
  QPalette page = scroll_->palette();
  page.setColor(QPalette::Window, QColor::fromRgba(Qc::page));
  scroll_->setPalette(page);
  // The viewport paints no ground of its own, so the page colour the panel fills in paintEvent
  // shows through.
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_, 1);

  showRoom(room_);
  readTheCatalogue();
  connect(&ground_, &Ground::changed, this, &SettingsScreen::reread);
}

QWidget* SettingsScreen::buildHead() {
  auto* head = new Band(Qc::white);
  auto* row = new QHBoxLayout(head);
  row->setContentsMargins(16, 10, 10, 10);
  row->setSpacing(10);
  row->addWidget(new BrandMark(20));
  row->addWidget(plainLabel(sentences_.settings(), fontOfSize(15, QFont::DemiBold), QColor::fromRgba(Qc::ink)));
  version_ = new ElidingLabel();
  version_->setObjectName(QStringLiteral("settings-core-version"));
  version_->setFont(monoFontOfSize(11));
  setTextColour(*version_, QColor::fromRgba(Qc::caption));
  // A version reads left to right in every language.
  readsLeftToRight(*version_);
  // At the end edge, beside the door.
  version_->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
  // All the room between the title and the door is the version's, so that
  // it shows whole in the panel; it is cut only in a narrower one.
  row->addWidget(version_, 1);
  auto* door = new SettingsDoor(sentences_, true, [this] {
    if (actions_.close) actions_.close();
  });
  row->addWidget(door);
  // Fills in the version. No room is shown yet at this point, so reread stops after the head.
  reread();
  return head;
}

QWidget* SettingsScreen::buildTabs() {
  auto* band = new Band(Qc::fillWarm);
  auto* flow = new FlowLayout(band, 4, 4);
  flow->setContentsMargins(10, 8, 10, 8);
  QList<QWidget*> walked;
  for (const RoomTab& tab : roomTabs) {
    auto* button = new Tab(tab, titleOf(sentences_, tab.room));
    // Copied for the click handler, which runs long after the loop's reference is gone.
    const SettingsRoom room = tab.room;
    connect(button, &QAbstractButton::clicked, this, [this, room] { showRoom(room); });
    flow->addWidget(button);
    tabs_ << button;
    // A second list of the same buttons, because a list of QAbstractButton pointers does not
    // convert to one of QWidget pointers.
    walked << button;
  }
  new ArrowWalk(walked, band);
  return band;
}

void SettingsScreen::restyleTabs() {
  // The cast holds because buildTabs alone fills tabs_, and with Tab objects. One tab at most
  // matches room_, so choosing one clears the others.
  for (int i = 0; i < tabs_.size(); ++i) static_cast<Tab*>(tabs_[i])->setChosen(roomTabs[i].room == room_);
}

// Makes a new room on every call, even for the room already on show, and starts it at the top;
// reread is the way to refresh without that.
void SettingsScreen::showRoom(SettingsRoom room) {
  room_ = room;
  restyleTabs();
  RoomView* next = makeRoom(room);
  // Filled before it is handed over, since QScrollArea expects a widget whose layout already
  // stands.
  next->reread();
  scroll_->setWidget(next);  // deletes the room shown before
  // Set straight after the handover, because the old pointer now points at a deleted room.
  shown_ = next;
  scroll_->verticalScrollBar()->setValue(0);
}

// The new room has no parent yet; the scroll area becomes its owner in showRoom. An AI room gets
// the model list as it stands, which is empty until the reading has ended.
RoomView* SettingsScreen::makeRoom(SettingsRoom room) {
  switch (room) {
    case SettingsRoom::ai: return new AiRoom(sentences_, ground_, catalogue_);
    case SettingsRoom::privacy: return new PrivacyRoom(sentences_, ground_);
    case SettingsRoom::language: return new LanguageRoom(sentences_, ground_);
    case SettingsRoom::vault: return new VaultRoom(sentences_, ground_);
    case SettingsRoom::sessions: return new SessionsRoom(sentences_, ground_, actions_, openDocument_);
  }
  return new SessionsRoom(sentences_, ground_, actions_, openDocument_);
}

// When the reading fails, catalogue_ stays empty and the rooms are left as they are.
void SettingsScreen::readTheCatalogue() {
  api::models().then(this, [this](const CallResult<QList<ModelDescriptor>>& read) {
    if (!read) {
      // The core's refusal shows as no model lists; anything else is a defect.
      if (!read.error().apiError()) reportDefect("reading the models", read.error());
      return;
    }
    // Kept whichever room is on show: an AI room opened later gets it from makeRoom, one already
    // open gets it below.
    catalogue_ = *read;
    // Not a new room: one built again would lose what was typed in its forms.
    if (auto* ai = qobject_cast<AiRoom*>(shown_)) {
      ai->setCatalogue(catalogue_);
      reread();
    }
  });
}

// Runs on each change Ground tells of, once from buildHead, and when the models arrive. A version
// that cannot be read leaves its label empty.
void SettingsScreen::reread() {
  const CallResult<QString> version = core::coreVersion();
  if (version_) version_->setText(version ? *version : QString());
  if (!shown_) return;
  // The room keeps the keys as it is built again; the panel keeps its place.
  const int scrolled = scroll_->verticalScrollBar()->value();
  shown_->reread();
  // The bar holds the value within its range: a place of 300 becomes 120 if the range now ends
  // there.
  scroll_->verticalScrollBar()->setValue(scrolled);
}

// Keys that a focused control leaves unused come up to here. Escape ends here even when no close
// action is set; others go on to the parent.
void SettingsScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (actions_.close) actions_.close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SettingsScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event also comes when a minimised window returns, so a control in the panel that
  // already has the keys keeps them.
  if (isAncestorOf(QApplication::focusWidget())) return;
  for (QAbstractButton* tab : tabs_) {
    if (tab->isChecked()) tab->setFocus(Qt::OtherFocusReason);
  }
}

bool SettingsScreen::focusNextPrevChild(bool next) {
  // The window's own chain keeps the order within the panel.
  QList<QWidget*> stops;
  // The chain is a ring through the whole window: the walk starts after the panel, passes over
  // widgets outside it and ends on coming back to the panel.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w)) continue;
    // A stop must be shown within the panel, enabled and reachable by Tab. Widgets with a focus
    // proxy are left out, as they would pass the keys on to another widget and make the round
    // stick or repeat.
    if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) stops << w;
  }
  // With nothing to stop at, Qt's usual handling decides.
  if (stops.isEmpty()) return QWidget::focusNextPrevChild(next);
  const qsizetype at = stops.indexOf(QApplication::focusWidget());
  qsizetype to = next ? 0 : stops.size() - 1;
  // Going back adds size - 1 instead of taking 1 away, so the index never turns negative: with 5
  // stops, 0 goes back to 4, and 4 goes on to 0. When the keys are at none of the stops, the round
  // starts at the first or, going back, at the last.
  if (at >= 0) to = (at + (next ? 1 : stops.size() - 1)) % stops.size();
  // The reason matters to the control: a QLineEdit, for one, selects its text when reached by Tab.
  stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void SettingsScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(Qc::page));
  // A hairline on the start side, where the panel meets the window.
  const int x = layoutDirection() == Qt::RightToLeft ? width() - 1 : 0;
  painter.fillRect(QRect(x, 0, 1, height()), QColor::fromRgba(Qc::hairline));
}

}  // namespace quillet::app
