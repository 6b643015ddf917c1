/*
 * Lays out one exchange of the chat as a column: the coded question, the coded answer, a button,
 * and under it the answer with the real values back in. The turn row is read once, while the
 * widget is built, and nothing is refreshed afterwards. The widget does not fold or unfold itself:
 * the button only calls the callback it was given, and the owner builds a new widget with the
 * other `shown`. Coded text is cut into runs at its tokens, so that tokens and plain words can
 * carry different fonts and colours. The object names made from the index are how the owner finds
 * the button and the bubble again.
 */
#include "screens/chat/chat_turn.h"

#include "core/messages.h"
#include "core/palette.h"
#include "core/text_style.h"
#include "core/tokens_in_text.h"
#include "widgets/bits/painted_text.h"
#include "widgets/bits/plain_label.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quillet::app {

namespace {

constexpr qreal codedSize = 13;
constexpr qreal restoredSize = 14.5;

// A box in one fill with an edge, around a column of widgets.
class Box : public QWidget {
 public:
  Box(QRgb fill, QRgb edge, QMargins inside) : fill_(fill), edge_(edge) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(inside);
    column_->setSpacing(8);
  }
  QVBoxLayout* column() const { return column_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the edge on pixel centres, inside the widget, so a thin line is
    // neither blurred over two rows nor cut at the border.
    Qc::panel(QColor::fromRgba(fill_), 8, QColor::fromRgba(edge_))
        .paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  QRgb fill_;
  QRgb edge_;
  QVBoxLayout* column_;
};

// One side of the exchange: who, the word "coded", and the coded text.
QWidget* aSide(const QString& label, QRgb colour, const QString& coded, const QString& key) {
  auto* side = new QWidget();
  side->setObjectName(key);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* head = new QHBoxLayout();
  head->setSpacing(6);
  head->addWidget(plainLabel(label, fontOfSize(12.5, QFont::Bold), QColor::fromRgba(colour)));
  // Fixed words, as the coded text itself is not translated either.
  head->addWidget(plainLabel(QStringLiteral("coded"), fontOfSize(12), QColor::fromRgba(Qc::caption)));
  head->addStretch(1);
  column->addLayout(head);
  auto* box = new Box(Qc::fillWarm, Qc::edgeLight, QMargins(10, 8, 10, 8));
  box->column()->addWidget(codedText(coded));
  column->addWidget(box);
  return side;
}

// Joins the segments in order with nothing between them; an empty list gives an empty string.
QString joined(const QList<Segment>& segments) {
  QString text;
  for (const Segment& segment : segments) text += segment.text();
  return text;
}

// Puts the warning about unresolved tokens above the restored text, so it is met before the text
// is read or copied.
QWidget* theBubble(const AppLocalizations& l, const TurnRow& turn, int index,
                   const std::function<void(QString)>& copyRestored) {
  auto* bubble = new Box(Qc::restoredFill, Qc::edgeWarm, QMargins(12, 12, 12, 12));
  bubble->setObjectName(ChatTurn::bubbleKey(index));
  QVBoxLayout* column = bubble->column();
  column->addWidget(wrappedLabel(l.theTextWithYourNamesBack(), fontOfSize(12.5, QFont::Bold), Qc::restored));

  const QStringList& unknown = turn.namesFromOtherSessions();
  if (!unknown.isEmpty()) {
    auto* box = new Box(Qc::fillSand, Qc::brown, QMargins(10, 8, 10, 8));
    box->setObjectName(QStringLiteral("the-chat-unresolved"));
    box->column()->setSpacing(2);
    // One unknown token has a sentence of its own; three of them give the sentence with the number
    // 3, followed by three token lines.
    const QString said = unknown.size() == 1
                             ? l.thisAnswerCarriesOneUnknownToken()
                             : l.thisAnswerCarriesUnknownTokens(static_cast<int>(unknown.size()));
    box->column()->addWidget(wrappedLabel(said, fontOfSize(12.5), Qc::warning, QStringLiteral("the-chat-unresolved-said")));
    for (const QString& token : unknown) {
      QLabel* line = plainLabel(token, monoFontOfSize(12), QColor::fromRgba(Qc::warning));
      line->setObjectName(QStringLiteral("the-chat-unresolved-token"));
      // A token reads left to right in any language.
      readsLeftToRight(*line);
      line->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
      box->column()->addWidget(line);
    }
    column->addWidget(box);
  }

  auto* restored = new RestoredText(turn.answer(), restoredSize);
  restored->setObjectName(QStringLiteral("the-chat-restored"));
  column->addWidget(restored);

  auto* copy = new QButton(QStringLiteral("the-chat-copy-restored"), l.copyRestored());
  copy->setGlyph(Glyph::copy);
  // Joined now and captured by value: `turn` is only a reference and need not live until the
  // button is clicked.
  const QString text = joined(turn.answer());
  QObject::connect(copy, &QAbstractButton::clicked, copy, [copyRestored, text] { copyRestored(text); });
  auto* row = new QHBoxLayout();
  row->addWidget(copy);
  row->addStretch(1);
  column->addLayout(row);

  // The legend must match what stands above it: with unknown tokens in the answer the other
  // wording is chosen.
  const QString legend = unknown.isEmpty() ? l.theMarkedWordsWerePutBackHere() : l.theDottedWordsWerePutBackHere();
  column->addWidget(wrappedLabel(legend, fontOfSize(12), Qc::body, QStringLiteral("the-chat-legend")));
  return bubble;
}

}  // namespace

// Walks the token ranges from left to right, with `at` as the end of what is already placed. This
// needs ranges that are sorted and do not overlap, or text would be repeated. If the one range in
// "Ask [X1] now" is 4 to 8, the runs are "Ask ", "[X1]" and " now".
QWidget* codedText(const QString& text) {
  QTextCharFormat words;
  words.setFont(fontOfSize(codedSize));
  words.setForeground(QColor::fromRgba(Qc::ink));
  QTextCharFormat token;
  token.setFont(monoFontOfSize(codedSize));
  token.setForeground(QColor::fromRgba(Qc::restored));
  QList<TextOfRuns::Run> runs;
  qsizetype at = 0;
  for (const TextRange& range : tokensIn(text)) {
    // Skipped when a token opens the text or directly follows another, so no empty run is made.
    if (range.start > at) runs << TextOfRuns::Run{text.mid(at, range.start - at), words};
    runs << TextOfRuns::Run{text.mid(range.start, range.end - range.start), token, true};
    at = range.end;
  }
  if (at < text.size()) runs << TextOfRuns::Run{text.mid(at), words};
  return new TextOfRuns(runs);
}

// TheChat looks the widgets up by these names, so both sides must go through these two functions;
// index 2 gives "the-chat-bubble-2".
QString ChatTurn::bubbleKey(int index) { return QStringLiteral("the-chat-bubble-") + QString::number(index); }

QString ChatTurn::showKey(int index) { return QStringLiteral("the-chat-show-") + QString::number(index); }

ChatTurn::ChatTurn(const AppLocalizations& sentences, const TurnRow& turn, int index, bool shown,
                   std::function<void()> toggle, std::function<void(QString)> copyRestored, QWidget* parent)
    : QWidget(parent) {
  const AppLocalizations& l = sentences;
  setObjectName(QStringLiteral("the-chat-turn"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // A turn without request text shows only its answer, with no empty box or gap above it.
  if (!turn.requestText().isEmpty()) {
    column->addWidget(aSide(QStringLiteral("you"), Qc::caption, turn.requestText(), QStringLiteral("the-chat-asked")));
    column->addSpacing(8);
  }
  column->addWidget(aSide(messages::whoAnswered(l, turn.via()), Qc::link, turn.answerText(),
                          QStringLiteral("the-chat-answered")));
  column->addSpacing(8);

  auto* show = new QButton(showKey(index), shown ? l.hideTheText() : l.showTheText());
  show->setGlyph(shown ? Glyph::eyeStruck : Glyph::eye);
  connect(show, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] { toggle(); });
  auto* row = new QHBoxLayout();
  row->addWidget(show);
  row->addStretch(1);
  column->addLayout(row);
  // The bubble is built only for an unfolded turn, so a folded one puts no restored value into any
  // widget.
  if (shown) {
    column->addSpacing(8);
    column->addWidget(theBubble(l, turn, index, copyRestored));
  }
}

}  // namespace quillet::app
