/*
 * Lists what the user has taught the app (values, label rules and exceptions) and lets them forget
 * each or teach a new rule. Everything shown comes from the rules snapshot in Ground: reread runs
 * once at the end of construction and again on Ground::changed, and fills the three counts and
 * sections. Actions don't touch the tiles themselves; they ask first, then send an edit through
 * Ground or refresh it. Value tiles are kept between rereads because each has a reveal of its own,
 * while rule and exception tiles hold no state and are built anew.
 */
#include "screens/vault/privacy_rules_panel.h"

#include "bridge/api.h"
#include "core/a_date_in_words.h"
#include "core/kind_labels.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/reveal_hold.h"
#include "core/session_state/ground.h"
#include "core/text_style.h"
#include "screens/vault/teach_rule_sheet.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/overlay/confirm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

// One fixed run of dots for every value, so the length of a hidden value can't be read from it.
const QString bullets = QStringLiteral("••••••••••••");
constexpr int tileWidth = 330;
constexpr int learnedWidth = 250;
// Reveal and Hide take the same room, so the buttons after them stay put;
// a longer word in another language widens it.
constexpr int revealWidth = 142;

// The width is fixed so that tiles line up in the flow; the height is left to the layout inside.
class WhiteTile : public QWidget {
 public:
  explicit WhiteTile(QWidget* parent = nullptr) : QWidget(parent) { setFixedWidth(tileWidth); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    Qc::panel(QColor::fromRgba(Qc::white), 10).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QLabel* smallGrey(const QString& text, QWidget* parent) {
  QLabel* label = plainLabel(text, fontOfSize(12.5), QColor::fromRgba(Qc::caption), parent);
  label->setWordWrap(true);
  return label;
}

// One count: the number large and blue, its title beside it, what it
// means under them.
QWidget* learned(const QString& key, const QString& title, const QString& what, QLabel*& count, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setFixedWidth(learnedWidth);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  // The label goes back to the caller through `count`, and reread writes the real number into it.
  count = plainLabel(QStringLiteral("0"), fontOfSize(26, QFont::Bold), QColor::fromRgba(Qc::link), box);
  count->setObjectName(key);
  row->addWidget(count);
  // A title that runs long in another language takes a second line before
  // it is cut.
  auto* name = new ElidingLabel(QString(), box);
  name->setProperty(kMeantToElide, true);
  name->setFont(fontOfSize(14, QFont::DemiBold));
  name->setMaxLines(2);
  name->setText(title);
  row->addWidget(name, 1);
  column->addLayout(row);
  column->addWidget(smallGrey(what, box));
  return box;
}

// The title goes into the column and not into the returned box, so hiding the box of an empty
// section leaves its heading above the sentence that says there is nothing yet.
QWidget* section(const QString& title, FlowLayout*& flow, QWidget* parent, QVBoxLayout* column) {
  column->addWidget(plainLabel(title, fontOfSize(14, QFont::Bold), QColor::fromRgba(Qc::ink), parent));
  auto* box = new QWidget(parent);
  flow = new FlowLayout(box, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  column->addWidget(box);
  return box;
}

// takeAt hands over the layout item, which is deleted here. The widget it placed lives on, which
// lets placeValues put the same tile back.
void emptyFlow(FlowLayout& flow) {
  while (QLayoutItem* item = flow.takeAt(0)) delete item;
}

// Folds three outcomes into two: yes gives true, while no and a dialog closed without an answer
// both give false, so nothing is forgotten without a clear yes.
Pending<bool> yesOnly(Pending<std::optional<bool>> asked, QObject* context) {
  Pending<bool> answer;
  asked.then(context, [answer](const std::optional<bool>& sure) { answer.complete(sure.value_or(false)); });
  return answer;
}

}  // namespace

ForgetAsking plainForgetAsking(const AppLocalizations& sentences) {
  ForgetAsking asking;
  // The plain question needs just the label, which serves as both heading and button text; the
  // other arguments are there for askings that use them. The sentences are captured by copy
  // because the function outlives this call.
  asking.value = [sentences](QWidget* over, const QString& label, quint32, bool, std::function<void(const QString&)>,
                             quint32) {
    return yesOnly(confirm(over, sentences, {QStringLiteral("forget-sheet"), label, QString(),
                                             QStringLiteral("forget-it"), label, QColor::fromRgba(Qc::warning)}),
                   over);
  };
  // The subject leads the text: subject "A" and text "It goes." are asked as "A: It goes."
  asking.plainly = [sentences](QWidget* over, const QString& head, const QString& text, const QString& subject) {
    return yesOnly(confirm(over, sentences, {QStringLiteral("forget-sheet"), head, subject + QStringLiteral(": ") + text,
                                             QStringLiteral("forget-it"), head, QColor::fromRgba(Qc::warning)}),
                   over);
  };
  return asking;
}

// A taught value in a tile, hidden behind bullets until revealed.
class PrivacyRulesPanel::TaughtValueTile : public WhiteTile {
 public:
  // The labels and the forget button start without text, and setRow at the end fills them. The
  // value's number goes into the object names, which setRow doesn't change.
  TaughtValueTile(PrivacyRulesPanel& panel, const TaughtValueRow& row) : WhiteTile(&panel), panel_(panel), row_(row) {
    const AppLocalizations& l = panel.sentences_;
    const QString n = QString::number(row.value());
    setObjectName(QStringLiteral("taught-value-") + n);
    hold_ = new RevealHold(l, [this](const QString& sentence) { panel_.ground_.sayTrouble(sentence); }, this);
    connect(hold_, &RevealHold::changed, this, &TaughtValueTile::reread);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(4);
    auto* head = new QHBoxLayout();
    value_ = new ElidingLabel(QString(), this);
    value_->setObjectName(QStringLiteral("taught-shown-") + n);
    value_->setProperty(kMeantToElide, true);
    value_->setFixedHeight(20);
    head->addWidget(value_, 1);
    state_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::caption), this);
    state_->setObjectName(QStringLiteral("taught-reveal-state-") + n);
    head->addWidget(state_);
    column->addLayout(head);
    first_ = smallGrey(QString(), this);
    column->addWidget(first_);
    second_ = smallGrey(QString(), this);
    asTheCoreWroteIt(*second_);
    column->addWidget(second_);

    auto* buttons = new FlowLayout(nullptr, 8, 8);
    reveal_ = new QButton(QStringLiteral("taught-reveal-") + n, l.reveal(), this);
    reveal_->setMinimumWidth(revealWidth);
    connect(reveal_, &QAbstractButton::clicked, this, [this] {
      // The hold decides what the press means, not the button's label, so a reveal that has run
      // out in the meantime is asked for again.
      if (hold_->isShowing(row_.value())) {
        hold_->hideNow().detach();
      } else {
        hold_->reveal(row_.entity(), row_.value()).detach();
      }
    });
    buttons->addWidget(reveal_);
    auto* open = new QButton(QStringLiteral("taught-open-") + n, l.openIdentity(), this);
    connect(open, &QAbstractButton::clicked, this, [this] {
      // The panel may have been given no way to open an identity; the press then does nothing.
      if (panel_.openEntity_) panel_.openEntity_(row_.entity());
    });
    buttons->addWidget(open);
    forget_ = new QButton(QStringLiteral("taught-forget-") + n, QString(), this);
    connect(forget_, &QAbstractButton::clicked, this, [this] { forget().detach(); });
    buttons->addWidget(forget_);
    column->addLayout(buttons);
    // Comes last because setRow and the reread it calls touch all the labels and buttons made
    // above.
    setRow(row);
  }

  // Gives a standing tile newer data without disturbing its hold, so a revealed value stays
  // revealed through a reread of the panel. The row must be for the same value: the object names
  // and the tile's key in valueTiles_ were set from it at the start.
  void setRow(const TaughtValueRow& row) {
    row_ = row;
    const AppLocalizations& l = panel_.sentences_;
    first_->setText(l.kindScopeTaughtOn(kindNameIn(l, row.kind()), panel_.scope(row.profileName()),
                                        a_date_in_words::theDayItWas(l, row.taughtOn())));
    second_->setText(row.detail());
    // A hidden label takes no room in the column, so a row without detail leaves no gap.
    second_->setVisible(!row.detail().isEmpty());
    forget_->setLabel(panel_.forgetLabelFor(row.profile()));
    reread();
  }

  RevealHold& hold() const { return *hold_; }

 private:
  // Draws the tile from the hold alone. It runs on each change of the hold and after setRow, so it
  // has to set everything that differs between the two states, in both directions.
  void reread() {
    const AppLocalizations& l = panel_.sentences_;
    const bool shown = hold_->isShowing(row_.value());
    if (shown) {
      value_->setFont(fontOfSize(14, QFont::Bold));
      // shown() is read just in this branch, after isShowing has confirmed that this very value is
      // on display.
      value_->setText(hold_->shown()->value());
      setTextColour(*value_, QColor::fromRgba(Qc::ink));
    } else {
      QFont dots = fontOfSize(14);
      dots.setLetterSpacing(QFont::AbsoluteSpacing, 2);
      value_->setFont(dots);
      value_->setText(bullets);
      // A screen reader gets words here in place of a row of dots.
      value_->setAccessibleName(l.revealHidden());
      setTextColour(*value_, QColor::fromRgba(Qc::caption));
    }
    state_->setText(hold_->revealLabel(row_.value()));
    state_->setAccessibleName(state_->text());
    setTextColour(*state_, QColor::fromRgba(shown ? Qc::link : Qc::caption));
    // The focus is noted before the label and glyph change and given back after, so someone
    // working by keyboard can hide the value again with the same key.
    const bool hadFocus = reveal_->hasFocus();
    reveal_->setLabel(shown ? l.hide() : l.reveal());
    reveal_->setGlyph(shown ? Glyph::eyeStruck : Glyph::eye);
    if (hadFocus) reveal_->setFocus();
  }

  // A row without a profile was taught for everywhere and is forgotten everywhere. The row is
  // copied first because setRow can replace row_ while the question is open, and what gets
  // forgotten must be what was asked about.
  Task<> forget() {
    const bool everywhere = !row_.profile().has_value();
    const TaughtValueRow row = row_;
    Ground& ground = panel_.ground_;
    const bool sure = co_await panel_.asking_.value(
        this, panel_.forgetLabelFor(row.profile()), row.entity(), everywhere,
        [&ground](const QString& sentence) { ground.sayTrouble(sentence); }, row.value());
    if (!sure) co_return;
    // The hide is awaited first, so the value is no longer on display when the edit that removes
    // it goes out.
    co_await hold_->hideNow();
    // The edit is let go and not awaited: once a snapshot comes without this value, placeValues
    // deletes the tile, and nothing after this point needs it.
    Task<std::optional<QString>> forgetting = ground.vaultEdit(api::forgetValue(row.entity(), row.value(), everywhere));
    std::move(forgetting).detach();
  }

  PrivacyRulesPanel& panel_;
  TaughtValueRow row_;
  RevealHold* hold_;
  ElidingLabel* value_;
  QLabel* state_;
  QLabel* first_;
  QLabel* second_;
  QButton* reveal_;
  QButton* forget_;
};

PrivacyRulesPanel::PrivacyRulesPanel(AppLocalizations sentences, Ground& ground,
                                     std::function<void(quint32 entity)> openEntity, ForgetAsking asking,
                                     QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      ground_(ground),
      openEntity_(std::move(openEntity)),
      asking_(std::move(asking)) {
  setObjectName(QStringLiteral("privacy-rules"));
  // The parameter was moved from above, so the texts are read from the member.
  const AppLocalizations& l = sentences_;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 14, 18, 16);
  column->setSpacing(10);
  column->addWidget(new Eyebrow(l.myPrivacyRules(), std::nullopt, this));

  auto* countsBox = new QWidget(this);
  auto* countsFlow = new FlowLayout(countsBox, 16, 10);
  countsFlow->setContentsMargins(0, 0, 0, 0);
  // The places in counts_ are fixed: 0 for values, 1 for rules, 2 for exceptions. reread writes
  // them by the same numbers.
  countsFlow->addWidget(learned(QStringLiteral("count-values"), l.valuesITaught(), l.valuesITaughtWhat(), counts_[0], countsBox));
  countsFlow->addWidget(learned(QStringLiteral("count-rules"), l.rulesITaught(), l.rulesITaughtWhat(), counts_[1], countsBox));
  countsFlow->addWidget(
      learned(QStringLiteral("count-exceptions"), l.exceptionsITaught(), l.exceptionsITaughtWhat(), counts_[2], countsBox));
  column->addWidget(countsBox);

  valuesBox_ = section(l.valuesITaught(), values_, this, column);
  noValues_ = smallGrey(l.noTaughtValuesYet(), this);
  noValues_->setObjectName(QStringLiteral("no-taught-values"));
  column->addWidget(noValues_);
  rulesBox_ = section(l.rulesITaught(), rules_, this, column);
  // Made as a child of the panel and moved into rulesBox_ by placeRules during the first reread.
  // The local variable hides the method of the same name, hence this->teach() in the handler.
  auto* teach = new QButton(QStringLiteral("teach-a-rule"), l.teachARuleButton(), this);
  teach->setGlyph(Glyph::plus);
  connect(teach, &QAbstractButton::clicked, this, [this] { this->teach().detach(); });
  teachButton_ = teach;
  exceptionsBox_ = section(l.exceptionsITaught(), exceptions_, this, column);
  noExceptions_ = smallGrey(l.noSavedExceptionsYet(), this);
  noExceptions_->setObjectName(QStringLiteral("no-exceptions"));
  column->addWidget(noExceptions_);

  connect(&ground_, &Ground::changed, this, &PrivacyRulesPanel::reread);
  // Has to come after all sections exist, as it fills every one of them.
  reread();
}

void PrivacyRulesPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, true);
  Qc::panel(QColor::fromRgba(Qc::fillWarm), 14, QColor::fromRgba(Qc::edgeLight))
      .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// No profile name means the entry holds everywhere; otherwise the name is set into a sentence.
QString PrivacyRulesPanel::scope(const std::optional<QString>& profileName) const {
  if (!profileName) return sentences_.everywhere();
  return sentences_.profileNamed(messages::theirOwnWord(*profileName));
}

QString PrivacyRulesPanel::forgetLabelFor(const std::optional<QString>& profile) const {
  return profile ? sentences_.forgetFromThisProfile() : sentences_.forgetEverywhere();
}

// Without a snapshot all three lists are empty, so the panel shows zeros and its empty sentences.
// The counts are those of the whole lists, while the place methods show at most tilesShown tiles:
// a count can be higher than the number of tiles under it.
void PrivacyRulesPanel::reread() {
  const std::optional<PrivacyRulesSnapshot>& rules = ground_.rules();
  const QList<TaughtValueRow> values = rules ? rules->taughtValues() : QList<TaughtValueRow>();
  const QList<LabelRuleRow> labelRules = rules ? rules->labelRules() : QList<LabelRuleRow>();
  const QList<TaughtExceptionRow> exceptions = rules ? rules->taughtExceptions() : QList<TaughtExceptionRow>();
  counts_[0]->setText(QString::number(values.size()));
  counts_[1]->setText(QString::number(labelRules.size()));
  counts_[2]->setText(QString::number(exceptions.size()));
  placeValues(values);
  placeRules(labelRules);
  placeExceptions(exceptions);
}

// Matches tiles to rows by the value's number. take removes each reused tile from valueTiles_, so
// what remains there afterwards has no row. With tiles for 3 and 5 and rows for 5 and 8, tile 5 is
// reused, 8 is built and 3 is deleted. The flow is emptied first and refilled in the order of the
// rows.
void PrivacyRulesPanel::placeValues(const QList<TaughtValueRow>& rows) {
  emptyFlow(*values_);
  QMap<quint32, TaughtValueTile*> kept;
  // A value pushed beyond tilesShown loses its tile like one that is gone, and with it any reveal.
  for (const TaughtValueRow& row : rows.mid(0, tilesShown)) {
    TaughtValueTile* tile = valueTiles_.take(row.value());
    if (tile) {
      tile->setRow(row);
    } else {
      tile = new TaughtValueTile(*this, row);
    }
    // A new tile is a child of the panel at first. Moving a widget to another parent hides it, so
    // it has to be shown again.
    tile->setParent(valuesBox_);
    tile->show();
    values_->addWidget(tile);
    kept.insert(row.value(), tile);
  }
  // A tile whose value is gone asks the core to hide as it goes.
  qDeleteAll(valueTiles_);
  valueTiles_ = kept;
  valuesBox_->setVisible(!rows.isEmpty());
  noValues_->setVisible(rows.isEmpty());
}

void PrivacyRulesPanel::placeRules(const QList<LabelRuleRow>& rows) {
  // The teach button is lifted out first, or the sweep over the box's children would delete it
  // with the old tiles. It has no parent until it is put back below.
  teachButton_->setParent(nullptr);
  // deleteLater and not delete, because a reread may be running on behalf of a button in one of
  // these tiles.
  for (QWidget* old : rulesBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  emptyFlow(*rules_);
  for (const LabelRuleRow& row : rows.mid(0, tilesShown)) rules_->addWidget(ruleTile(row));
  teachButton_->setParent(rulesBox_);
  teachButton_->show();
  // Added last, so it stands after the rule tiles. It is also why this box, unlike the other two,
  // isn't hidden when the list is empty: teaching the first rule starts here.
  rules_->addWidget(teachButton_);
}

// Tiles are thrown away and rebuilt, as they hold nothing but their row. The box is hidden when
// empty, and the sentence noExceptions_ takes its place.
void PrivacyRulesPanel::placeExceptions(const QList<TaughtExceptionRow>& rows) {
  for (QWidget* old : exceptionsBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
  emptyFlow(*exceptions_);
  for (const TaughtExceptionRow& row : rows.mid(0, tilesShown)) exceptions_->addWidget(exceptionTile(row));
  exceptionsBox_->setVisible(!rows.isEmpty());
  noExceptions_->setVisible(rows.isEmpty());
}

QWidget* PrivacyRulesPanel::ruleTile(const LabelRuleRow& row) {
  const AppLocalizations& l = sentences_;
  auto* tile = new WhiteTile(rulesBox_);
  tile->setObjectName(QStringLiteral("taught-rule-%1").arg(row.id()));
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(14, 10, 14, 12);
  column->setSpacing(4);
  // forgetRule words its question with the same call, so the user is asked about the sentence they
  // read on the tile.
  const QString said = l.afterLabelProtectAs(messages::theirOwnWord(row.label()), kindNameIn(l, row.kind()));
  QLabel* sentence = plainLabel(said, fontOfSize(14, QFont::DemiBold), QColor::fromRgba(Qc::ink), tile);
  sentence->setWordWrap(true);
  column->addWidget(sentence);
  column->addWidget(smallGrey(row.profileName().value_or(l.everywhere()), tile));
  auto* forget = new QButton(QStringLiteral("rule-forget-%1").arg(row.id()), forgetLabelFor(row.profile()), tile);
  // The handler keeps its own copy of the row, since the list it came from is gone after the
  // reread.
  connect(forget, &QAbstractButton::clicked, this, [this, row] { forgetRule(row).detach(); });
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(forget);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return tile;
}

QWidget* PrivacyRulesPanel::exceptionTile(const TaughtExceptionRow& row) {
  const AppLocalizations& l = sentences_;
  auto* tile = new WhiteTile(exceptionsBox_);
  tile->setObjectName(QStringLiteral("taught-exception-%1").arg(row.id()));
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(14, 10, 14, 12);
  column->setSpacing(4);
  auto* title = new ElidingLabel(QString(), tile);
  title->setProperty(kMeantToElide, true);
  title->setFont(fontOfSize(14, QFont::Bold));
  // The title may be cut to fit the tile; the question in forgetException is given the whole text.
  title->setText(row.text());
  column->addWidget(title);
  column->addWidget(smallGrey(l.doNotProtectAsKindScopeTaughtOn(kindNameIn(l, row.kind()), scope(row.profileName()),
                                                                a_date_in_words::theDayItWas(l, row.taughtOn())),
                              tile));
  // The label is made just when there is something to say, so a tile without detail is shorter.
  if (!row.detail().isEmpty()) {
    QLabel* detail = smallGrey(row.detail(), tile);
    asTheCoreWroteIt(*detail);
    column->addWidget(detail);
  }
  auto* forget = new QButton(QStringLiteral("exception-forget-%1").arg(row.id()), forgetLabelFor(row.profile()), tile);
  connect(forget, &QAbstractButton::clicked, this, [this, row] { forgetException(row).detach(); });
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(forget);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return tile;
}

// The row is taken by value on purpose. While the question is open a reread can delete the tile
// and the handler that held the row, and the coroutine still needs its number and profile.
Task<> PrivacyRulesPanel::forgetRule(LabelRuleRow row) {
  const AppLocalizations& l = sentences_;
  const QString said = l.afterLabelProtectAs(messages::theirOwnWord(row.label()), kindNameIn(l, row.kind()));
  const bool sure = co_await asking_.plainly(this, forgetLabelFor(row.profile()), l.theRuleGoes(), said);
  if (!sure) co_return;
  ground_.vaultEdit(api::forgetLabelRule(row.id())).detach();
}

Task<> PrivacyRulesPanel::forgetException(TaughtExceptionRow row) {
  const bool sure =
      co_await asking_.plainly(this, forgetLabelFor(row.profile()), sentences_.theExceptionGoes(), row.text());
  if (!sure) co_return;
  // The edit's sentence isn't used here; the panel itself changes when Ground reports a change.
  const std::optional<QString> failed = co_await ground_.vaultEdit(api::forgetException(row.id()));
  static_cast<void>(failed);
}

// The sheet is given the profile of the current snapshot, or none while there is no snapshot.
// Closing it without an answer counts as not taught, and then nothing is read anew.
Task<> PrivacyRulesPanel::teach() {
  std::optional<QString> profile;
  if (ground_.rules()) profile = ground_.rules()->profile();
  const std::optional<bool> taught = co_await TeachRuleSheet::open(this, sentences_, ground_, profile);
  if (!taught.value_or(false)) co_return;
  // No edit goes through vaultEdit in this method, so the refresh is asked for explicitly to bring
  // the new rule into the snapshot.
  co_await ground_.refresh();
}

}  // namespace quillet::app
