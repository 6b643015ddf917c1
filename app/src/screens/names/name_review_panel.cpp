/*
 * Builds a fixed-width side panel: a heading, the rows of name candidates, and the YourNames box
 * below them. State comes from the workbench: candidatesChanged refills the model, ModelRows turns
 * its entries into widgets through candidateRow(), and changed runs reread() for the heading and
 * the buttons. Clicks go the other way, as calls on the workbench, and the handlers do not touch
 * the rows themselves. busy_ remembers the busy state the row buttons were last set for.
 */
#include "screens/names/name_review_panel.h"

#include "core/lists/name_candidate_model.h"
#include "core/palette.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "screens/names/your_names.h"
#include "widgets/bits/eliding_label.h"
#include "widgets/bits/model_rows.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/side_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillet::app {

// The workbench and ground must outlive the panel: the workbench is kept by reference here, and
// YourNames keeps references to both.
NameReviewPanel::NameReviewPanel(AppLocalizations sentences, Workbench& workbench, const Ground& ground, int width,
                                 std::function<void()> openTheVault, FileSelector files, QWidget* parent)
    : QWidget(parent), sentences_(std::move(sentences)), workbench_(workbench) {
  setObjectName(QStringLiteral("names-panel"));
  setFixedWidth(width);
  const AppLocalizations& l = sentences_;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 0);
  column->setSpacing(0);

  auto* headText = new QVBoxLayout();
  headCount_ = plainLabel(QString(), fontOfSize(15, 600), QColor::fromRgba(Qc::ink));
  headCount_->setObjectName(QStringLiteral("names-head"));
  headText->addWidget(headCount_);
  headSentence_ = plainLabel(QString(), fontOfSize(13), QColor::fromRgba(Qc::body));
  headSentence_->setObjectName(QStringLiteral("names-head-sentence"));
  headSentence_->setWordWrap(true);
  headText->addWidget(headSentence_);
  QButton* close = aCloseButton(QStringLiteral("names-close"), l.close());
  connect(close, &QAbstractButton::clicked, this, [this] { workbench_.closeNameReview(); });
  column->addWidget(aPanelHead(headText, close));
  column->addWidget(aHairline());

  auto* page = new QWidget();
  auto* pageColumn = new QVBoxLayout(page);
  pageColumn->setSpacing(0);
  auto* rows = new QVBoxLayout();
  rows->setSpacing(0);
  pageColumn->addLayout(rows);
  model_ = new NameCandidateModel(this);
  // The row number is looked up when the row is built, so candidateRow() gets the candidate that
  // stands there at that moment.
  rows_ = new ModelRows(*model_, *rows, [this](int row) { return candidateRow(model_->row(row)); }, this);
  pageColumn->addWidget(new YourNames(sentences_, workbench, ground, std::move(files), std::move(openTheVault)));
  // Takes up the spare height, so that a short list stays at the top of the page.
  pageColumn->addStretch(1);
  column->addWidget(aPanelList(page, QStringLiteral("names-list"), l.yourNames()), 1);

  connect(&workbench_, &Workbench::candidatesChanged, this,
          [this] { model_->setCandidates(workbench_.openCandidates()); });
  connect(&workbench_, &Workbench::changed, this, [this] { reread(); });
  // The order matters here. busy_ is taken first because candidateRow() sets its buttons from the
  // same workbench state, and reread() comes last because it counts the rows that setCandidates()
  // has just put in the model.
  busy_ = workbench_.busy();
  model_->setCandidates(workbench_.openCandidates());
  reread();
}

void NameReviewPanel::paintEvent(QPaintEvent*) { paintSidePanel(*this); }

// Sets both heading texts each time, but walks the rows only when the busy state differs from
// busy_. Rows built later need no such pass, since candidateRow() reads the busy state itself.
void NameReviewPanel::reread() {
  const AppLocalizations& l = sentences_;
  const int candidates = model_->rowCount();
  headCount_->setText(candidates == 0 ? l.noNamesToLookAt() : l.namesToLookAtCount(quint32(candidates)));
  headSentence_->setText(candidates == 0 ? l.qKnowsEveryName() : l.wordsThisDocumentUsesAsNames());
  if (workbench_.busy() == busy_) return;
  busy_ = workbench_.busy();
  for (QWidget* row : rows_->widgets()) {
    for (QButton* button : row->findChildren<QButton*>()) button->setEnabled(!busy_);
  }
}

// Builds one row for ModelRows. The candidate is a reference, so the click handlers copy the word
// and the family flag out of it and do not depend on it after the call.
QWidget* NameReviewPanel::candidateRow(const NameCandidate& candidate) {
  const AppLocalizations& l = sentences_;
  // Each row with the rule under it, so that they come and go together.
  auto* ruled = new QWidget();
  auto* ruledColumn = new QVBoxLayout(ruled);
  ruledColumn->setContentsMargins(0, 0, 0, 0);
  ruledColumn->setSpacing(0);
  auto* row = new QWidget();
  row->setObjectName(QStringLiteral("names-candidate"));
  ruledColumn->addWidget(row);
  ruledColumn->addWidget(aHairline());
  auto* lines = new QVBoxLayout(row);
  lines->setContentsMargins(0, 12, 0, 12);
  lines->setSpacing(6);

  auto* top = new QHBoxLayout();
  top->setSpacing(8);
  auto* word = new ElidingLabel(candidate.word());
  word->setObjectName(QStringLiteral("names-candidate-word"));
  word->setProperty(kMeantToElide, true);
  word->setFont(fontOfSize(14, 600));
  top->addWidget(word, 1);
  // The sentence is borrowed to join two texts, here the count of places and the count of pages;
  // no vault is involved.
  top->addWidget(plainLabel(l.actNeedsTheVault(l.placesCount(candidate.places()), l.pagesCountShort(candidate.pages())),
                            fontOfSize(12), QColor::fromRgba(Qc::caption)));
  lines->addLayout(top);
  QLabel* reason = plainLabel(candidate.reason(), fontOfSize(12), QColor::fromRgba(Qc::caption));
  reason->setWordWrap(true);
  asTheCoreWroteIt(*reason);
  lines->addWidget(reason);
  for (const QString& sample : candidate.excerpts()) {
    auto* shown = new ElidingLabel(sample);
    shown->setMaxLines(2);
    // A line of the document reads the way its own words do.
    shown->setLayoutDirection(sample.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    shown->setProperty(kReadsAsWritten, true);
    shown->setObjectName(QStringLiteral("names-candidate-sample"));
    shown->setProperty(kMeantToElide, true);
    shown->setFont(monoFontOfSize(11.5));
    lines->addWidget(shown);
  }

  auto* acts = new QHBoxLayout();
  auto* teach = new QButton(QStringLiteral("names-teach"),
                            candidate.family() ? l.addAsFamilyName() : l.addAsGivenName());
  teach->setFilled(true);
  teach->setEnabled(!workbench_.busy());
  // The flag that picked the button's text goes along with the word, so the name is taught as the
  // kind the button offered. The task is detached: the click returns at once, and the panel learns
  // of the outcome through the workbench's signals.
  connect(teach, &QAbstractButton::clicked, this, [this, word = candidate.word(), family = candidate.family()] {
    workbench_.teachName(word, family).detach();
  });
  auto* ignore = new QButton(QStringLiteral("names-ignore"), l.ignoreIt());
  ignore->setEnabled(!workbench_.busy());
  connect(ignore, &QAbstractButton::clicked, this,
          [this, word = candidate.word()] { workbench_.ignoreCandidate(word); });
  acts->addWidget(teach);
  acts->addWidget(ignore);
  acts->addStretch(1);
  lines->addLayout(acts);
  return ruled;
}

}  // namespace quillet::app
