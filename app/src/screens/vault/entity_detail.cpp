/*
 * Shows one identity from the vault: a head with its name and actions, a tile for each stored
 * value and a button to add another. All tiles share one RevealHold, and a value stands in the
 * clear only while the hold says it is showing that value; its changed signal makes every tile
 * read itself again. Edits are coroutines that ask in a dialog where an answer is needed, pass the
 * call to Ground::vaultEdit and, on success, call reload_ or close_. Adding and changing a value
 * go through ValueForm instead. The card is read into the widgets once and not updated here, so an
 * edit becomes visible only through what those callbacks do.
 */
#include "screens/vault/entity_detail.h"

#include "bridge/api.h"
#include "core/kind_labels.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/reveal_hold.h"
#include "core/text_style.h"
#include "screens/vault/value_form.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/selectable_text.h"
#include "widgets/overlay/ask.h"
#include "widgets/overlay/confirm.h"
#include "widgets/overlay/dialog_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// The same row of bullets stands for every value, so it tells nothing of the value's length.
const QString bullets = QStringLiteral("••••••••••••");
// Reveal and Hide take the same room, so the buttons after them stay put;
// a longer word in another language widens it.
constexpr int revealWidth = 142;

QColor warningColour() { return QColor::fromRgba(Qc::warning); }

// A white rounded panel.
class WhitePanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel in on each side, so that an outline one pixel wide lies on whole pixels and is
    // not cut at the widget's edge.
    Qc::panel(QColor::fromRgba(Qc::white), 12).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QString policyLabel(const AppLocalizations& l, Policy policy) {
  switch (policy) {
    case Policy::always: return l.alwaysProtect();
    case Policy::suggest: return l.suggestPolicyTitle();
    case Policy::manual: return l.policyKeptNotHunted();
  }
  // Reached only by a number that is none of the named policies; it then reads as always
  // protected. The switch has no default, so a compiler can warn when a policy is added and not
  // handled.
  return l.alwaysProtect();
}

// The kind of a value as a small brown chip.
QLabel* kindChip(const QString& name, QWidget* parent) {
  QLabel* chip = plainLabel(name, fontOfSize(12, QFont::DemiBold), QColor::fromRgba(Qc::restored), parent);
  chip->setStyleSheet(QStringLiteral("background: #F7E7DA; border-radius: 6px; padding: 2px 8px;"));
  return chip;
}

// One other spelling of a revealed value, with the cross that removes it.
QWidget* aliasChip(const QString& spelling, const QString& key, const QString& removeName, QWidget* parent,
                   std::function<void()> remove) {
  auto* chip = new QWidget(parent);
  chip->setObjectName(key + QStringLiteral("-chip"));
  chip->setAttribute(Qt::WA_StyledBackground, true);
  chip->setStyleSheet(QStringLiteral("background: #E8F0F7; border-radius: 7px;"));
  auto* row = new QHBoxLayout(chip);
  row->setContentsMargins(10, 2, 4, 2);
  row->setSpacing(4);
  QLabel* text = plainLabel(spelling, fontOfSize(13.5, QFont::Bold), QColor::fromRgba(Qc::link), chip);
  // A style sheet without a selector reaches the children too, so the label would otherwise paint
  // a rounded background of its own over the chip's.
  text->setStyleSheet(QStringLiteral("background: transparent;"));
  row->addWidget(text);
  auto* cross = new QButton(key, QString(), chip);
  cross->setGlyph(Glyph::cross);
  // The button shows only a glyph, so its name has to be given to screen readers and as a tool
  // tip.
  cross->setAccessibleName(removeName);
  cross->setToolTip(removeName);
  QObject::connect(cross, &QAbstractButton::clicked, chip, std::move(remove));
  row->addWidget(cross);
  return chip;
}

}  // namespace

// One stored value: what it is, how it is treated, the value or its bullets,
// the reveal label, and its buttons.
class EntityDetail::ValueTile : public WhitePanel {
 public:
  // The row is copied, while the detail is kept by reference and is also the tile's parent. The
  // detail's hold must exist already, because the closing reread asks it.
  ValueTile(EntityDetail& detail, const ValueRow& row) : WhitePanel(&detail), detail_(detail), row_(row) {
    const AppLocalizations& l = detail.sentences_;
    const QString id = QString::number(row.id());
    setObjectName(QStringLiteral("value-tile-") + id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    auto* facts = new QHBoxLayout();
    facts->setSpacing(8);
    facts->addWidget(kindChip(kindNameIn(l, row.kind()), this));
    facts->addWidget(plainLabel(policyLabel(l, row.policy()), fontOfSize(13), QColor::fromRgba(Qc::caption), this));
    facts->addStretch(1);
    facts->addWidget(plainLabel(l.spellingsCount(row.spellings()), fontOfSize(13), QColor::fromRgba(Qc::caption), this));
    column->addLayout(facts);

    auto* line = new QHBoxLayout();
    value_ = new SelectableText(this);
    value_->setObjectName(QStringLiteral("value-shown-") + id);
    value_->setMinimumHeight(44);
    connect(value_, &SelectableText::letOut, this, [this](const QString& text) { detail_.hold_->letOut(text); });
    line->addWidget(value_, 1);
    state_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::caption), this);
    state_->setObjectName(QStringLiteral("reveal-state-") + id);
    line->addWidget(state_);
    column->addLayout(line);

    auto* buttons = new FlowLayout(nullptr, 8, 8);
    reveal_ = new QButton(QStringLiteral("reveal-") + id, l.reveal(), this);
    reveal_->setMinimumWidth(revealWidth);
    connect(reveal_, &QAbstractButton::clicked, this, [this] {
      // The press asks the hold and not the button's label, so the two cannot disagree about which
      // way to go.
      if (detail_.hold_->isShowing(row_.id())) {
        detail_.hold_->hideNow().detach();
      } else {
        detail_.hold_->reveal(detail_.card_.id(), row_.id()).detach();
      }
    });
    buttons->addWidget(reveal_);
    auto* spelling = new QButton(QStringLiteral("add-spelling-") + id, l.addASpelling(), this);
    connect(spelling, &QAbstractButton::clicked, this, [this] { detail_.addAlias(row_).detach(); });
    buttons->addWidget(spelling);
    auto* edit = new QButton(QStringLiteral("edit-value-") + id, l.editIt(), this);
    connect(edit, &QAbstractButton::clicked, this, [this] { detail_.editValue(row_).detach(); });
    buttons->addWidget(edit);
    auto* remove = new QButton(QStringLiteral("delete-value-") + id, l.deleteIt(), this);
    remove->setColour(warningColour());
    connect(remove, &QAbstractButton::clicked, this,
            [this] { detail_.run(api::deleteValue(detail_.card_.id(), row_.id())).detach(); });
    buttons->addWidget(remove);
    column->addLayout(buttons);

    aliases_ = new QWidget(this);
    aliases_->setObjectName(QStringLiteral("spellings-") + id);
    column->addWidget(aliases_);
    // Comes last, as it writes to the value, the state, the reveal button and the spellings, which
    // are unset pointers until the lines above have made them.
    reread();
  }

  // Takes everything that can change from the hold and keeps no flag of its own, so it may be
  // called at any time and any number of times. The shown value is dereferenced only where
  // isShowing has said it belongs to this row.
  void reread() {
    const AppLocalizations& l = detail_.sentences_;
    const RevealHold& hold = *detail_.hold_;
    const bool shown = hold.isShowing(row_.id());
    if (shown) {
      value_->setText(hold.shown()->value());
      value_->setFont(fontOfSize(16, QFont::Bold));
      setTextColour(*value_, QColor::fromRgba(Qc::ink));
      // Only a value in the clear can be selected with the mouse; the bullets take no interaction
      // at all.
      selectableText(*value_, Qt::TextSelectableByMouse);
      value_->setAccessibleName(hold.shown()->value());
    } else {
      value_->setText(bullets);
      QFont dots = fontOfSize(16);
      dots.setLetterSpacing(QFont::AbsoluteSpacing, 2);
      value_->setFont(dots);
      setTextColour(*value_, QColor::fromRgba(Qc::caption));
      selectableText(*value_, Qt::NoTextInteraction);
      // A screen reader is told that the value is hidden instead of being given a row of bullets.
      value_->setAccessibleName(l.revealHidden());
    }
    state_->setText(hold.revealLabel(row_.id()));
    state_->setAccessibleName(state_->text());
    setTextColour(*state_, QColor::fromRgba(shown ? Qc::link : Qc::caption));
    // The keyboard stays on the button while its label and glyph change, so the same key that
    // revealed a value can hide it.
    const bool hadFocus = reveal_->hasFocus();
    reveal_->setLabel(shown ? l.hide() : l.reveal());
    reveal_->setGlyph(shown ? Glyph::eyeStruck : Glyph::eye);
    if (hadFocus) reveal_->setFocus();
    // A hidden value passes an empty list, which takes its other spellings off the screen together
    // with it.
    showSpellings(shown ? hold.shown()->otherSpellings() : QList<QString>());
  }

 private:
  void showSpellings(const QList<QString>& spellings) {
    // Without this test each reread would tear the chips down and build them again, along with a
    // cross that may hold the focus or be under a press.
    if (spellings == spellingsShown_) return;
    spellingsShown_ = spellings;
    // Built anew: the spellings in the clear go with the value.
    delete aliases_->layout();
    // Deleting the layout leaves its widgets standing, so they are deleted one by one, and at once
    // rather than later. Only direct children are listed: a grandchild goes with its parent, and
    // its pointer in the list would dangle. The layout had to go first, as a widget takes a new
    // one only when it has none.
    for (QWidget* child : aliases_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    aliases_->setVisible(!spellings.isEmpty());
    if (spellings.isEmpty()) return;
    auto* column = new QVBoxLayout(aliases_);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(new Eyebrow(detail_.sentences_.alsoWritten(), std::nullopt, aliases_));
    auto* chips = new FlowLayout(nullptr, 7, 7);
    for (int i = 0; i < spellings.size(); ++i) {
      // A copy for the slot to keep, since the list is gone by the time the cross is pressed.
      const QString spelling = spellings[i];
      // The first spelling of value 7 gets the key remove-spelling-7-0. The number only makes the
      // key distinct; the removal itself names the spelling by its text.
      chips->addWidget(aliasChip(spelling, QStringLiteral("remove-spelling-%1-%2").arg(row_.id()).arg(i),
                                 detail_.sentences_.deleteIt(), aliases_, [this, spelling] {
                                   detail_.run(api::removeValueAlias(detail_.card_.id(), row_.id(), spelling))
                                       .detach();
                                 }));
    }
    column->addLayout(chips);
  }

  EntityDetail& detail_;
  ValueRow row_;
  SelectableText* value_;
  QLabel* state_;
  QButton* reveal_;
  QWidget* aliases_;
  // What the chips show at present, kept for the comparison in showSpellings and emptied when the
  // value is hidden.
  QList<QString> spellingsShown_;
};

EntityDetail::EntityDetail(AppLocalizations sentences, Ground& ground, EntityCard card, std::function<void()> reload,
                           std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      card_(std::move(card)),
      reload_(std::move(reload)),
      close_(std::move(close)) {
  setObjectName(QStringLiteral("entity-detail"));
  // Made before the tiles, because each tile asks the hold in its constructor. Trouble it reports
  // goes to the Ground to be said.
  hold_ = new RevealHold(sentences_, [this](const QString& sentence) { ground_.sayTrouble(sentence); }, this);
  connect(hold_, &RevealHold::changed, this, &EntityDetail::reread);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  addHead(column);
  for (const ValueRow& row : card_.values()) {
    auto* tile = new ValueTile(*this, row);
    // The list only points at the tiles; as child widgets they belong to this one.
    tiles_.append(tile);
    column->addWidget(tile);
  }
  auto* add = new QButton(QStringLiteral("add-a-value"), sentences_.addAValue(), this);
  add->setFilled(true);
  add->setGlyph(Glyph::plus);
  connect(add, &QAbstractButton::clicked, this, [this] { addValue().detach(); });
  auto* addRow = new QHBoxLayout();
  addRow->addWidget(add);
  addRow->addStretch(1);
  column->addLayout(addRow);
  // Spare height gathers below the button, so the tiles are not stretched apart.
  column->addStretch(1);
}

// The hold and the tiles are child objects, deleted by the base class after this class's own
// members are gone. A change heard then would run reread over a list that no longer exists.
EntityDetail::~EntityDetail() {
  // The hold asks the core to hide as it goes; the tiles must not hear of it.
  disconnect(hold_, nullptr, this, nullptr);
}

void EntityDetail::addHead(QVBoxLayout* column) {
  const AppLocalizations& l = sentences_;
  auto* head = new QHBoxLayout();
  auto* words = new QVBoxLayout();
  QLabel* heading = plainLabel(entityKindLabel(l, card_.kind()) + QStringLiteral(" · ") +
                                   messages::theirOwnWord(card_.name()),
                               fontOfSize(20, QFont::Bold), QColor::fromRgba(Qc::ink), this);
  heading->setObjectName(QStringLiteral("identity-heading"));
  heading->setWordWrap(true);
  words->addWidget(heading);
  const auto count = static_cast<quint32>(card_.values().size());
  QLabel* under = plainLabel(count > 0 ? l.valuesEachWithItsOwnPolicy(count) : l.noValuesYet(), fontOfSize(13),
                             QColor::fromRgba(Qc::caption), this);
  under->setObjectName(QStringLiteral("identity-values-line"));
  under->setWordWrap(true);
  words->addWidget(under);
  head->addLayout(words, 1);

  auto* rename = new QButton(QStringLiteral("rename-identity"), l.renameHead(), this);
  // The local button named rename hides the method, hence the explicit this.
  connect(rename, &QAbstractButton::clicked, this, [this] { this->rename().detach(); });
  auto* moveIt = new QButton(QStringLiteral("move-identity"), l.moveIt(), this);
  connect(moveIt, &QAbstractButton::clicked, this, [this] { move().detach(); });
  auto* remove = new QButton(QStringLiteral("delete-identity"), l.deleteIt(), this);
  remove->setColour(warningColour());
  connect(remove, &QAbstractButton::clicked, this, [this] { deleteEntity().detach(); });
  // Aligned to the top, so the buttons stay beside the first line when a long name wraps.
  for (QButton* button : {rename, moveIt, remove}) head->addWidget(button, 0, Qt::AlignTop);
  column->addLayout(head);
}

void EntityDetail::reread() {
  // All tiles are read, not just one: a change may cover one value and uncover another.
  for (ValueTile* tile : tiles_) tile->reread();
}

// Gives the text exactly as typed, or none when the sheet is put away. An empty text is a real
// answer here, so the callers test for it themselves.
Pending<std::optional<QString>> EntityDetail::askFor(const QString& hint, const QString& title,
                                                     const QString& explanation) {
  Overlay::Fit fit;
  fit.maxWidth = 460;
  return ask<QString>(
      this,
      [&](Answering<QString> answering) {
        auto* card = new DialogCard(sentences_, QStringLiteral("ask-sheet"), title);
        QLabel* said = plainLabel(explanation, fontOfSize(14), QColor::fromRgba(Qc::body), card);
        said->setWordWrap(true);
        card->body()->addWidget(said);
        QLineEdit* field = boxedField(QStringLiteral("ask-field"), hint, title, card);
        card->body()->addWidget(field);
        auto* no = card->addAction(new QButton(QStringLiteral("cancel"), sentences_.cancelForm()));
        auto* yes = card->addAction(new QButton(QStringLiteral("save-it"), sentences_.saveIt()));
        yes->setFilled(true);
        QObject::connect(no, &QAbstractButton::clicked, card, [answering] { answering.dismiss(); });
        // The field is a child of the card and the card is the connection's context, so the slot
        // cannot run after the field is gone.
        QObject::connect(yes, &QAbstractButton::clicked, card, [answering, field] { answering.give(field->text()); });
        card->setEnterPresses(yes);
        field->setFocus();
        return card;
      },
      fit);
}

// The way for edits that leave the identity in place. T is whatever the call returns; that result
// is not used, only whether the edit failed.
template <class T>
Task<> EntityDetail::run(Pending<CallResult<T>> edit) {
  const std::optional<QString> failed = co_await ground_.vaultEdit(std::move(edit));
  // After a failure the tiles, and a value that is on show, stay as they were.
  if (failed) co_return;
  // The value on show may be the one just changed or removed, so it is dropped first and the tiles
  // are reread directly. The callback comes last, so no member is read here once the owner has
  // acted.
  hold_->dropShown();
  reread();
  if (reload_) reload_();
}

Task<> EntityDetail::rename() {
  const AppLocalizations& l = sentences_;
  const std::optional<QString> name = co_await askFor(card_.name(), l.renameHead(), l.whatToCallThisIdentity());
  // A blank answer counts as no answer. Trimming serves only this test: a name typed with spaces
  // around it is sent with them.
  if (!name || name->trimmed().isEmpty()) co_return;
  co_await run(api::renameEntity(card_.id(), *name));
}

// The row is taken by value, because the coroutine waits on a dialog and may outlast the tile
// whose row it was given.
Task<> EntityDetail::addAlias(ValueRow row) {
  const AppLocalizations& l = sentences_;
  const std::optional<QString> spelling = co_await askFor(l.exampleSpelling(), l.anotherSpelling(), l.anotherSpellingWhat());
  if (!spelling || spelling->trimmed().isEmpty()) co_return;
  co_await run(api::addValueAlias(card_.id(), row.id(), *spelling));
}

Task<> EntityDetail::move() {
  const AppLocalizations& l = sentences_;
  QList<ProfileRow> profiles;
  if (ground_.home()) profiles = ground_.home()->profiles();
  Overlay::Fit fit;
  fit.maxWidth = 440;
  // The answer: a profile, or none for everywhere.
  const std::optional<std::optional<QString>> chosen = co_await ask<std::optional<QString>>(
      this,
      [&](Answering<std::optional<QString>> answering) {
        auto* card = new DialogCard(l, QStringLiteral("move-sheet"), l.moveThisIdentity());
        QLabel* said = plainLabel(l.anIdentityInAProfile(), fontOfSize(14), QColor::fromRgba(Qc::body), card);
        said->setWordWrap(true);
        card->body()->addWidget(said);
        auto* places = new QWidget(card);
        auto* flow = new FlowLayout(places, 7, 7);
        flow->setContentsMargins(0, 0, 0, 0);
        auto* everywhere = new Pick(QStringLiteral("move-everywhere"), l.everywhere(), places);
        // The answer is held in the slot, not made in it: an empty optional
        // made there and moved on is more than g++ can follow.
        QObject::connect(everywhere, &QAbstractButton::clicked, card,
                         [answering, noProfile = std::optional<QString>()] { answering.give(noProfile); });
        flow->addWidget(everywhere);
        for (const ProfileRow& row : profiles) {
          auto* pick = new Pick(QStringLiteral("move-to-") + row.id(), row.name(), places);
          // The id is copied into the slot, since the loop's row is not there when the button is
          // pressed.
          QObject::connect(pick, &QAbstractButton::clicked, card, [answering, id = row.id()] { answering.give(id); });
          flow->addWidget(pick);
        }
        card->body()->addWidget(places);
        everywhere->setFocus();
        return card;
      },
      fit);
  // Only the outer optional is tested. Testing the inner one as well would make the choice of
  // everywhere do nothing.
  if (!chosen) co_return;
  co_await run(api::moveEntity(card_.id(), *chosen));
}

Task<> EntityDetail::deleteEntity() {
  const AppLocalizations& l = sentences_;
  Confirmation asked;
  asked.key = QStringLiteral("delete-identity-sheet");
  asked.title = l.deleteThisIdentity();
  asked.text = l.identityAndItsValuesAreRemoved(messages::theirOwnWord(card_.name()),
                                                l.valuesCount(static_cast<quint32>(card_.values().size())));
  asked.yesKey = QStringLiteral("delete-it");
  asked.yesLabel = l.deleteIt();
  asked.yesColour = warningColour();
  asked.noLabel = l.keepTheIdentity();
  const std::optional<bool> sure = co_await confirm(this, l, asked);
  // Putting the sheet away gives no value, which counts as no.
  if (!sure.value_or(false)) co_return;
  // Does not go through run, which would end by reloading: the identity no longer exists, so the
  // detail is closed instead.
  const std::optional<QString> failed = co_await ground_.vaultEdit(api::deleteEntity(card_.id()));
  if (failed) co_return;
  if (close_) close_();
}

Task<> EntityDetail::addValue() {
  // No row is passed, which is what sets adding apart from editing. Whatever is revealed stays so,
  // as no existing value has changed.
  const std::optional<bool> saved = co_await ValueForm::open(this, sentences_, card_.id(), std::nullopt);
  if (saved.value_or(false) && reload_) reload_();
}

Task<> EntityDetail::editValue(ValueRow row) {
  const std::optional<bool> saved = co_await ValueForm::open(this, sentences_, card_.id(), row);
  if (!saved.value_or(false)) co_return;
  // The revealed text may be the value from before the edit, so hiding is waited for before
  // anything is reloaded.
  co_await hold_->hideNow();
  if (reload_) reload_();
}

}  // namespace quillet::app
