/*
 * Sorts a tap by precedence: held lines first, then marks, then words. No state is kept between
 * taps here; the caller passes the remembered word back in, and the timer tells it when to drop
 * that word.
 */
#include "widgets/document_text/tap_rule.h"

#include "core/words_under_a_tap.h"

#include <QLineF>
#include <QTimer>

#include <algorithm>

namespace quillet::app {

bool isATap(QPointF down, QPointF up) { return QLineF(down, up).length() <= tapSlop; }

TapOutcome tapOutcome(QStringView text, std::span<const TextMark> marks, std::optional<HeldLines> held,
                      qsizetype offset, std::optional<TextRange> remembered) {
  const std::vector<std::size_t> under = marksAt(marks, offset);
  if (held) {
    const auto [low, high] = std::minmax(held->first, held->second);
    const int line = lineOfOffset(text, offset);
    const bool onAProtectedMark =
        std::ranges::any_of(under, [&](std::size_t i) { return !marks[i].suggested(); });
    if (low <= line && line <= high && !onAProtectedMark) return {TapOutcome::Kind::heldPress};
  }
  if (!under.empty()) {
    const std::size_t first = under.front();
    return {marks[first].suggested() ? TapOutcome::Kind::waitingMark : TapOutcome::Kind::protectedMark,
            first};
  }
  const std::optional<TextRange> word = wordAt(text, offset);
  if (!word) return {};
  // A missing remembered word never matches, as word is set here. The pair is not remembered, so a
  // third tap selects the single word again.
  if (remembered == word) return {TapOutcome::Kind::select, 0, *wordPairAt(text, offset), false};
  return {TapOutcome::Kind::select, 0, *word, true};
}

namespace {

class QtForgetTimer : public ForgetTimer {
 public:
  QtForgetTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      // The callback is taken out before it runs, so it may call start again without its new
      // callback being cleared.
      if (then_) std::exchange(then_, nullptr)();
    });
  }

  void start(std::chrono::milliseconds after, std::function<void()> then) override {
    then_ = std::move(then);
    timer_.start(after);
  }
  void cancel() override {
    timer_.stop();
    then_ = nullptr;
  }

 private:
  QTimer timer_;
  std::function<void()> then_;
};

}  // namespace

std::unique_ptr<ForgetTimer> qtForgetTimer() { return std::make_unique<QtForgetTimer>(); }

}  // namespace quillet::app
