/*
 * Runs in two modes. A new value starts with an empty field and can be typed at once; an edited
 * one starts locked, with fill() fetching the clear text and unlocking the field when the answer
 * arrives. The flags loading_ and saving_ carry that state, and reread() turns them, with the
 * chosen kind and policy, into what the widgets show. The destructor ends what fill() began by
 * emptying the field and asking the core to hide the value.
 */
#include "screens/vault/value_form.h"

#include "bridge/api.h"
#include "core/kind_labels.h"
#include "screens/vault/vault_bits.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/q_button.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

namespace {

// Indexed by the number of a Policy, so the order has to follow the enum's, and a further policy
// needs its key here or the lookup reads past the end.
const char* const policyKeys[] = {"policy-always", "policy-suggest", "policy-manual"};

}  // namespace

Pending<std::optional<bool>> ValueForm::open(QWidget* over, const AppLocalizations& sentences, quint32 identity,
                                             std::optional<ValueRow> edited) {
  Overlay::Fit fit;
  fit.maxWidth = 500;
  return ask<bool>(
      over, [&](Answering<bool> answering) { return new ValueForm(sentences, identity, edited, answering); }, fit);
}

ValueForm::ValueForm(AppLocalizations sentences, quint32 identity, std::optional<ValueRow> edited,
                     Answering<bool> answering)
    : DialogCard(sentences, QStringLiteral("value-form"), edited ? sentences.editThisValue() : sentences.aNewValue()),
      sentences_(std::move(sentences)),
      identity_(identity),
      edited_(std::move(edited)),
      answering_(std::move(answering)) {
  const AppLocalizations& l = sentences_;
  // loading_ is set before the first reread(), so the field of an edited value is never open for
  // typing ahead of the stored text. A new value takes the first kind offered, or the declared
  // default when there is none.
  if (edited_) {
    kind_ = edited_->kind();
    policy_ = edited_->policy();
    loading_ = true;
  } else if (!kindRows().isEmpty()) {
    kind_ = kindRows().first().kind();
  }

  body()->addWidget(new Eyebrow(l.theValue(), std::nullopt, this));
  field_ = boxedField(QStringLiteral("value-text"), QString(), l.theValue(), this);
  body()->addWidget(field_);
  connect(field_, &QLineEdit::textChanged, this, &ValueForm::reread);

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.whatItIsCaption(), std::nullopt, this));
  auto* kindsBox = new QWidget(this);
  auto* kindsFlow = new FlowLayout(kindsBox, 7, 7);
  kindsFlow->setContentsMargins(0, 0, 0, 0);
  for (const KindRow& row : kindRows()) {
    const QString key = QStringLiteral("value-kind-%1").arg(static_cast<int>(row.kind()));
    auto* pick = new Pick(key, kindNameIn(l, row.kind()), kindsBox);
    kindsFlow->addWidget(pick);
    kinds_.append({row.kind(), pick});
    connect(pick, &QAbstractButton::clicked, this, [this, kind = row.kind()] {
      kind_ = kind;
      reread();
    });
  }
  body()->addWidget(kindsBox);

  body()->addSpacing(6);
  body()->addWidget(new Eyebrow(l.howToTreatIt(), std::nullopt, this));
  const struct {
    Policy policy;
    QString title;
    QString explanation;
  } rows[] = {{Policy::always, l.alwaysProtect(), l.alwaysProtectWhat()},
              {Policy::suggest, l.suggestPolicyTitle(), l.suggestPolicyWhat()},
              {Policy::manual, l.keepDoNotHunt(), l.keepDoNotHuntWhat()}};
  for (const auto& row : rows) {
    auto* choice = new PolicyRow(QString::fromLatin1(policyKeys[static_cast<int>(row.policy)]), row.title,
                                 row.explanation, this);
    body()->addWidget(choice);
    policies_.append({row.policy, choice});
    connect(choice, &QAbstractButton::clicked, this, [this, policy = row.policy] {
      policy_ = policy;
      reread();
    });
  }

  auto* cancel = addAction(new QButton(QStringLiteral("cancel"), l.cancelForm()));
  connect(cancel, &QAbstractButton::clicked, this, [this] { answering_.dismiss(); });
  save_ = addAction(new QButton(QStringLiteral("save-it"), l.saveIt()));
  save_->setFilled(true);
  connect(save_, &QAbstractButton::clicked, this, [this] { save().detach(); });
  setEnterPresses(save_);
  reread();

  // Comes last because fill() writes to the field and runs reread(), which need the finished form.
  // While the field is locked it cannot take the focus, so fill() sets that itself.
  if (edited_) {
    fill(*edited_).detach();
  } else {
    field_->setFocus();
  }
}

// readTheValue_ is set only by fill(), so a form for a new value makes no hide call.
ValueForm::~ValueForm() {
  wipeTheField();
  // The value was put in the clear for this form alone; it goes back with
  // the form.
  if (readTheValue_) static_cast<void>(api::hideValue());
}

// Signals are blocked because textChanged would run reread() in the middle of the destructor. The
// text is overwritten with as many blanks before it is cleared: "Nord" becomes four spaces, then
// nothing.
void ValueForm::wipeTheField() {
  if (!field_) return;
  QSignalBlocker quiet(field_);
  field_->setText(QString(field_->text().size(), QChar(u' ')));
  field_->clear();
}

void ValueForm::reread() {
  const AppLocalizations& l = sentences_;
  field_->setEnabled(!loading_);
  field_->setPlaceholderText(loading_ ? l.readingItFromTheVault() : l.exampleCompanyName());
  for (const auto& [kind, pick] : kinds_) pick->setSelected(kind == kind_);
  for (const auto& [policy, row] : policies_) row->setSelected(policy == policy_);
  // A blank value is not worth a call; one call at a time.
  save_->setEnabled(!loading_ && !saving_ && !field_->text().trimmed().isEmpty());
}

Task<> ValueForm::fill(ValueRow row) {
  // Set before the call and not after it, so a form closed during the reading, or one whose
  // reading failed, still asks the core to hide the value.
  readTheValue_ = true;
  const CallResult<RevealedValue> revealed = co_await api::revealValue(identity_, row.id());
  if (!answering_.isOpen()) co_return;
  // Cleared on failure too: the field opens empty under the trouble, and Save stays off until
  // something is typed.
  loading_ = false;
  if (revealed) {
    field_->setText(revealed->value());
    setTrouble(std::nullopt);
  } else {
    setTrouble(sentenceOf(sentences_, "reading a value to edit", revealed.error()));
  }
  // Enables the field, which must happen before setFocus(), since a disabled widget does not take
  // the focus.
  reread();
  field_->setFocus();
}

Task<> ValueForm::save() {
  // The test of loading_ keeps the still empty field from being saved over the stored value.
  if (saving_ || loading_) co_return;
  saving_ = true;
  reread();
  // Stays absent for a new value; for an edited one it names the value to replace.
  std::optional<quint32> number;
  if (edited_) number = edited_->id();
  const CallResult<quint32> saved = co_await api::setValue(identity_, number, kind_, field_->text(), policy_);
  if (!answering_.isOpen()) co_return;
  saving_ = false;
  if (saved) {
    answering_.give(true);
    co_return;
  }
  // Only the flag and the trouble change here, so the text, kind and policy are ready for another
  // try.
  setTrouble(sentenceOf(sentences_, "saving a value", saved.error()));
  reread();
}

}  // namespace quillet::app
