/*
 * Shows the language choice, then the promise, then the vault step, as one page that is built
 * afresh at each change. The optional chosen_ and the flag vaultStep_ decide what stands on it:
 * choose() and start() each set one and call build(), which puts the new page into the scroll area
 * the constructor made. The languages in spoken_ are gathered once, in the constructor, and only
 * read afterwards. The chosen code leaves through finish_, when the vault step's button is
 * clicked.
 */
#include "screens/first_run/first_run_screen.h"

#include "core/palette.h"
#include "core/text_style.h"
#include "widgets/bits/brand_mark.h"
#include "widgets/bits/eyebrow.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/layout_marks.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

constexpr int widest = 560;

// The order here becomes the order of the chips, of the words above them and of languages().
const QStringList everyLanguage{u"ar"_s, u"de"_s, u"en"_s, u"es"_s, u"fr"_s, u"sv"_s};

// The box the rules line stands in.
class RulesBox : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn half a pixel in from each side: a box of 100 by 40 gets a panel of 99 by 39, so a line
    // one pixel wide along its edge is not cut off.
    Qc::panel(QColor::fromRgba(Qc::fillWarm), 10).paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QLabel* wrapping(const QString& text, const QFont& font, QRgb colour, QWidget* parent) {
  QLabel* label = plainLabel(text, font, QColor::fromRgba(colour), parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

FirstRunScreen::FirstRunScreen(const sentences::CatalogueLookup& catalogues,
                               std::function<void(const QString&)> finish, QWidget* parent)
    : QWidget(parent), finish_(std::move(finish)) {
  setObjectName(u"first-run"_s);
  for (const QString& code : everyLanguage) {
    // English skips this test; the others must pass it, and any language is still left out if the
    // lookup returns no catalogue.
    if (code != u"en" && !sentences::theListIsWrittenIn(code, catalogues)) continue;
    auto catalogue = catalogues(QLocale(code));
    if (catalogue) spoken_.append({code, *catalogue});
  }
  // Keeps spoken_ from ever being empty, which of() relies on when it falls back to the first
  // entry.
  if (spoken_.isEmpty()) spoken_.append({u"en"_s, sentences::current()});

  auto* scroll = new QScrollArea(this);
  // build() finds the scroll area by this name, so the two must change together.
  scroll->setObjectName(u"first-run-scroller"_s);
  // Every language is spoken here at once: the page takes the program's name.
  scroll->setAccessibleName(u"Quillet"_s);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(scroll);
  // Comes last, since build() needs both spoken_ and the named scroll area.
  build();
}

QStringList FirstRunScreen::languages() const {
  QStringList codes;
  for (const auto& [code, catalogue] : spoken_) codes << code;
  return codes;
}

// Falls back to the first language for a code the page doesn't speak. If English had no catalogue
// and Arabic had one, of("en") would give the Arabic sentences. The reference points into spoken_,
// so that list must not change while one is held.
const AppLocalizations& FirstRunScreen::of(const QString& code) const {
  for (const auto& [spoken, catalogue] : spoken_) {
    if (spoken == code) return catalogue;
  }
  return spoken_.front().second;
}

// An unknown code changes nothing. vaultStep_ is left as it is, so changing the language during
// the vault step says that same step again in the new language.
void FirstRunScreen::choose(const QString& code) {
  if (!languages().contains(code)) return;
  chosen_ = code;
  build();
}

// Does nothing before a language is chosen, because the vault step reads chosen_ without checking
// it.
void FirstRunScreen::start() {
  if (!chosen_) return;
  vaultStep_ = true;
  build();
}

void FirstRunScreen::build() {
  if (chosen_) {
    // Set before anything is laid out, since layoutDirection() is read further down to pick the
    // mark before the language words.
    setLayoutDirection(sentences::theWayALanguageIsRead(*chosen_));
  } else {
    unsetLayoutDirection();
  }
  auto* scroll = findChild<QScrollArea*>(u"first-run-scroller"_s, Qt::FindDirectChildrenOnly);
  auto* around = new QWidget();
  around->setObjectName(u"first-run-page"_s);
  auto* centre = new QHBoxLayout(around);
  centre->setContentsMargins(24, 40, 24, 32);
  page_ = new QWidget(around);
  page_->setMaximumWidth(widest);
  centre->addStretch(1);
  // The page's stretch of 100 against 1 on each side gives it nearly all the width until it
  // reaches its maximum of 560. In a window 1000 wide, 952 remain inside the margins, and the 392
  // left over are shared by the two sides.
  centre->addWidget(page_, 100);
  centre->addStretch(1);

  auto* column = new QVBoxLayout(page_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  auto* brand = new QHBoxLayout();
  brand->setSpacing(14);
  brand->addWidget(new BrandMark(64, page_));
  brand->addWidget(plainLabel(u"Quillet"_s, fontOfSize(30, QFont::DemiBold), QColor::fromRgba(Qc::ink), page_));
  brand->addStretch(1);
  column->addLayout(brand);

  QStringList words;
  if (chosen_) {
    words << of(*chosen_).languageWord();
  } else {
    for (const auto& [code, catalogue] : spoken_) words << catalogue.languageWord();
  }
  // The words stand in the page's reading order, whichever language comes first.
  const QChar mark = layoutDirection() == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
  column->addWidget(new Eyebrow(mark + words.join(u" · "_s), std::nullopt, page_));
  column->addWidget(theChips(page_));

  if (!chosen_) {
    for (const auto& [code, catalogue] : spoken_) {
      QLabel* line = wrapping(catalogue.chooseALanguage(), fontOfSize(15), Qc::secondary, page_);
      line->setObjectName(u"first-run-choose-"_s + code);
      // Each language's own sentence, laid out as that language is read.
      line->setLayoutDirection(sentences::theWayALanguageIsRead(code));
      line->setProperty(kReadsAsWritten, true);
      // Qt mirrors AlignLeft in a right-to-left widget unless AlignAbsolute is added, so the
      // Arabic line stands at the right.
      line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      column->addWidget(line);
    }
  } else {
    column->addWidget(thePromise(page_));
    if (vaultStep_) {
      column->addWidget(theVaultStep(page_));
    } else {
      auto* go = new QButton(u"first-run-start"_s, of(*chosen_).start(), page_);
      go->setFilled(true);
      connect(go, &QButton::clicked, this, &FirstRunScreen::start);
      column->addWidget(go, 0, Qt::AlignLeading);
    }
  }
  column->addSpacing(12);
  // Before a choice the byline is in English, or in the first language spoken if English is not
  // among them.
  const AppLocalizations& maker = chosen_ ? of(*chosen_) : of(u"en"_s);
  QLabel* byline = plainLabel(maker.byMarrowby(), fontOfSize(12), QColor::fromRgba(Qc::caption), page_);
  byline->setObjectName(u"first-run-maker"_s);
  column->addWidget(byline);
  column->addStretch(1);

  // The old page goes once the click that led here is over; focus stays
  // where the user is.
  const QString focused = focusWidget() ? focusWidget()->objectName() : QString();
  // takeWidget() must come before setWidget(), which would delete the old page at once, together
  // with the button whose click is still being handled. On the first build there is no old page to
  // take.
  if (QWidget* old = scroll->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  scroll->setWidget(around);
  QWidget* next = nullptr;
  // The start button is missing from the vault step, so its focus passes to the button that
  // creates the vault. Otherwise focus goes to the widget of the same name on the new page, and
  // failing that to the chosen language's chip.
  if (vaultStep_ && focused == u"first-run-start") next = around->findChild<QWidget*>(u"first-run-create-vault"_s);
  if (next == nullptr && !focused.isEmpty()) next = around->findChild<QWidget*>(focused);
  if (next == nullptr && chosen_) next = around->findChild<QWidget*>(u"first-run-language-"_s + *chosen_);
  // While the screen is not visible, as during construction, it doesn't ask for focus.
  if (next != nullptr && isVisible()) next->setFocus(Qt::OtherFocusReason);
}

QWidget* FirstRunScreen::theChips(QWidget* parent) {
  auto* chips = new QWidget(parent);
  auto* flow = new FlowLayout(chips, 8, 8);
  for (const auto& [code, catalogue] : spoken_) {
    const QString label = catalogue.thisLanguageName() + u" ("_s + code.toUpper() + u")"_s;
    auto* chip = new QButton(u"first-run-language-"_s + code, label, chips);
    chip->setFilled(chosen_ == code);
    // The handler keeps its own copy of the code and choose() gets a reference to it. That copy
    // lives as long as the chip, which build() hides but deletes only later.
    connect(chip, &QButton::clicked, this, [this, code] { choose(code); });
    flow->addWidget(chip);
  }
  return chips;
}

// Needs chosen_ to be set; build() calls it only then.
QWidget* FirstRunScreen::thePromise(QWidget* parent) {
  const AppLocalizations& said = of(*chosen_);
  auto* promise = new QWidget(parent);
  promise->setObjectName(u"first-run-promise"_s);
  auto* column = new QVBoxLayout(promise);
  column->setContentsMargins(0, 6, 0, 0);
  column->setSpacing(4);
  for (const QString& refusal : {said.noAccount(), said.noAds(), said.noAnalytics(), said.noQuilletServer()}) {
    column->addWidget(wrapping(refusal, fontOfSize(22, QFont::DemiBold), Qc::ink, promise));
  }
  column->addSpacing(10);
  for (const QString& assurance : {said.originalDataStaysHere(), said.onlyTheProtectedVersionIsSent()}) {
    column->addWidget(wrapping(assurance, fontOfSize(15), Qc::secondary, promise));
  }
  column->addSpacing(8);
  auto* box = new RulesBox(promise);
  auto* inBox = new QVBoxLayout(box);
  inBox->setContentsMargins(14, 12, 14, 12);
  inBox->addWidget(wrapping(said.theseRulesWillBeEnabled(), fontOfSize(14), Qc::body, box));
  column->addWidget(box);
  return promise;
}

// Needs chosen_ to be set, like the promise it stands under in place of the start button.
QWidget* FirstRunScreen::theVaultStep(QWidget* parent) {
  const AppLocalizations& said = of(*chosen_);
  auto* step = new QWidget(parent);
  step->setObjectName(u"first-run-vault-step"_s);
  auto* column = new QVBoxLayout(step);
  column->setContentsMargins(0, 10, 0, 0);
  column->setSpacing(8);
  column->addWidget(new Eyebrow(said.yourVault(), QColor::fromRgba(Qc::link), step));
  column->addWidget(wrapping(said.vaultWhy(), fontOfSize(14), Qc::body, step));
  auto* create = new QButton(u"first-run-create-vault"_s, said.createAVault(), step);
  create->setFilled(true);
  create->setColour(QColor::fromRgba(Qc::link));
  connect(create, &QButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so a screen made without a finish does nothing
    // here. The page itself stays as it is after the call.
    if (chosen_ && finish_) finish_(*chosen_);
  });
  column->addWidget(create, 0, Qt::AlignLeading);
  column->addWidget(wrapping(said.onePassphrase(), fontOfSize(12), Qc::caption, step));
  return step;
}

}  // namespace quillet::app
