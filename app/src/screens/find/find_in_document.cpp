/*
 * Finds a word in the open document, counts where it stands protected, waiting or in the clear,
 * and acts on those places. Typing produces a completion from the document's own words, which Tab
 * takes; a search stores the places found, and everything visible is drawn again from the stored
 * fields by one refresh. The places hold spans into the document, so each action that changes
 * protection is followed by a new search. An opening step and a closing step enclose these
 * actions: the first keeps the focus in the box and disables the buttons, the second searches
 * again and enables them.
 */
#include "screens/find/find_in_document.h"

#include "core/completing.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/protect_said.h"
#include "core/protecting.h"
#include "core/session_state/workbench.h"
#include "core/text_style.h"
#include "widgets/bits/fitting_scroll.h"
#include "widgets/bits/flow_layout.h"
#include "widgets/bits/glyph.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"

#include "bridge/api.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::app {

// The field takes Tab for the offer before focus handling sees it; without
// an offer, and with Shift, Tab moves focus as everywhere.
class FindField : public QLineEdit {
 public:
  explicit FindField(std::function<bool()> takeTheOffer) : takeTheOffer_(std::move(takeTheOffer)) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Taking the offer changes the field, so the callback stands last and is reached only for a
      // plain Tab. When it returns false the event goes on, and the focus moves as usual.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && takeTheOffer_()) return true;
    }
    return QLineEdit::event(event);
  }

 private:
  std::function<bool()> takeTheOffer_;
};

namespace {

// The most of the column's height the result takes before it scrolls.
constexpr qreal mostForTheResult = 0.3;

// A count of places: bold text on its fill, or framed when it has none.
class CountChip : public QLabel {
 public:
  CountChip(const QString& key, QRgb text, std::optional<QRgb> fill) : fill_(fill) {
    setObjectName(key);
    setTextFormat(Qt::PlainText);
    setFont(fontOfSize(11, 700));
    setTextColour(*this, QColor::fromRgba(text));
    setContentsMargins(7, 2, 7, 2);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing, true);
      const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
      if (fill_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(*fill_));
      } else {
        painter.setPen(QPen(QColor::fromRgba(Qc::hairline), 1));
        painter.setBrush(Qt::NoBrush);
      }
      painter.drawRoundedRect(box, 5, 5);
    }
    QLabel::paintEvent(event);
  }

 private:
  std::optional<QRgb> fill_;
};

// The result line, wrapping only when the row is narrower than the line:
// a wrapping label would ask for less than its one line and leave the
// counts no room beside it.
class ResultLine : public QLabel {
 public:
  ResultLine() {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
  }

  // Asks for the full width of the text on one line. A text 200 pixels wide without margins asks
  // for 201, and the height follows from that. The very wide rectangle keeps the measuring itself
  // from being limited.
  QSize sizeHint() const override {
    const QMargins margins = contentsMargins();
    const int line = QFontMetrics(font()).boundingRect(QRect(0, 0, 100000, 1000), Qt::TextSingleLine, text()).width();
    const int width = line + margins.left() + margins.right() + 1;
    return {width, heightForWidth(width)};
  }
};

QIcon searchIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paintGlyph(painter, Glyph::search, QRectF(4, 4, 24, 24), QColor::fromRgba(Qc::caption));
  painter.end();
  // Set only after painting: the glyph is drawn in 32 by 32 pixels, and the ratio then makes it a
  // sharp icon of 16 by 16. Set earlier, it would scale the painter, and the glyph would run over
  // the edge.
  pixmap.setDevicePixelRatio(2);
  return QIcon(pixmap);
}

// Tells documents apart by name and text length, such as "letter.txt:1200", so that no refresh has
// to compare whole texts.
QString wordsKeyOf(const WorkspaceSnapshot& snapshot) {
  return snapshot.document().name() + u':' + QString::number(snapshot.document().text().size());
}

}  // namespace

FindInDocument::FindInDocument(AppLocalizations sentences, Workbench& workbench, GoToSpan goToSpan, Say say,
                               QWidget* parent)
    : QWidget(parent),
      sentences_(std::move(sentences)),
      workbench_(workbench),
      goToSpan_(std::move(goToSpan)),
      say_(std::move(say)) {
  setObjectName(QStringLiteral("find-in-document"));
  const AppLocalizations& l = sentences_;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  auto* fieldRow = new QHBoxLayout();
  fieldRow_ = fieldRow;
  fieldRow->setSpacing(8);
  field_ = new FindField([this] { return takeTheOffer(); });
  field_->setObjectName(QStringLiteral("find-field"));
  field_->setPlaceholderText(l.findAWordInThisDocument());
  field_->setAccessibleName(l.findAWordInThisDocument());
  field_->addAction(searchIcon(), QLineEdit::LeadingPosition);
  field_->setFont(fontOfSize(13.5));
  // textEdited comes only from the user's typing, so the setText() in takeTheOffer() does not run
  // typing() again.
  connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { typing(text); });
  // Enter is not stopped by the disabled button, so the busy check is made here.
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    if (!busy_) search().detach();
  });
  fieldRow->addWidget(field_, 1);
  find_ = new QButton(QStringLiteral("find-act"), l.findAct());
  find_->setFilled(true);
  find_->setCompact(true);
  connect(find_, &QAbstractButton::clicked, this, [this] { search().detach(); });
  fieldRow->addWidget(find_);
  column->addLayout(fieldRow);

  offerRow_ = new QWidget();
  auto* offerLine = new QHBoxLayout(offerRow_);
  offerLine->setContentsMargins(4, 0, 4, 0);
  offerLine->setSpacing(14);
  offered_ = plainLabel(QString(), fontOfSize(12.5, 600), QColor::fromRgba(Qc::ink));
  offered_->setObjectName(QStringLiteral("find-offer"));
  offerLine->addWidget(offered_);
  offerLine->addWidget(plainLabel(l.tabTakesIt(), fontOfSize(12), QColor::fromRgba(Qc::caption)));
  offerLine->addStretch(1);
  column->addWidget(offerRow_);

  result_ = new QWidget();
  auto* result = new QVBoxLayout(result_);
  result->setContentsMargins(0, 0, 0, 0);
  result->setSpacing(6);
  // The line and its counts flow as one sentence: the counts follow the
  // line while there is room beside it.
  counts_ = new QWidget();
  auto* counts = new FlowLayout(counts_, 6, 6);
  resultLine_ = new ResultLine();
  resultLine_->setFont(fontOfSize(13, 600));
  setTextColour(*resultLine_, QColor::fromRgba(Qc::ink));
  resultLine_->setObjectName(QStringLiteral("find-result"));
  counts->addWidget(resultLine_);
  countProtected_ = new CountChip(QStringLiteral("find-count-protected"), 0xFFA85422, 0xFFF7E7DA);
  countWaiting_ = new CountChip(QStringLiteral("find-count-waiting"), 0xFF1F5C97, 0xFFE8F0F7);
  countClear_ = new CountChip(QStringLiteral("find-count-clear"), 0xFF5E6469, std::nullopt);
  counts->addWidget(countProtected_);
  counts->addWidget(countWaiting_);
  counts->addWidget(countClear_);
  result->addWidget(counts_);
  inside_ = plainLabel(QString(), fontOfSize(12), QColor::fromRgba(Qc::body));
  inside_->setObjectName(QStringLiteral("find-inside-waiting-words"));
  inside_->setWordWrap(true);
  result->addWidget(inside_);
  acts_ = new QWidget();
  auto* acts = new FlowLayout(acts_, 8, 8);
  go_ = new QButton(QStringLiteral("find-go"), l.goToIt());
  go_->setGlyph(Glyph::arrowToEnd);
  connect(go_, &QAbstractButton::clicked, this, [this] { go().detach(); });
  protect_ = new QButton(QStringLiteral("find-protect"), l.protectAct());
  protect_->setFilled(true);
  connect(protect_, &QAbstractButton::clicked, this, [this] { protectWhatIsInTheClear().detach(); });
  unprotectHere_ = new QButton(QStringLiteral("find-unprotect-here"), l.unProtectHere());
  connect(unprotectHere_, &QAbstractButton::clicked, this, [this] { unprotectHere(false).detach(); });
  unprotectEvery_ = new QButton(QStringLiteral("find-unprotect-every"), QString());
  connect(unprotectEvery_, &QAbstractButton::clicked, this, [this] { unprotectHere(true).detach(); });
  for (QButton* button : {go_, protect_, unprotectHere_, unprotectEvery_}) {
    button->setCompact(true);
    acts->addWidget(button);
  }
  result->addWidget(acts_);
  // The result scrolls within its share of the column rather than being
  // cut when the column is short; the document's text keeps the rest.
  resultScroll_ = new FittingScroll(result_, this);
  resultScroll_->setObjectName(QStringLiteral("find-result-scroll"));
  resultScroll_->viewport()->setAutoFillBackground(false);
  result_->setAutoFillBackground(false);
  column->addWidget(resultScroll_);

  auto* findKey = new QShortcut(QKeySequence::Find, this);
  // Works wherever the focus is in the window. The old word is selected, so typing replaces it.
  findKey->setContext(Qt::WindowShortcut);
  connect(findKey, &QShortcut::activated, this, [this] {
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
  });

  // A box made without a parent gets its limit in event(), once it is put into one.
  if (parentWidget()) resultScroll_->keepWithin(parentWidget(), mostForTheResult);
  connect(&workbench_, &Workbench::changed, this, [this] { reread(); });
  reread();
}

// Its room in the column ---------------------------------------------------------

// The column gives the box what it asks for and may give the result less:
// a box that counted its whole result as the height it cannot do without
// would be squeezed with everything else in a short column, its buttons cut.
QSize FindInDocument::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  // Counts only the field row and the offer row, leaving out the result, which can scroll. With no
  // margins, a field row of 34, a spacing of 6 and an offer row of 20, the minimum is 60.
  int height = margins.top() + margins.bottom() + fieldRow_->sizeHint().height();
  // isHidden() and not isVisible(): the latter is also false while a parent is not shown yet, and
  // the row would be left out.
  if (!offerRow_->isHidden()) height += layout()->spacing() + offerRow_->sizeHint().height();
  return {QWidget::minimumSizeHint().width(), height};
}

QSize FindInDocument::sizeHint() const {
  const QSize natural = QWidget::sizeHint();
  // The result wraps, so the right height depends on the present width; the general hint serves
  // only until there is a width.
  return {natural.width(), width() > 0 ? layout()->totalHeightForWidth(width()) : natural.height()};
}

bool FindInDocument::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange && parentWidget()) resultScroll_->keepWithin(parentWidget(), mostForTheResult);
  return QWidget::event(event);
}

void FindInDocument::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Its height follows its width: the column asks again.
  if (event->size().width() != event->oldSize().width()) updateGeometry();
}

// Searching and typing ----------------------------------------------------------

Task<> FindInDocument::search() {
  const QString text = field_->text().trimmed();
  if (text.isEmpty()) co_return;
  setBusy(true);
  const CallResult<QList<FoundPlace>> found = co_await api::findInDocument(workbench_.session(), text);
  if (found) {
    places_ = *found;
    searched_ = text;
    // -1 means that no place has been visited, so the next go() leads to the first one.
    index_ = -1;
  } else {
    places_ = QList<FoundPlace>();
    say_(sentences_.theSearchWasRefused(messages::humanMessage(sentences_, found.error())));
  }
  setBusy(false);
}

void FindInDocument::typing(const QString& text) {
  // An emptied field starts afresh: the result disappears, and words refused earlier may be
  // offered again.
  if (text.trimmed().isEmpty()) {
    refusedOffers_.clear();
    offer_.reset();
    places_.reset();
    typedLength_ = text.size();
    reread();
    return;
  }
  // Typing on past an offer refuses it for the rest of the typing; deleting
  // letters does not.
  if (text.size() > typedLength_ && offer_ && !refusedOffers_.contains(*offer_)) refusedOffers_ << *offer_;
  typedLength_ = text.size();
  // The document is split into words only at the first letter typed after it changed, and the list
  // is then kept for the following ones.
  if (!words_) {
    const auto& snapshot = workbench_.snapshot();
    words_ = snapshot ? completing::theWordsOf(snapshot->document().text()) : QStringList();
  }
  offer_ = completing::theWordOffered(*words_, text, refusedOffers_);
  reread();
}

bool FindInDocument::takeTheOffer() {
  if (!offer_) return false;
  // Empties the offer while taking it, so a second Tab finds none and moves the focus.
  const QString word = *std::exchange(offer_, std::nullopt);
  // Kept up by hand, because setText() does not pass through typing().
  typedLength_ = word.size();
  field_->setText(word);
  field_->setCursorPosition(int(word.size()));
  reread();
  return true;
}

// Acting on the places ------------------------------------------------------------

Task<> FindInDocument::go() {
  if (!places_ || places_->isEmpty()) co_return;
  const int next = (index_ + 1) % int(places_->size());
  const Span span = places_->at(next).span();
  co_await goToSpan_(span);
  // Moved on only after the jump is done, so until then the label and the un-protect buttons speak
  // of the place before.
  index_ = next;
  reread();
}

void FindInDocument::startedAnAction() {
  // The button pressed is disabled now, and hidden once its places are
  // done: the focus would leave for the next control in the window, the
  // acts under the text, and the footer would scroll to it, cutting the
  // sentence of what was done in half at its top. It stays in the box.
  const QWidget* focused = QApplication::focusWidget();
  // Must come before the buttons are disabled, while the pressed one still holds the focus. A
  // focus outside this box is left alone.
  if (focused && isAncestorOf(focused) && focused != field_) field_->setFocus(Qt::OtherFocusReason);
  setBusy(true);
}

// Searches again, because the states and spans found before the action may no longer hold. The
// busy state is cleared here as well, since the search is skipped when the user emptied the field
// meanwhile.
Task<> FindInDocument::endedAnAction() {
  if (places_) co_await search();
  setBusy(false);
}

Task<> FindInDocument::protectWhatIsInTheClear() {
  if (!places_) co_return;
  // Gathered before the wait, as typing or a new search can replace `places_` during it.
  QList<Span> inTheClear;
  for (const FoundPlace& place : *places_) {
    if (place.state() == FoundState::clear) inTheClear << place.span();
  }
  startedAnAction();
  const std::optional<ProtectOutcome> outcome = co_await protecting::protectThePlacesInTheClear(workbench_, inTheClear);
  // Without an outcome nothing is said here.
  if (outcome) say_(messages::protectSaid(sentences_, *outcome, ProtectAct::aPlaceTheBarFound));
  co_await endedAnAction();
}

Task<> FindInDocument::unprotectHere(bool everyPlace) {
  const std::optional<FoundPlace> place = here();
  // Only a protected place that the user has gone to can be un-protected, so right after a search,
  // with `index_` at -1, this does nothing.
  if (!place || place->state() != FoundState::protected_) co_return;
  startedAnAction();
  if (everyPlace) {
    co_await workbench_.unprotectEveryPlace(place->span());
  } else {
    co_await workbench_.unprotect(place->span());
  }
  co_await endedAnAction();
}

// What the box shows ----------------------------------------------------------------

std::optional<FoundPlace> FindInDocument::here() const {
  if (!places_ || places_->isEmpty() || index_ < 0) return std::nullopt;
  return places_->at(std::min(index_, int(places_->size()) - 1));
}

// Cuts the span to the text as it is now, so a span from a longer text cannot reach outside it. In
// a text of 10 characters, 8 to 14 gives the last two, and 12 to 14 gives an empty string.
QString FindInDocument::textOf(const Span& span) const {
  const auto& snapshot = workbench_.snapshot();
  if (!snapshot) return {};
  const QString& text = snapshot->document().text();
  const qsizetype start = std::min<qsizetype>(span.start(), text.size());
  const qsizetype end = std::clamp<qsizetype>(span.end(), start, text.size());
  return text.sliced(start, end - start);
}

// Drops the word list when another document, or none, is open. It is not rebuilt here but in
// typing(), when it is needed.
void FindInDocument::refreshWords() {
  const auto& snapshot = workbench_.snapshot();
  const std::optional<QString> key = snapshot ? std::optional(wordsKeyOf(*snapshot)) : std::nullopt;
  if (key == wordsKey_) return;
  wordsKey_ = key;
  words_.reset();
}

void FindInDocument::setBusy(bool busy) {
  busy_ = busy;
  reread();
}

// Draws the box from its fields; whoever changes one of them calls this afterwards. Without a
// search result it stops early, since the hidden parts need no update.
void FindInDocument::reread() {
  refreshWords();
  const AppLocalizations& l = sentences_;
  find_->setEnabled(!busy_);

  offerRow_->setVisible(offer_.has_value());
  offered_->setText(offer_.value_or(QString()));

  // No list and an empty list differ: without one the result is hidden, while an empty one shows
  // the sentence that the word is not there.
  resultScroll_->setVisible(places_.has_value());
  if (!places_) return;
  const QList<FoundPlace>& places = *places_;
  const QString searched = messages::theirOwnWord(searched_);
  // The place words stay English in every language, as the line's pattern does.
  // The line's words are English in every language, so it reads left to
  // right; it still stands where the interface's sentences start.
  readsLeftToRight(*resultLine_, !places.isEmpty());
  resultLine_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  // Three places for "Berlin" read «Berlin» — 3 places: and the chips with the counts continue the
  // sentence.
  resultLine_->setText(places.isEmpty()
                           ? l.notInThisDocument(searched)
                           : QChar(0x00AB) + searched + QStringLiteral("\u00BB \u2014 ") +
                                 QString::number(places.size()) + u' ' +
                                 (places.size() == 1 ? QStringLiteral("place") : QStringLiteral("places")) + u':');

  qsizetype protectedCount = 0;
  qsizetype waitingCount = 0;
  qsizetype clearCount = 0;
  QStringList insideWords;
  for (const FoundPlace& place : places) {
    switch (place.state()) {
      case FoundState::protected_: ++protectedCount; break;
      case FoundState::clear: ++clearCount; break;
      case FoundState::waiting: {
        ++waitingCount;
        const std::optional<Span>& within = place.within();
        // Names a waiting word only when it reaches beyond the place found. A find at 5 to 9
        // within a waiting span of 0 to 12 is listed; a waiting span of exactly 5 to 9 is not.
        // Each word is listed once, however many places lie in it.
        if (within && (within->start() < place.span().start() || within->end() > place.span().end())) {
          const QString word = textOf(*within);
          if (!insideWords.contains(word)) insideWords << word;
        }
        break;
      }
    }
  }
  countProtected_->setText(l.countProtected(quint64(protectedCount)));
  countProtected_->setVisible(protectedCount > 0);
  countWaiting_->setText(l.countWaiting(quint64(waitingCount)));
  countWaiting_->setVisible(waitingCount > 0);
  countClear_->setText(l.countInTheClear(quint64(clearCount)));
  countClear_->setVisible(clearCount > 0);
  inside_->setText(insideWords.isEmpty()
                       ? QString()
                       : l.placesInsideWaitingWords(quint32(insideWords.size()),
                                                    messages::theirOwnWords(insideWords, QStringLiteral(" \u00B7 "))));
  inside_->setVisible(!insideWords.isEmpty());

  acts_->setVisible(!places.isEmpty());
  // Before the first jump the button offers to go there; afterwards it counts from 1, so `index_`
  // 0 among three places gives 1 and 3.
  go_->setLabel(index_ < 0 ? l.goToIt() : l.nextOfWaitingCount(quint64(index_ + 1), quint64(places.size())));
  protect_->setBadge(clearCount > 0 ? std::optional(quint64(clearCount)) : std::nullopt);
  protect_->setVisible(clearCount > 0);
  const std::optional<FoundPlace> place = here();
  const bool standsOnAProtectedPlace = place && place->state() == FoundState::protected_;
  unprotectHere_->setVisible(standsOnAProtectedPlace);
  unprotectEvery_->setLabel(l.unProtectInThisSession(quint64(protectedCount)));
  // With a single protected place among those found, this button would repeat the one beside it,
  // so it appears only from two on.
  unprotectEvery_->setVisible(standsOnAProtectedPlace && protectedCount > 1);
  for (QButton* button : {go_, protect_, unprotectHere_, unprotectEvery_}) button->setEnabled(!busy_);
}

}  // namespace quillet::app
