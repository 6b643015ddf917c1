// The Original text as the core hands it over: a document mixing the things
// that shift offsets (an Arabic line, an emoji right before a name, a
// combining accent, CR LF, a form feed) is read through the core, and the
// view must keep the core's string unit for unit and hold every mark the
// core gave, on the text the core marked.
#include "widgets/document_text/original_text.h"

#include "core/marked_places.h"
#include "document_fixture.h"
#include "lookup_app_localizations.h"
#include "support/real_core.h"

#include "bridge/api.h"

#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

class OriginalTextFromTheCoreTest : public testing::RealCoreTestCase {
  Q_OBJECT
 private slots:
  void theViewKeepsTheCoresTextAndMarks() {
    const quillet::testing::MarkedDocument document = quillet::testing::handMadeDocument();
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"en"_s));
    AWAIT_VALUE(imported, api::importDocument(session, u"letter.txt"_s, document.text.toUtf8(), DocumentKind::txt));
    Q_UNUSED(imported);
    // The names the core does not find alone are protected by hand: the
    // Arabic one, the one right after an emoji, the one with a combining accent.
    for (const std::size_t i : {2, 3, 5}) {
      const TextMark& mark = document.marks[i];
      AWAIT_VALUE(outcome, api::protect(session, Span(quint32(mark.start), quint32(mark.end)), Scope::once, Kind::person));
      QVERIFY2(std::holds_alternative<ProtectOutcome_Applied>(outcome.variant()), qPrintable(document.values[qsizetype(i)]));
    }
    AWAIT_VALUE(snapshot, api::workspaceSnapshot(session));
    const EnteredText& entered = snapshot.entered();
    QCOMPARE(entered.text(), document.text);
    QVERIFY(entered.marks().size() >= 5);

    OriginalText view(*lookupAppLocalizations(QLocale(u"en"_s)));
    view.setText(entered.text());
    view.setMarks(textMarksOf(entered.marks()));
    view.resize(640, 480);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QCOMPARE(view.text().size(), entered.text().size());
    QVERIFY(std::equal(view.text().cbegin(), view.text().cend(), entered.text().cbegin()));

    // The marks the view holds are the core's, one for one, each on the text
    // the core marked and where the hand-counted fixture has it.
    const std::vector<TextMark>& shown = view.marks();
    QCOMPARE(shown.size(), std::size_t(entered.marks().size()));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Mark& mark = entered.marks()[qsizetype(i)];
      const qsizetype start = shown[i].start;
      const qsizetype end = shown[i].end;
      const QByteArray name = entered.text().sliced(mark.span().start(), mark.span().end() - mark.span().start()).toUtf8();
      QVERIFY2(start == qsizetype(mark.span().start()) && end == qsizetype(mark.span().end()), name.constData());
      QVERIFY2(shown[i].suggested() == (mark.state() == MarkState::suggested), name.constData());
      const QString marked = view.text().sliced(start, end - start);
      const auto same = std::ranges::find_if(document.marks, [&](const TextMark& m) { return m.start == start && m.end == end; });
      QVERIFY2(same != document.marks.end(), name.constData());
      QCOMPARE(marked, document.values[same - document.marks.begin()]);
      const std::vector<QRectF> boxes = view.boxesOf(start, end);
      QVERIFY2(!boxes.empty(), name.constData());
      const std::optional<qsizetype> hit = view.offsetAt(boxes.front().center(), QTextLine::CursorOnCharacter);
      QVERIFY2(hit && start <= *hit && *hit < end, name.constData());
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::OriginalTextFromTheCoreTest)
#include "original_text_from_the_core_test.moc"
