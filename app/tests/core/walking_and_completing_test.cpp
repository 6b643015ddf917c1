// The plain helpers of the workspace: the walk through the waiting words,
// the word offered to complete a typed one, and the state of the Protect
// action for a selection.
#include "core/completing.h"
#include "core/going_to_a_word.h"
#include "core/protecting.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

namespace {

// Each finding covers four places from its start. The state defaults to suggested, the one that
// counts as waiting in these tests, so a case names a state mostly to take a finding out of the
// walk.
Finding finding(quint32 id, quint32 start, MarkState state = MarkState::suggested) {
  return Finding(id, Span(start, start + 4), Kind::person, Source::generalRule, false, QString(), state, {},
                 std::nullopt, 1);
}

// Only the four parameters vary between the cases of protectStateOf; the kind, the count and the
// selected span stay fixed, so a different state can come only from those four.
SelectionView selection(bool blank, bool onAToken, QList<QString> tokens, QList<Span> protectedSpans) {
  return SelectionView(blank, Kind::person, 1, std::move(tokens), std::nullopt, QString(), {}, std::move(protectedSpans),
                       Span(0, 4), std::nullopt, onAToken);
}

}  // namespace

class WalkingAndCompletingTest : public QObject {
  Q_OBJECT

 private slots:
  void theWaitingWordsInReadingOrder() {
    // Ids and starts are in different orders, so sorting by id would show. By start the list runs
    // 3 at 5, 2 at 10, 4 at 20, 1 at 40, and the protected 2 drops out, leaving 3, 4, 1.
    const QList<Finding> findings{finding(1, 40), finding(2, 10, MarkState::protected_), finding(3, 5), finding(4, 20)};
    QList<quint32> ids;
    for (const Finding& f : going_to_a_word::theWaitingWordsInReadingOrder(findings)) ids.push_back(f.id());
    QCOMPARE(ids, (QList<quint32>{3, 4, 1}));
  }

  void theWaitingWordAfter() {
    const QList<Finding> three{finding(1, 40), finding(2, 10, MarkState::protected_), finding(3, 5), finding(4, 20)};
    struct Case {
      const char* name;
      QList<Finding> findings;
      Finding from;
      std::optional<quint32> next;
    };
    // The waiting words stand at 5, 20 and 40. From the protected one at 10 the next is id 4 at
    // 20, so the starting point need not wait itself; from 40 the walk goes round to id 3 at 5. A
    // lone waiting word is its own successor, so a result does not mean there is a second word. In
    // the case where none waits, the given finding is marked suggested but the list has it
    // protected, and the list decides.
    const Case cases[] = {
        {"the next by start", three, finding(3, 5), 4},
        {"the last wraps to the first", three, finding(1, 40), 3},
        {"from a protected one", three, finding(2, 10, MarkState::protected_), 4},
        {"one word gives itself", {finding(7, 12)}, finding(7, 12), 7},
        {"none waits", {finding(2, 10, MarkState::protected_)}, finding(2, 10), std::nullopt},
        {"no findings", {}, finding(2, 10), std::nullopt},
    };
    for (const Case& c : cases) {
      const std::optional<Finding> next = going_to_a_word::theWaitingWordAfter(c.findings, c.from);
      // Comparing presence first makes it valid to read the expected id on the next line whenever
      // a finding came back.
      QVERIFY2(next.has_value() == c.next.has_value(), c.name);
      if (next) QVERIFY2(next->id() == *c.next, c.name);
    }
  }

  // The walk's place agrees with the waiting words in reading order, ties
  // kept in the order listed, and is found by id alone.
  void whereTheWalkIs() {
    // Ids 4 and 5 share the start 20, so the order is 3, 4, 5, 1 only if the sort keeps equal
    // starts as listed.
    const QList<Finding> findings{finding(1, 40), finding(2, 10, MarkState::protected_), finding(3, 5), finding(4, 20),
                                  finding(5, 20)};
    struct Case {
      const char* name;
      std::optional<Finding> at;
      qsizetype index;
    };
    // Id 4 is looked up with a start of 99 and still has index 1, as its start in the list is what
    // places it. Id 2 is handed over as suggested but is protected in the list, so it has no
    // place, just like an unknown id or no finding at all.
    const Case cases[] = {
        {"by id, whatever else changed", finding(4, 99, MarkState::suggested), 1},
        {"the first", finding(3, 5), 0},
        {"the second of an equal start", finding(5, 20), 2},
        {"the last", finding(1, 40), 3},
        {"no longer waits", finding(2, 10), -1},
        {"not there", finding(9, 20), -1},
        {"none given", std::nullopt, -1},
    };
    for (const Case& c : cases) {
      const going_to_a_word::TheWalk walk = going_to_a_word::whereTheWalkIs(findings, c.at);
      // The total stays 4 even where the index is -1: how many words wait does not depend on
      // whether the walk stands on one of them.
      QVERIFY2(walk == (going_to_a_word::TheWalk{4, c.index}), c.name);
    }
    QVERIFY((going_to_a_word::whereTheWalkIs({}, finding(3, 5)) == going_to_a_word::TheWalk{0, -1}));
  }

  void theWordsOfAText() {
    struct Case {
      const char* name;
      QString text;
      QStringList words;
    };
    // Marks are cut from the edges of a word but kept between its letters, as in "e-mail" and
    // "it's". A run of separators, such as a full stop followed by a carriage return and a line
    // feed, must not yield empty words. Repeats are kept because theWordOffered ranks words by how
    // often they occur.
    const Case cases[] = {
        {"punctuation and line ends", u"Dear Anna, the rent.\r\nPaid: yes"_s,
         {u"Dear"_s, u"Anna"_s, u"the"_s, u"rent"_s, u"Paid"_s, u"yes"_s}},
        {"every occurrence", u"Anna and Anna"_s, {u"Anna"_s, u"and"_s, u"Anna"_s}},
        {"Arabic and a combining accent", u"قال محمد Jose\u0301"_s, {u"قال"_s, u"محمد"_s, u"Jose\u0301"_s}},
        {"nothing but separators", u" \n\t "_s, {}},
        {"two marks after a word give it once", u"ab!! cd"_s, {u"ab"_s, u"cd"_s}},
        {"marks on both sides", u"(Anna)... «Berit»"_s, {u"Anna"_s, u"Berit"_s}},
        {"only marks", u"!! -- ?"_s, {}},
        {"empty", QString(), {}},
        {"Arabic words and a question mark", u"أين سارة؟ هنا"_s, {u"أين"_s, u"سارة"_s, u"هنا"_s}},
        {"a mark inside a word stays", u"e-mail, it's"_s, {u"e-mail"_s, u"it's"_s}},
    };
    for (const Case& c : cases) QVERIFY2(completing::theWordsOf(c.text) == c.words, c.name);
  }

  void theWordOffered() {
    // Andersson and Anna occur twice each, andra, and and Ann once. For "and" the longer words are
    // Andersson with two and andra with one, so Andersson wins; once it is left out, andra is
    // next.
    const QStringList words{u"Andersson"_s, u"Anna"_s, u"andra"_s, u"Anna"_s, u"Andersson"_s, u"and"_s, u"Ann"_s};
    struct Case {
      const char* name;
      QStringList words;
      QString typed;
      QStringList leaveOut;
      std::optional<QString> offered;
    };
    // The threshold of three counts letters as seen, so "Jo" with a combining accent is three
    // units but still too short. The typed text is trimmed and matched without regard to case, and
    // so is the list of words to leave out. Berta and Bertil both occur twice, and the one that
    // appears first is offered.
    const Case cases[] = {
        {"two letters offer nothing", words, u"an"_s, {}, std::nullopt},
        {"two letters and a combining accent", {u"Jose\u0301phine"_s}, u"Jo\u0301"_s, {}, std::nullopt},
        {"three letters: the most frequent longer word", words, u"and"_s, {}, u"Andersson"_s},
        {"a tie goes to the earlier word", {u"Berta"_s, u"Bertil"_s, u"Bertil"_s, u"Berta"_s}, u"ber"_s, {}, u"Berta"_s},
        {"as first written, in any case typed", words, u" ANN "_s, {}, u"Anna"_s},
        {"never the typed word itself", {u"Ann"_s, u"ann"_s}, u"ann"_s, {}, std::nullopt},
        {"a word typed past is left out", words, u"and"_s, {u"ANDERSSON"_s}, u"andra"_s},
        {"nothing starts so", words, u"xyz"_s, {}, std::nullopt},
    };
    for (const Case& c : cases) QVERIFY2(completing::theWordOffered(c.words, c.typed, c.leaveOut) == c.offered, c.name);
  }

  void lettersTheEyeSees() {
    // The combining accent adds a unit but no letter, so five units count as four. In the next
    // line the emoji takes two units and counts once.
    QCOMPARE(completing::lettersTheEyeSees(u"Jose\u0301"_s), 4);
    QCOMPARE(completing::lettersTheEyeSees(u"😀ab"_s), 3);
    QCOMPARE(completing::lettersTheEyeSees(QString()), 0);
  }

  void protectStateOf() {
    struct Case {
      const char* name;
      std::optional<SelectionView> view;
      ProtectState state;
    };
    // The cases fix the order of precedence as well as the states. A blank selection is disabled
    // even with a token and a protected span set; standing on a token wins over listed tokens;
    // listed tokens win over overlapping spans. Only when none of these holds is the action ready.
    const Case cases[] = {
        {"no selection", std::nullopt, ProtectState::disabled},
        {"nothing to protect wins", selection(true, true, {u"PERSON_1"_s}, {Span(0, 2)}), ProtectState::disabled},
        {"on a token with listed tokens", selection(false, true, {u"PERSON_1"_s}, {}), ProtectState::alreadyOurs},
        {"tokens already protect the value", selection(false, false, {u"PERSON_1"_s}, {Span(0, 2)}), ProtectState::known},
        {"overlaps protected places", selection(false, false, {}, {Span(0, 2)}), ProtectState::snaps},
        {"a value in the clear", selection(false, false, {}, {}), ProtectState::ready},
    };
    for (const Case& c : cases) QVERIFY2(protecting::protectStateOf(c.view) == c.state, c.name);
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::WalkingAndCompletingTest)
#include "walking_and_completing_test.moc"
