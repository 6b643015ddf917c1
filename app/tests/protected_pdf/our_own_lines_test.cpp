// A restored text without the lines a protected PDF added to it: footers,
// wrapped or not, their digests, and the answer line.
#include "core/protected_pdf/our_own_lines.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

namespace {

// Has the form of a SHA-256 digest, 64 hex digits. The rows use it for its shape only; it is not
// compared with the hash of their texts.
const QString kDigest = u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s;

}  // namespace

// Each row gives a text in pieces. The pieces are joined before lines are told apart, since one
// line may run over several of them, as "Dear ", "Anna Berg" and "," do below.
class OurOwnLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void ourLinesGo_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("kept");
    // Of the five joined lines the footer, the digest and the answer line go. The blank line and
    // "after" remain, which is why the result starts with a line feed.
    QTest::newRow("footer, digest, blank line, answer: the blank line stays")
        << QStringList{u"q-pdf · protected copy · q_core 0.1.0 · 3 places replaced\n"_s, kDigest,
                       u"\n\nQ-pdf : Quillet-svara\nafter"_s}
        << u"\nafter"_s;
    QTest::newRow("text before a footer")
        << QStringList{u"Dear "_s, u"Anna Berg"_s, u",\nthe lease.\nq-pdf · protected copy · sha256 of the text\n"_s,
                       kDigest}
        << u"Dear Anna Berg,\nthe lease."_s;
    // The digest is the third line below the one starting with Q-PDF, just near enough to count as
    // the footer's, so the wrapped lines between them go too.
    QTest::newRow("a footer wrapped over three lines, then the next page")
        << QStringList{u"page one\nQ-PDF · geschützte Kopie · q_core 0.1.0 · 12 Stellen ersetzt, 9 Werte (E-Mail ×1,\n"
                       u"IBAN ×1, Person ×3, Telefon ×1, Ort ×1, Firma ×1,\nDatum ×1) · sha256 des geschützten Textes\n"_s
                           + kDigest + u"\npage two"_s}
        << u"page one\npage two"_s;
    // Here the digest is the fourth line down. Only the q-pdf line goes, because b, c and d could
    // be the document's own text.
    QTest::newRow("a digest further than three lines down is not the footer's")
        << QStringList{u"q-pdf · a\nb\nc\nd\n"_s + kDigest + u"\ne"_s} << u"b\nc\nd\n"_s + kDigest + u"\ne"_s;
    // A document may hold a hash of its own, so a digest line goes only when a footer stands above
    // it.
    QTest::newRow("a digest the footer did not leave stays")
        << QStringList{u"text\n"_s + kDigest} << u"text\n"_s + kDigest;
    QTest::newRow("digest lines right after a footer go")
        << QStringList{u"q-pdf · copy\n"_s + kDigest + u"\n"_s + kDigest + u"\nrest"_s} << u"rest"_s;
    // This digest has 32 hex digits, not 64, and still goes.
    QTest::newRow("lines are compared in lower case")
        << QStringList{u"Q-PDF · COPY\nABCDEF0123456789ABCDEF0123456789\nrest"_s} << u"rest"_s;
    // Trimming serves the comparison only: the kept lines hold their indent, while blanks and line
    // feeds at the very end of the result are cut.
    QTest::newRow("lines are compared trimmed and kept as they were")
        << QStringList{u"  indented\n   q-pdf · copy\n  "_s + kDigest + u"  \n\tnext  \n\n"_s}
        << u"  indented\n\tnext"_s;
    QTest::newRow("a page break after the digest stays a page break")
        << QStringList{u"one\nq-pdf · copy\n"_s + kDigest + u"\ftwo"_s} << u"one\ftwo"_s;
    // With the answer page gone nothing follows the page break, so it is cut from the end too.
    QTest::newRow("the answer page of a file read back")
        << QStringList{u"one\nq-pdf · copy\n"_s + kDigest + u"\fQ-pdf : Quillet-svara\nq-pdf · copy\n"_s + kDigest}
        << u"one"_s;
    QTest::newRow("a text of its own lines only is empty") << QStringList{u"Q-pdf : x"_s} << QString();
    QTest::newRow("no pieces") << QStringList{} << QString();
  }
  void ourLinesGo() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, kept);
    QCOMPARE(theDocumentWithoutOurOwnLines(pieces), kept);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_GUILESS_MAIN(quillet::app::protected_pdf::OurOwnLinesTest)
#include "our_own_lines_test.moc"
