// A protected PDF of what the core took out of a document, brought back and
// read by the core as a document that came back: every token found whole and
// put back, the answer page known as its conversation's, and the text with
// its values again, word for word; the core's reader finds the same tokens
// in the file. A plain PDF of what came back keeps the text and none of the
// file's own lines.
#include "core/kind_labels.h"
#include "core/protected_pdf/build_pdf.h"
#include "core/protected_pdf/our_own_lines.h"
#include "core/protected_pdf/payload_content.h"
#include "core/protected_pdf/save_pdf.h"
#include "core/sentences.h"
#include "pdf_test_support.h"
#include "support/every_finding.h"
#include "support/real_core.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

using namespace testing;

namespace {

QString threePages() {
  QString text;
  for (int line = 1; line <= 120; ++line)
    text += u"Ligne %1 du bail : le loyer est versé sur le compte FR76 3000 6000 0112 3456 7890 189.\n"_s.arg(line);
  return text;
}

QString anArabicLetter() {
  QString text = u"السادة شركة الأمل للتجارة المحترمين،\n"_s;
  for (int i = 0; i < 3; ++i) {
    text += u"نرجو من المهندس يوسف عبدالله القحطاني مراجعة العقد مع السيدة فاطمة الزهراء قبل الموعد، "
            u"ثم إرسال النسخة إلى الأستاذ محمد بن سعيد العلي والسيد خالد العمري بعد التوقيع. "_s;
  }
  return text + u"\nمع التحية، سارة الحربي\n"_s;
}

// Every token of the text, each once.
QSet<QString> tokensIn(const QString& text) {
  static const QRegularExpression token(u"__Q_[A-Z0-9_]+__"_s);
  QSet<QString> found;
  for (auto it = token.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
  return found;
}

QStringList textsOf(const QList<Segment>& segments) {
  QStringList texts;
  for (const Segment& segment : segments) texts.append(segment.text());
  return texts;
}

// Words as they come back: Arabic in the display forms it was drawn with,
// the same letters once compatibility-normalised.
QStringList comparableWords(const QString& text) { return wordsOf(text.normalized(QString::NormalizationForm_KC)); }

QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
}

}  // namespace

class CameBackTest : public app::testing::RealCoreTestCase {
  Q_OBJECT

 private slots:
  void whatComesBack_data() {
    QTest::addColumn<QString>("pack");
    QTest::addColumn<QString>("document");
    // The document as it reads back, where it differs from the document.
    QTest::addColumn<QString>("readAs");
    QTest::addColumn<int>("textPages");
    // The least number of kinds the footer names.
    QTest::addColumn<int>("kinds");

    QTest::newRow("Latin with tokens")
        << u"en"_s
        << u"Dear Anna Schneider,\nplease pay the rent to DE89 3704 0044 0532 0130 00 by Friday.\n"
           u"Write to anna.schneider@example.com if anything is unclear.\nRegards"_s
        << QString() << 1 << 2;
    QTest::newRow("Arabic lines among English ones")
        << u"ar"_s
        << u"Invoice for March\nدفع المستأجر 1500 ريال في 12 مارس إلى الحساب SA03 8000 0000 6080 1016 7519\n"
           u"للتواصل معنا بخصوص هذه الفاتورة يرجى الكتابة إلى info@example.sa شكرا لكم\nThank you"_s
        << QString() << 1 << 2;
    // DejaVu Sans has no fox: the file shows the font's empty box for it. It
    // has the grinning face, which is drawn. Neither reads back (no character
    // beyond the first 65,536 is mapped back), and the words on either side
    // keep one space.
    QTest::newRow("emoji")
        << u"sv"_s << u"Hej 🦊 betala till SE45 5000 0000 0583 9825 7466 😀 i dag."_s
        << u"Hej betala till SE45 5000 0000 0583 9825 7466 i dag."_s << 1 << 1;
    QTest::newRow("three pages") << u"fr"_s << threePages() << QString() << 3 << 1;
    // Names of two to four words, side by side once protected, in a letter
    // long enough that some of them stand at its lines' ends.
    QTest::newRow("an Arabic letter") << u"ar"_s << anArabicLetter() << QString() << 1 << 1;
    QTest::newRow("nine kinds in the footer")
        << u"de"_s
        << u"Kunde: Anna Schneider, geboren am 12.03.1980, bei der Müller Logistik GmbH.\n"
           u"Anschrift: Hauptstraße 12, 10115 Berlin. Telefon: +49 30 1234567.\n"
           u"E-Mail: anna.schneider@example.com. IBAN: DE89 3704 0044 0532 0130 00.\n"
           u"Kundennummer: KD-483920. Steuer-ID: 12 345 678 901.\n"_s
        << QString() << 1 << 9;
  }

  void whatComesBack() {
    QFETCH(QString, pack);
    QFETCH(QString, document);
    QFETCH(QString, readAs);
    QFETCH(int, textPages);
    QFETCH(int, kinds);
    if (readAs.isNull()) readAs = document;

    // A conversation in the document's language, the document in it with
    // every finding protected, and its payload taken out.
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    QVERIFY(created.is<VaultUnlockOutcome_Unlocked>());
    AWAIT_VALUE(home, api::homeSnapshot());
    rememberKinds(home.kinds());
    AWAIT_VALUE(session, api::openSession(std::nullopt, pack));
    AWAIT_VALUE(conversation, api::conversationBegin(u"Lease"_s, session));
    AWAIT_VALUE(imported, api::importDocument(session, u"lease.txt"_s, document.toUtf8(), DocumentKind::txt));
    QCOMPARE(imported.text(), document);
    const auto answered = app::testing::answerEveryWaitingFinding(session, FindingAnswer::protect);
    QVERIFY2(answered.has_value(), qPrintable(answered ? QString() : answered.error()));
    AWAIT_VALUE(payload, api::payloadToTakeOut(session));
    QVERIFY(payload.answerPageToken().has_value());
    const QString answerToken = *payload.answerPageToken();
    const QSet<QString> tokens = tokensIn(payload.text());
    QVERIFY2(!tokens.isEmpty(), qPrintable(payload.text()));

    const auto version = core::coreVersion();
    QVERIFY(version.has_value());
    const ProtectedPdfContent content = protectedPdfContent(payload, conversation.pack(), *version, kindName);
    QVERIFY2(content.stamp.kinds.size() >= kinds, qPrintable(payload.text()));
    const auto bytes = buildProtectedPdf(content);
    QVERIFY(bytes.has_value());
    const QString path = writeFile(QDir(core_.folder()).filePath(u"lease-protected.pdf"_s), *bytes);
    QVERIFY(!path.isEmpty());

    // The core's reader finds every token of the payload whole, as often as
    // the payload holds it, and the answer line on the last page.
    const ToolRun read = readWithTheCore(path);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    QCOMPARE(tokensIn(read.out), tokens + QSet<QString>{answerToken});
    for (const QString& token : tokens) {
      QCOMPARE(read.out.count(token), payload.text().count(token));
    }
    const QStringList pages = read.out.split(QChar(u'\f'));
    QCOMPARE(pages.size(), textPages + 1);
    // Its own lines speak the conversation's language (an Arabic footer reads
    // back from "q-pdf ·" to its digest, its runs not in their order).
    const bool footerInOrder = sentences::theWayALanguageIsRead(pack) == Qt::LeftToRight;
    const QString footer =
        footerInOrder ? sentences::theSentencesAFileCarries(pack).qPdfProtectedCopy() + u" · "_s : u"q-pdf · "_s;
    for (const QString& page : pages) QVERIFY2(page.contains(footer), qPrintable(page));
    QVERIFY(pages.last().startsWith(u"Q-pdf : "_s + answerToken));

    // Read back as a document that came back: every token put back, the
    // answer page its conversation's, and the document's words again.
    AWAIT_VALUE(back, api::readADocumentThatCameBack(*bytes, DocumentKind::pdf));
    QCOMPARE(back.stillTokens(), QList<QString>{});
    // The answer page's token is put back too, but counts as none of the
    // document's.
    QCOMPARE(back.tokens(), quint32(tokens.size()));
    QCOMPARE(back.restored(), back.tokens());
    QCOMPARE(back.from().size(), 1);
    QCOMPARE(back.from().first().name(), conversation.name());
    QCOMPARE(back.from().first().restored(), back.tokens());
    QVERIFY(back.from().first().answerPage());
    const QString body = theDocumentWithoutOurOwnLines(textsOf(back.segments()));
    QCOMPARE(comparableWords(body), comparableWords(readAs));
    QVERIFY2(!body.contains(u"  "_s) && !body.contains(QChar(u'\t')), qPrintable(body));

    // A plain PDF of what came back: the text, none of the file's lines.
    const QString plainPath = QDir(core_.folder()).filePath(u"lease-restored.pdf"_s);
    const PdfSaved plain = savePlainPdf(catalogue(u"en"_s), plainPath, textsOf(back.segments()));
    QVERIFY2(plain.path.has_value(), qPrintable(plain.trouble.value_or(QString())));
    const ToolRun plainRead = readWithTheCore(plainPath);
    QVERIFY2(plainRead.exitCode == 0, qPrintable(plainRead.err));
    QCOMPARE(comparableWords(plainRead.out), comparableWords(readAs));
    QCOMPARE(plainRead.out.count(QChar(u'\f')), textPages - 1);
    for (const QString& ours : {u"q-pdf"_s, u"Quillet-svara"_s, content.stamp.sha256, u"__Q_"_s})
      QVERIFY2(!plainRead.out.contains(ours, Qt::CaseInsensitive), qPrintable(ours));
  }

  // A document taken out with no text of its own left to show still gives a
  // text page with its footer and the answer page, and the core knows the
  // answer page as its conversation's.
  void anEmptyTextStillCarriesTheAnswerPage() {
    AWAIT_VALUE(created, api::vaultCreateWithPassphrase(u"a passphrase of some length"_s));
    QVERIFY(created.is<VaultUnlockOutcome_Unlocked>());
    AWAIT_VALUE(session, api::openSession(std::nullopt, u"de"_s));
    AWAIT_VALUE(conversation, api::conversationBegin(u"Leer"_s, session));
    AWAIT_VALUE(imported, api::importDocument(session, u"leer.txt"_s, QByteArray("Guten Tag."), DocumentKind::txt));
    Q_UNUSED(imported);
    AWAIT_VALUE(payload, api::payloadToTakeOut(session));
    QVERIFY(payload.answerPageToken().has_value());

    const PdfStamp stamp{u"q_core"_s, 0, {}, sha256OfText(QString())};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{QString(), payload.answerPageToken(), u"de"_s, stamp});
    QVERIFY(bytes.has_value());
    AWAIT_VALUE(back, api::readADocumentThatCameBack(*bytes, DocumentKind::pdf));
    QCOMPARE(back.tokens(), 0u);
    QCOMPARE(back.stillTokens(), QList<QString>{});
    QCOMPARE(back.from().size(), 1);
    QCOMPARE(back.from().first().name(), conversation.name());
    QVERIFY(back.from().first().answerPage());
    const QStringList pages = textsOf(back.segments()).join(QString()).split(QChar(u'\f'));
    QCOMPARE(pages.size(), 2);
    QVERIFY2(pages.first().contains(u"q-pdf · "_s), qPrintable(pages.first()));
    QCOMPARE(theDocumentWithoutOurOwnLines(textsOf(back.segments())), QString());
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_MAIN(quillet::app::protected_pdf::CameBackTest)
#include "came_back_test.moc"
