// The reading of a document that came back, on the real core: a protected
// PDF of a real conversation read back shows what came back and from where,
// every value put back and marked, the token of another vault struck
// through and listed; its plain PDF, written at the path handed in while
// the button says "Saving…", reads back with the text and none of the
// protected PDF's own lines. A cancelled question writes nothing and says
// nothing; a question that cannot be asked, or a file that cannot be
// written, says why and lets the user try again.
#include "widgets/the_way_back/the_reading.h"

#include "came_back_support.h"
#include "controls_support.h"
#include "core/messages.h"
#include "core/text_style.h"
#include "core/what_came_back.h"
#include "support/real_core.h"
#include "support/sentences.h"
#include "widgets/bits/q_button.h"
#include "widgets/bits/restored_text.h"
#include "widgets/overlay/overlay.h"

#include "bridge/api.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

const QString kPassphrase = u"a passphrase of some length"_s;

// The runs of the text as written (a number's groups are drawn joined by
// no-break spaces), each with the look it is drawn in.
struct Run {
  QString text;
  QTextCharFormat format;
};

QList<Run> runsOf(const QTextDocument& document) {
  QList<Run> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      runs.append({it.fragment().text().replace(QChar::Nbsp, u' '), it.fragment().charFormat()});
    }
  }
  return runs;
}

bool markedAsRestored(const QTextCharFormat& format) {
  return format.fontWeight() == QFont::DemiBold && format.foreground().color() == QColor(0xFF8F4318) &&
         format.background().color() == QColor(0xFFF7E7DA) && format.underlineStyle() == QTextCharFormat::DotLine;
}

// In the face the app chose for tokens, struck through, in the colour of
// what could not be restored. The face is compared as the app asks for it:
// whether the font the machine finds for it calls itself fixed-pitch depends
// on the fonts installed, not on the app.
bool struckAsAToken(const QTextCharFormat& format) {
  return format.fontStrikeOut() && format.font().family() == monoFontOfSize(13).family() &&
         format.foreground().color() == QColor(0xFF7A5A2C);
}

// Answers the save question as the test says, and keeps what it was asked.
struct HandedIn {
  QStringList asked;
  std::optional<Pending<FileChoice>> later;  // when set, the answer waits for the test
  FileChoice answer = std::optional<QString>();

  FileSelector selector() {
    return FileSelector([this](QWidget*, const FileQuestion& question) {
      asked << question.suggestedName;
      if (later) return *later;
      return Pending<FileChoice>::done(answer);
    });
  }
};

struct Shown {
  QWidget window;
  Pending<std::optional<bool>> closed;
  TheReading* reading = nullptr;

  bool up(const FileSelector& files, const ReturnedDocument& document, const std::optional<QString>& name,
          const QString& language = u"en"_s) {
    window.resize(1280, 720);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    closed = showTheReading(&window, testing::catalogueOf(language), files, document, name);
    Overlay* overlay = Overlay::topmostIn(&window);
    reading = overlay ? qobject_cast<TheReading*>(overlay->card()) : nullptr;
    return reading != nullptr;
  }
  QButton* save() const { return reading->findChild<QButton*>(u"the-reading-save-as-pdf"_s); }
  QLabel* label(const QString& key) const { return reading->findChild<QLabel*>(key); }
  bool shows(const QString& key) const {
    QWidget* found = reading->findChild<QWidget*>(key);
    return found && found->isVisibleTo(reading);
  }
};

using testing::english;

ReturnedDocument plainWords(const QString& text) {
  return ReturnedDocument({Segment(text, Piece::words)}, 0, VaultState::unlocked, 0, 0, {}, {}, {});
}

}  // namespace

class TheReadingTest : public testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void aProtectedPdfThatCameBack() {
    const auto back = testing::aLetterThatCameBack(u"Lease"_s, kPassphrase);
    QVERIFY(back);
    const ReturnedDocument& document = back->document;
    QCOMPARE(document.stillTokens(), QStringList{back->foreignToken});
    QVERIFY(document.restored() >= 2);

    HandedIn files;
    const QString target = core_.folder() + u"/letter-restored.pdf"_s;
    files.answer = std::optional(target);
    Shown shown;
    QVERIFY(shown.up(files.selector(), document, u"letter.pdf"_s));
    QVERIFY2(quillet::testing::controlsBreakingTheRule(*shown.reading).isEmpty(),
             qPrintable(quillet::testing::controlsBreakingTheRule(*shown.reading).join(u"; "_s)));

    // The summary names the conversation and how many came back.
    const QString summary = shown.label(u"the-reading-summary"_s)->text();
    QCOMPARE(summary, messages::whatCameBack(english(), document).value_or(QString()));
    QVERIFY2(summary.contains(testing::isolated(u"Lease"_s)), qPrintable(summary));
    QVERIFY2(summary.contains(QString::number(document.restored())), qPrintable(summary));

    // Every value back in place and marked; the stranger's token struck
    // through and listed.
    const QList<Run> runs = runsOf(shown.reading->findChild<RestoredText*>(u"the-reading-text"_s)->document());
    for (const QString& value : back->values) {
      const bool marked = std::any_of(runs.cbegin(), runs.cend(), [&](const Run& run) {
        return run.text.contains(value) && markedAsRestored(run.format);
      });
      QVERIFY2(marked, qPrintable(value));
    }
    for (const Segment& segment : document.segments()) {
      if (segment.piece() != Piece::restored) continue;
      QVERIFY2(std::any_of(runs.cbegin(), runs.cend(),
                           [&](const Run& run) { return run.text == segment.text() && markedAsRestored(run.format); }),
               qPrintable(segment.text()));
    }
    for (const Run& run : runs) {
      if (!markedAsRestored(run.format)) QVERIFY2(!run.text.contains(u"__Q_"_s) || struckAsAToken(run.format), qPrintable(run.text));
    }
    QVERIFY(std::any_of(runs.cbegin(), runs.cend(),
                        [&](const Run& run) { return run.text == back->foreignToken && struckAsAToken(run.format); }));
    QVERIFY(shown.shows(u"the-reading-still-tokens"_s));
    const QList<QWidget*> chips = shown.reading->findChildren<QWidget*>(u"the-reading-token"_s);
    QCOMPARE(chips.size(), 1);
    QCOMPARE(chips.first()->accessibleName(), back->foreignToken);

    // Saved where the test says, while the button says so.
    QVERIFY(!shown.shows(u"the-reading-saved-to"_s));
    shown.save()->click();
    QCOMPARE(files.asked, QStringList{u"letter-restored.pdf"_s});
    QVERIFY(shown.reading->isSaving());
    QCOMPARE(shown.save()->label(), english().saving());
    QVERIFY(!shown.save()->isEnabled());
    AWAIT_VERIFY(!shown.reading->isSaving());
    QCOMPARE(shown.reading->savedPath(), std::optional(target));
    QCOMPARE(shown.label(u"the-reading-saved-to"_s)->text(), english().savedToWhere(testing::isolated(target)));
    QVERIFY(shown.shows(u"the-reading-saved-to"_s));
    QCOMPARE(shown.save()->label(), english().saveAsAPlainPdf());
    QVERIFY(shown.save()->isEnabled());

    // It reads back with the text and its values, and none of our lines.
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    AWAIT_VALUE(plain, api::readADocumentThatCameBack(written.readAll(), DocumentKind::pdf));
    QString text;
    for (const Segment& segment : plain.segments()) text += segment.text();
    for (const QString& value : back->values) QVERIFY2(text.contains(value), qPrintable(text));
    QVERIFY2(text.contains(back->foreignToken), qPrintable(text));
    QVERIFY2(!text.contains(u"q-pdf"_s, Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(u"Q-pdf :"_s), qPrintable(text));
    QVERIFY2(text.contains(u"please pay the rent"_s), qPrintable(text));
  }

  void whatASaveCanEndIn() {
    struct Case {
      const char* name;
      FileChoice answer;
      bool writes;
      std::optional<QString> trouble;  // the sentence it ends in; empty: the writer's, whatever it says
    };
    const QString unwritable = core_.folder() + u"/no such folder/x.pdf"_s;
    const Case cases[] = {
        {"cancelled", std::optional<QString>(), false, std::nullopt},
        {"the question could not be asked", std::unexpected(u"no window"_s), false,
         english().couldNotAskWhereToSaveIt(testing::isolated(u"no window"_s))},
        {"a place that cannot be written", std::optional(unwritable), false, u""_s},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      HandedIn files;
      files.answer = c.answer;
      Shown shown;
      QVERIFY2(shown.up(files.selector(), plainWords(u"Dear Anna"_s), u"letter.pdf"_s), context);
      shown.save()->click();
      AWAIT_VERIFY(!shown.reading->isSaving());
      QVERIFY2(!shown.reading->savedPath(), context);
      QVERIFY2(!shown.shows(u"the-reading-saved-to"_s), context);
      QVERIFY2(shown.save()->isEnabled(), context);
      QVERIFY2(shown.reading->trouble().has_value() == c.trouble.has_value(), context);
      if (c.trouble && !c.trouble->isEmpty()) QVERIFY2(shown.reading->trouble() == c.trouble, context);
      QVERIFY2(!QFile::exists(unwritable), context);
    }
    QVERIFY(QDir(core_.folder()).entryList({u"*.pdf"_s}).isEmpty());
  }

  // The dialog may go while the question is asked: the answer then touches
  // nothing and writes nothing.
  void closedWhileTheQuestionWaits() {
    HandedIn files;
    files.later.emplace();
    Shown shown;
    QVERIFY(shown.up(files.selector(), plainWords(u"Dear Anna"_s), std::nullopt));
    shown.save()->click();
    QCOMPARE(files.asked, QStringList{u"restored.pdf"_s});
    QTest::keyClick(shown.save(), Qt::Key_Escape);
    QTRY_VERIFY(shown.closed.isDone());
    const QString target = core_.folder() + u"/late.pdf"_s;
    files.later->complete(std::optional(target));
    QCoreApplication::processEvents();
    QTRY_VERIFY(!Overlay::topmostIn(&shown.window));
    QVERIFY(!QFile::exists(target));
  }

  void aDocumentWithNothingToSay() {
    struct Case {
      const char* name;
      ReturnedDocument document;
    };
    const Case cases[] = {
        {"no token in it", plainWords(u"Nothing was protected here."_s)},
        {"every token put back",
         ReturnedDocument({Segment(u"Dear "_s, Piece::words), Segment(u"Anna"_s, Piece::restored)}, 1,
                          VaultState::unlocked, 1, 1, {}, {}, {})},
    };
    for (const Case& c : cases) {
      const QByteArray context = c.name;
      HandedIn files;
      Shown shown;
      QVERIFY2(shown.up(files.selector(), c.document, u"letter.pdf"_s, u"ar"_s), context);
      QVERIFY2(!shown.shows(u"the-reading-still-tokens"_s), context);
      QVERIFY2(shown.reading->findChildren<QWidget*>(u"the-reading-token"_s).isEmpty(), context);
      auto* text = shown.reading->findChild<RestoredText*>(u"the-reading-text"_s);
      QVERIFY2(text->document().toPlainText() == text->accessibleName(), context);
      QVERIFY2(!text->accessibleName().isEmpty(), context);
      const QLabel* summary = shown.label(u"the-reading-summary"_s);
      QVERIFY2(summary->isVisibleTo(shown.reading) && summary->height() > 0, context);
    }
  }
};

}  // namespace quillet::app

QTEST_MAIN(quillet::app::TheReadingTest)
#include "the_reading_test.moc"
