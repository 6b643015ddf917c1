// The Workbench's review of the waiting words and its revealed tokens. The
// walk starts when the review opens and ends only when an answer leaves no
// word waiting. Revealed values are kept only as long as the core keeps them
// revealed.
#include "core/session_state/workbench.h"

#include "bridge/api.h"
#include "core/session_state/waiting_words.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace quillet::app {

namespace {

// About one frame of a screen.
constexpr qint64 kTellingGapMs = 16;

}  // namespace

// The review of the waiting words -----------------------------------------------

QList<Finding> Workbench::suggested() const {
  if (!snapshot_) return {};
  return session_state::waitingWords(snapshot_->findings());
}

std::optional<Finding> Workbench::firstSuggested() const {
  if (!snapshot_) return std::nullopt;
  const QList<Finding>& findings = snapshot_->findings();
  const auto first = std::ranges::find_if(findings, session_state::waits);
  if (first == findings.end()) return std::nullopt;
  return *first;
}

QSet<quint32> Workbench::waitingIds() const {
  QSet<quint32> ids;
  if (!snapshot_) return ids;
  for (const Finding& finding : snapshot_->findings()) {
    if (finding.state() == MarkState::suggested) ids.insert(finding.id());
  }
  return ids;
}

std::optional<Finding> Workbench::focusedFinding() const {
  if (!snapshot_ || !focused_) return std::nullopt;
  const QList<Finding>& findings = snapshot_->findings();
  const auto found = std::ranges::find_if(findings, [this](const Finding& f) { return f.id() == *focused_; });
  if (found == findings.end()) return std::nullopt;
  return *found;
}

void Workbench::focusOn(std::optional<quint32> finding) {
  focused_ = finding;
  notify();
}

void Workbench::openReview() {
  openPanel_ = OpenPanel::review;
  walking_ = true;
  if (!focused_) {
    if (const std::optional<Finding> first = firstSuggested()) focused_ = first->id();
  }
  notify();
}

void Workbench::closeReview() {
  if (openPanel_ == OpenPanel::review) openPanel_ = OpenPanel::none;
  notify();
}

bool Workbench::openTheReviewAtTheFirstWaitingWord(QString sentence) {
  if (!snapshot_) return false;
  const std::optional<Finding> first = session_state::theFirstWaitingWord(snapshot_->findings());
  if (!first) return false;
  focused_ = first->id();
  trouble_ = std::move(sentence);
  openReview();
  return true;
}

Task<> Workbench::answer(quint32 finding, FindingAnswer answer) {
  const CallResult<ScanReport> answered = co_await api::answerFinding(session_, finding, answer);
  std::optional<QString> sentence;
  if (answered) {
    trouble_.reset();
  } else {
    sentence = keepTrouble("answering a finding", answered.error()).trouble;
  }
  co_await refreshKeeping(sentence);
  co_await afterAnswering(finding, sentence);
}

QHash<quint32, Workbench::SameWord> Workbench::sameWordsOf(const QList<quint32>& findings) const {
  QHash<quint32, SameWord> words;
  if (!snapshot_) return words;
  const QSet<quint32> asked(findings.cbegin(), findings.cend());
  const QString& text = snapshot_->document().text();
  for (const Finding& finding : snapshot_->findings()) {
    const Span& span = finding.span();
    if (!asked.contains(finding.id()) || span.end() > quint32(text.size()) || span.start() > span.end()) continue;
    words.insert(finding.id(), {int(finding.kind()), text.mid(span.start(), span.end() - span.start())});
  }
  return words;
}

Task<> Workbench::answerEach(QList<quint32> findings, FindingAnswer answer) {
  if (answeringEach_ || findings.isEmpty() || disposed_) co_return;
  answeringEach_ = true;
  waitingDuringTheRun_ = static_cast<quint32>(suggested().size());
  notify();
  // The latest refusal stays the trouble until the run is over.
  std::optional<QString> sentence;
  QElapsedTimer sinceRead;
  sinceRead.start();
  qint64 gapMs = kReadingGapMs;
  // A count told more often than a screen can show it is work for nothing.
  QElapsedTimer sinceTold;
  sinceTold.start();
  // A word answered where it stands elsewhere too takes those places with
  // it (every waiting finding of its kind spelt alike): the run passes over
  // the words its own answers took, and what the last reading no longer
  // shows waiting, and stops once nothing waits at all. The reading alone
  // comes too seldom: a word that comes back soon after would be answered
  // again.
  const QHash<quint32, SameWord> words = sameWordsOf(findings);
  QSet<SameWord> answeredWords;
  QSet<quint32> stillWaiting = waitingIds();
  for (const quint32 finding : findings) {
    if (waitingDuringTheRun_ == 0u) break;
    if (!stillWaiting.contains(finding)) continue;
    const auto word = words.constFind(finding);
    if (word != words.constEnd() && answeredWords.contains(*word)) continue;
    const CallResult<ScanReport> answered = co_await api::answerFinding(session_, finding, answer);
    if (disposed_) break;
    bool refused = false;
    if (answered) {
      waitingDuringTheRun_ = answered->waiting();
      if (word != words.constEnd()) answeredWords.insert(*word);
    } else {
      sentence = keepTrouble("answering a finding", answered.error()).trouble;
      refused = true;
    }
    if (sinceRead.elapsed() >= gapMs) {
      QElapsedTimer reading;
      reading.start();
      // Its notification tells the count and the refusal too.
      co_await refreshKeeping(sentence);
      if (disposed_) break;
      stillWaiting = waitingIds();
      // A long document is long to read, and to show: the run spends no
      // more than a third of its time on it.
      gapMs = std::max(kReadingGapMs, 2 * reading.elapsed());

      sinceRead.restart();
      sinceTold.restart();
    } else if (refused) {
      notify();
      sinceTold.restart();
    } else if (sinceTold.elapsed() >= kTellingGapMs) {
      // Only the count moved: the one panel that shows it is told, not
      // every widget of the window.
      emit waitingCounted();
      sinceTold.restart();
    }
  }
  if (!disposed_) co_await refreshKeeping(sentence);
  // The run is over once what it did has been read.
  answeringEach_ = false;
  waitingDuringTheRun_.reset();
  if (disposed_) co_return;
  co_await afterAnswering(findings.last(), sentence);
}

Task<> Workbench::afterAnswering(quint32 answered, std::optional<QString> sentence) {
  co_await reselect();
  // Re-reading the selection clears the trouble when it succeeds; the
  // refusal must still be read.
  if (sentence) trouble_ = sentence;
  if (walking_) {
    const QList<Finding> waiting = suggested();
    if (waiting.isEmpty()) {
      focused_.reset();
      walking_ = false;
    } else {
      const auto other = std::ranges::find_if(waiting, [answered](const Finding& f) { return f.id() != answered; });
      focused_ = (other != waiting.end() ? *other : waiting.first()).id();
    }
  }
  notify();
}

// The tokens panel and reveals ------------------------------------------------

void Workbench::openTokens(bool open) {
  if (open) {
    openPanel_ = OpenPanel::tokens;
  } else if (openPanel_ == OpenPanel::tokens) {
    openPanel_ = OpenPanel::none;
  }
  notify();
}

void Workbench::showChips(bool shown) {
  chips_ = shown;
  notify();
}

Task<> Workbench::reveal(QString token) {
  const CallResult<RevealedValue> revealed = co_await api::reveal(session_, token);
  if (revealed) {
    revealed_.insert(token, revealed->value());
    mark(revealedMoved);
    trouble_.reset();
  } else {
    keepTrouble("revealing a token", revealed.error());
  }
  notify();
}

Task<> Workbench::hideToken(QString token) {
  if (revealed_.remove(token) > 0) mark(revealedMoved);
  takeBackFromReveal(token);
  const CallResult<void> hidden = co_await api::hide(session_, token);
  if (!hidden) keepTrouble("hiding a token", hidden.error());
  notify();
}

void Workbench::hideEverything() {
  withoutWaiting(api::hideAllReveals(), "hiding every reveal");
  takeBackFromEveryReveal();
  if (revealed_.isEmpty()) return;
  revealed_.clear();
  mark(revealedMoved);
  notify();
}

void Workbench::letOut(const QString& token, const QString& text) {
  if (revealed_.contains(token)) letOut_[token].taken(text);
}

void Workbench::takeBackFromReveal(const QString& token) {
  const auto taken = letOut_.find(token);
  if (taken == letOut_.end()) return;
  taken->takeBack();
  letOut_.erase(taken);
}

void Workbench::takeBackFromEveryReveal() {
  for (the_clipboard::TakenFromAReveal& taken : letOut_) taken.takeBack();
  letOut_.clear();
}

Task<> Workbench::syncReveals() {
  if (revealed_.isEmpty()) co_return;
  // A value revealed while the core answers is not in its answer yet.
  const QList<QString> asked = revealed_.keys();
  const CallResult<QList<RevealedToken>> stillRevealed = co_await api::revealedTokens(session_);
  if (!stillRevealed) {
    revealed_.clear();
    takeBackFromEveryReveal();
    mark(revealedMoved);
    keepTrouble("reading which tokens are revealed", stillRevealed.error());
    notify();
    co_return;
  }
  QSet<QString> still;
  for (const RevealedToken& token : *stillRevealed) still.insert(token.token());
  bool hidden = false;
  for (const QString& token : asked) {
    if (still.contains(token)) continue;
    hidden = revealed_.remove(token) > 0 || hidden;
    takeBackFromReveal(token);
  }
  if (!hidden) co_return;
  mark(revealedMoved);
  notify();
}

}  // namespace quillet::app
