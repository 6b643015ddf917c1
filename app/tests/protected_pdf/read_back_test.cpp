// A protected PDF read back by the core's own document reader, the way a file
// that came back is read: every token whole, words joined by single spaces,
// right-to-left lines in writing order, a footer on every text page and the
// answer line on the last; and a plain PDF of what was read keeps the text
// without any of those lines. Poppler and qpdf check the files themselves.
#include "core/protected_pdf/build_pdf.h"
#include "core/protected_pdf/embedded_font.h"
#include "core/protected_pdf/our_own_lines.h"
#include "core/protected_pdf/save_pdf.h"
#include "core/protected_pdf/token_places.h"
#include "core/sentences.h"
#include "pdf_test_support.h"

#include <QFile>
#include <QGlyphRun>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

using namespace testing;

namespace {

const QString kPerson = u"__Q_AB12_PERSON_1A2B3C4D__"_s;
const QString kIban = u"__Q_AB12_IBAN_5E6F7A8B__"_s;
const QString kAnswerToken = u"__Q_AB12_CUSTOM_9F8E7D6C__"_s;

QString threePages() {
  QString text;
  for (int line = 1; line <= 120; ++line)
    text += u"Line %1 of the lease between %2 and the owner of the flat.\n"_s.arg(line).arg(kPerson);
  return text;
}

QList<KindCount> nineKinds() {
  return {{u"Person"_s, 3},       {u"IBAN"_s, 1},          {u"E-mail address"_s, 2},
          {u"Phone number"_s, 1}, {u"Street address"_s, 1}, {u"Date of birth"_s, 1},
          {u"Company"_s, 1},      {u"Identity card number"_s, 1}, {u"Vehicle registration"_s, 1}};
}

// Words as the reader gives them back: Arabic comes back in the display
// forms it was drawn with, the same letters once compatibility-normalised.
QStringList comparableWords(const QString& text) {
  return wordsOf(text.normalized(QString::NormalizationForm_KC));
}

// The reader ends every page's last line with a line feed.
QStringList linesOf(const QString& page) {
  return (page.endsWith(QChar(u'\n')) ? page.chopped(1) : page).split(QChar(u'\n'));
}

// Names of two to four words in an Arabic letter, each word its own token.
const QStringList kNames = {u"__Q_7C1A_PERSON_14B0__"_s, u"__Q_7C1A_PERSON_1D24__"_s, u"__Q_7C1A_PERSON_EAC7__"_s,
                            u"__Q_7C1A_PERSON_9F03__"_s};

QString tokensSideBySide(qsizetype count) { return kNames.mid(0, count).join(u' '); }

// An Arabic paragraph in which `what` stands again and again, one word
// further along each time and before a long one, so that it comes to stand
// at the lines' edges.
QString anArabicParagraph(const QString& what, int times) {
  static const QStringList words = {u"نرجو"_s,   u"من"_s,  u"حضرتكم"_s, u"التكرم"_s, u"بمراجعة"_s,
                                    u"العقد"_s, u"المرفق"_s, u"مع"_s,   u"المهندس"_s};
  QStringList sentences;
  for (int i = 0; i < times; ++i)
    sentences << words.mid(0, 1 + i % words.size()).join(u' ') + u' ' + what + u" والمستشارين بخصوص المشروع،"_s;
  return sentences.join(u' ');
}

bool isAToken(const QString& word) { return word.startsWith(u"__Q_"_s) && word.endsWith(u"__"_s); }

// Rows of a table written without a blank: a number, then the word and a
// token in turn, each cell after a semicolon. Each row runs over a line, and
// each begins a little further along than the one before, so that the lines
// of some rows end where a token stands.
QString rowsOfCells(const QString& word) {
  QStringList rows;
  int tag = 0x5E60;
  for (int shift = 1; shift <= 12; ++shift) {
    QStringList row{QString(3 * shift, u'0')};
    for (int cell = 0; cell < 4; ++cell)
      row << word << u"__Q_7C1A_IBAN_"_s + QString::number(tag++, 16).toUpper() + u"__"_s;
    rows << row.join(u';');
  }
  return rows.join(u'\n');
}

// Whether the file's font draws the word with fewer glyphs than it has
// characters: a ligature.
bool ligated(const QString& word) {
  const auto font = embeddedFont(10.5);
  if (!font) return false;
  QTextLayout layout(word, *font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) glyphs += run.glyphIndexes().size();
  return glyphs < word.size();
}

// How many tokens side by side a laid-out line ends with, or begins with.
qsizetype tokensAtTheEnd(const QString& line) {
  const QStringList words = wordsOf(line);
  qsizetype count = 0;
  while (count < words.size() && isAToken(words[words.size() - 1 - count])) ++count;
  return count;
}
qsizetype tokensAtTheStart(const QString& line) {
  const QStringList words = wordsOf(line);
  qsizetype count = 0;
  while (count < words.size() && isAToken(words[count])) ++count;
  return count;
}

// What a row says of the lines of its text, as the file lays them out.
enum class Edge {
  groupEndsALine,       // a line ends with the whole group of tokens
  groupBrokenByALine,   // a line ends inside the group, the next begins with the rest
  fullLineBeginsWithIt, // a line that wraps (so is full) begins with tokens
};

bool standsAtAnEdge(const QStringList& lines, Edge edge, qsizetype group) {
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    const qsizetype atTheEnd = tokensAtTheEnd(lines[i]);
    const qsizetype atTheStart = tokensAtTheStart(lines[i + 1]);
    switch (edge) {
      case Edge::groupEndsALine:
        if (atTheEnd == group && atTheStart == 0) return true;
        break;
      case Edge::groupBrokenByALine:
        if (atTheEnd > 0 && atTheStart > 0 && atTheEnd + atTheStart == group) return true;
        break;
      case Edge::fullLineBeginsWithIt:
        if (i > 0 && tokensAtTheStart(lines[i]) >= group && tokensAtTheEnd(lines[i - 1]) == 0) return true;
        break;
    }
  }
  return false;
}

// Where poppler finds each of the words on the first page, left to right.
QList<qreal> leftEdgesOf(const QString& path, const QStringList& words) {
  const ToolRun boxes = runTool(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-bbox"_s, path, u"-"_s});
  static const QRegularExpression word(u"<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"_s);
  QList<qreal> edges;
  for (const QString& wanted : words) {
    for (auto it = word.globalMatch(boxes.out); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      if (match.captured(2) != wanted) continue;
      edges.append(match.captured(1).toDouble());
      break;
    }
  }
  return edges;
}

}  // namespace

class ReadBackTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
  }

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void whatComesBack_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<KindCount>>("kinds");
    QTest::addColumn<int>("textPages");
    // The lines its footer takes before the one of its digest.
    QTest::addColumn<int>("footerLines");
    // The text as the reader gives it back, where it differs from the text.
    QTest::addColumn<QString>("readAs");

    const QList<KindCount> two{{u"Person"_s, 1}, {u"IBAN"_s, 1}};
    QTest::newRow("Latin with tokens")
        << u"en"_s << u"Dear "_s + kPerson + u",\nyour account "_s + kIban + u" is closed.\tSee the terms.\nRegards"_s
        << two << 1 << 1 << QString();
    QTest::newRow("Arabic lines among English ones")
        << u"ar"_s
        << u"Invoice for March\nالسيد "_s + kPerson + u" دفع 1500 ريال في 12 مارس\nشكرا لكم\nThank you, "_s + kIban
        << two << 1 << 1 << QString();
    // DejaVu Sans has no fox: the file shows the font's empty box for it. It
    // has the grinning face, which is drawn. Both read back as nothing at all
    // (no character beyond the first 65,536 is mapped back), and the words on
    // either side keep one space.
    QTest::newRow("emoji") << u"sv"_s << u"Tack 🦊 "_s + kPerson + u" och 😀 hej"_s << two << 1 << 1
                           << u"Tack "_s + kPerson + u" och hej"_s;
    QTest::newRow("paragraphs that wrap")
        << u"en"_s
        << u"The tenant "_s.repeated(3) + (kPerson + u" pays "_s + kIban + u" monthly; "_s).repeated(12) + u"\n"_s +
               (u"المستأجر "_s + kPerson + u" يدفع 1500 ريال شهريا، "_s).repeated(12)
        << two << 1 << 1 << QString();
    QTest::newRow("an empty text") << u"de"_s << QString() << QList<KindCount>{} << 1 << 1 << QString();
    QTest::newRow("three pages") << u"fr"_s << threePages() << QList<KindCount>{{u"Person"_s, 1}} << 3
                                 << 1 << QString();
    QTest::newRow("nine kinds in the footer")
        << u"es"_s << u"Señor "_s + kPerson + u", su cuenta "_s + kIban << nineKinds() << 1 << 2 << QString();
    // The Arabic count takes another form from 11 on, and the footer another
    // balance of Arabic and Latin letters; read back, it is the footer in the
    // order written each time, and the reading drops it.
    const QString letter = u"السيد "_s + kPerson + u" دفع 1500 ريال إلى الحساب "_s + kIban + u"\nشكرا لكم"_s;
    QTest::newRow("an Arabic footer of 10 values")
        << u"ar"_s << letter << QList<KindCount>{{u"شخص"_s, 4}, {u"IBAN"_s, 3}, {u"شركة"_s, 3}} << 1 << 1
        << QString();
    QTest::newRow("an Arabic footer of 11 values")
        << u"ar"_s << letter << QList<KindCount>{{u"شخص"_s, 5}, {u"IBAN"_s, 3}, {u"شركة"_s, 3}} << 1 << 1
        << QString();
    QTest::newRow("an Arabic footer that wraps")
        << u"ar"_s << letter
        << QList<KindCount>{{u"شخص"_s, 12}, {u"شركة"_s, 4}, {u"عميل"_s, 3}, {u"مشروع"_s, 2}, {u"IBAN"_s, 2},
                            {u"E-mail address"_s, 2}, {u"Phone number"_s, 2}, {u"Street address"_s, 1},
                            {u"Date of birth"_s, 1}, {u"Identity card number"_s, 1}, {u"Vehicle registration"_s, 1}}
        << 1 << 2 << QString();
  }

  void whatComesBack() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QList<KindCount>, kinds);
    QFETCH(int, textPages);
    QFETCH(int, footerLines);
    QFETCH(QString, readAs);
    if (readAs.isNull()) readAs = text;

    const PdfStamp stamp{u"q_core 0.1.0 · 2025-03-07 · 1a2b3c4"_s, 5, kinds, sha256OfText(text)};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{text, kAnswerToken, language, stamp});
    QVERIFY(bytes.has_value());
    const QString path = write(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s, *bytes);
    QVERIFY(!path.isEmpty());

    const ToolRun read = readWithTheCore(path);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QStringList pages = read.out.split(QChar(u'\f'));
    QCOMPARE(pages.size(), textPages + 1);

    // Every page ends with the whole footer in the file's language, its
    // digest alone on its last line.
    const QStringList footer = footerParagraphs(sentences::theSentencesAFileCarries(language), stamp);
    for (const QString& page : pages) {
      const QStringList lines = linesOf(page);
      QCOMPARE(lines.last(), stamp.sha256);
      const auto first = std::find_if(lines.cbegin(), lines.cend(),
                                      [](const QString& line) { return line.startsWith(u"q-pdf · "_s); });
      QVERIFY2(first != lines.cend(), qPrintable(page));
      QVERIFY2(lines.cend() - first == footerLines + 1, qPrintable(page));
      QCOMPARE(comparableWords(QStringList(first, lines.cend()).join(u' ')), comparableWords(footer.join(u' ')));
    }
    // The answer page holds the answer line and its footer only.
    QCOMPARE(theDocumentWithoutOurOwnLines({pages.last()}), QString());
    QCOMPARE(linesOf(pages.last()).first(), u"Q-pdf : "_s + kAnswerToken);

    // The text pages give the text back word for word, single spaces only,
    // with no line twice and every token whole.
    const QString body = theDocumentWithoutOurOwnLines({pages.mid(0, textPages).join(QChar(u'\f'))});
    QCOMPARE(comparableWords(body), comparableWords(readAs));
    QVERIFY2(!body.contains(u"  "_s) && !body.contains(QChar(u'\t')), qPrintable(body));
    for (const QString& token : {kPerson, kIban}) QCOMPARE(body.count(token), readAs.count(token));
    if (language == u"ar"_s) {
      // An Arabic line keeps its words in the order they were written.
      const QStringList arabicLine = comparableWords(linesOf(body)[1]);
      QCOMPARE(arabicLine, comparableWords(linesOf(text)[1]));
    }

    // A plain PDF of what came back keeps the text and none of our lines.
    const QString plainPath = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()) + u"-plain.pdf"_s);
    const PdfSaved plain = savePlainPdf(catalogue(u"en"_s), plainPath, {read.out});
    QVERIFY2(plain.path.has_value(), qPrintable(plain.trouble.value_or(QString())));
    const ToolRun plainRead = readWithTheCore(plainPath);
    if (readAs.trimmed().isEmpty()) {
      // Nothing to read: the core refuses an empty document.
      QVERIFY(plainRead.exitCode != 0);
    } else {
      QVERIFY2(plainRead.exitCode == 0, qPrintable(plainRead.err));
      QCOMPARE(comparableWords(plainRead.out), comparableWords(readAs));
      // Each page that came back starts a page again, with room to spare
      // now that it has no footer.
      QCOMPARE(plainRead.out.count(QChar(u'\f')), textPages - 1);
      QVERIFY(!plainRead.out.contains(u"q-pdf"_s, Qt::CaseInsensitive));
      QVERIFY(!plainRead.out.contains(stamp.sha256));
    }
  }

  // A word wider than the line is cut where it must be, but never inside a
  // token: the line ends before it. The layout counts glyphs where it is
  // asked for characters, so a ligature earlier on the line must not carry
  // the line on into the token. Each row first makes sure that a line of the
  // file does end right before a token.
  void aTokenIsNeverCut_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ligature");  // a word on the lines the font draws with a ligature

    QTest::newRow("a word wider than the line")
        << u"en"_s << QString(70, u'x') + kPerson + QString(70, u'y') << QString();
    QTest::newRow("after fl") << u"de"_s << rowsOfCells(u"Pflug"_s) << u"Pflug"_s;
    QTest::newRow("after ffl") << u"de"_s << rowsOfCells(u"Effler"_s) << u"Effler"_s;
    QTest::newRow("after ffi") << u"de"_s << rowsOfCells(u"Offizier"_s) << u"Offizier"_s;
    QTest::newRow("after lam-alef") << u"ar"_s << rowsOfCells(u"عدلان"_s) << u"عدلان"_s;
  }
  void aTokenIsNeverCut() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, ligature);
    if (!ligature.isEmpty()) QVERIFY2(ligated(ligature), qPrintable(ligature));

    const PdfStamp stamp{u"q_core 0.1.0"_s, 1, {{u"IBAN"_s, 1}}, sha256OfText(text)};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{text, kAnswerToken, language, stamp});
    QVERIFY(bytes.has_value());
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    const ToolRun read = readWithTheCore(write(tag + u".pdf"_s, *bytes));
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QStringList lines = linesOf(theDocumentWithoutOurOwnLines({read.out.split(QChar(u'\f')).first()}));
    QVERIFY2(lines.size() > 1, qPrintable(lines.join(u'\n')));
    // Every token whole on a line of its own reading, and the lines together
    // the text again.
    qsizetype whole = 0;
    for (const QString& line : lines) whole += tokenPlaces(line).size();
    QVERIFY2(whole == tokenPlaces(text).size(), qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.join(QString()).normalized(QString::NormalizationForm_KC), QString(text).remove(u'\n'));
    // And the row is about what it says: a line of the file ends right
    // before a token.
    const auto laid = linesOfTheText(text);
    QVERIFY(laid.has_value());
    const auto beginsWithAToken = [](const QString& line) { return line.startsWith(u"__Q_"_s); };
    QVERIFY2(std::any_of(laid->cbegin() + 1, laid->cend(), beginsWithAToken), qPrintable(laid->join(u'\n')));
  }

  // An Arabic line with a token comes back whole and in writing order, also
  // where a token's last part is digits alone (an inverse of the bidi order
  // may move it to the token's front) and where the token's Latin letters
  // outnumber the line's Arabic ones; and so does a line that begins with a
  // Latin word and holds an Arabic one.
  void anArabicLineWithAToken_data() {
    QTest::addColumn<QString>("line");
    const QString words = u"للتواصل معنا بخصوص هذه الفاتورة يرجى الكتابة إلى "_s;
    QTest::newRow("a token whose last part has a letter") << words + u"__Q_AB12_EMAIL_42F6__ شكرا لكم"_s;
    QTest::newRow("a token whose last part is digits alone")
        << words + u"__Q_AB12_EMAIL_4256__ شكرا لكم"_s;
    QTest::newRow("fewer Arabic letters than the token's Latin ones")
        << u"شكرا __Q_AB12_EMAIL_DADBDFED__ لكم"_s;
    // In a line that begins with a Latin word, a number after an Arabic word
    // stands with it, on its left.
    QTest::newRow("a Latin line with an Arabic word and a number") << u"Delivered to الأنبار 43652 for services."_s;
    QTest::newRow("the same with a token after the number")
        << u"Delivered to الأنبار 43652 __Q_AB12_ADDR_5E6F7A8B__ for services."_s;
    QTest::newRow("the same with a token before the Arabic word")
        << u"Delivered to __Q_AB12_PERSON_1A2B3C4D__ in الأنبار 43652 for services."_s;
  }
  void anArabicLineWithAToken() {
    QFETCH(QString, line);
    const PdfStamp stamp{u"q_core 0.1.0"_s, 1, {{u"E-mail"_s, 1}}, sha256OfText(line)};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{line, kAnswerToken, u"ar"_s, stamp});
    QVERIFY(bytes.has_value());
    const ToolRun read =
        readWithTheCore(write(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + u".pdf"_s, *bytes));
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QString readLine = linesOf(read.out.split(QChar(u'\f')).first()).first();
    QCOMPARE(comparableWords(readLine), comparableWords(line));
  }

  // An Arabic letter whose names of two to four words, each word a token, fall
  // at the ends of its lines comes back whole: every token, the words in the
  // order written, and a number's groups in theirs. Each row first makes sure
  // that what it is about does stand at a line's edge in the file.
  void anArabicLetterComesBackWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("number");  // a number in groups, drawn in order

    for (const int count : {1, 2, 3}) {
      QTest::addRow("%d side by side at a line's end", count)
          << anArabicParagraph(u"المهندس "_s + tokensSideBySide(count), 27) << int(Edge::groupEndsALine) << count
          << QString();
    }
    QTest::newRow("a line's end among three side by side")
        << anArabicParagraph(u"المهندس "_s + tokensSideBySide(3), 27) << int(Edge::groupBrokenByALine) << 3
        << QString();
    QTest::newRow("a full line that begins with tokens")
        << anArabicParagraph(u"المهندس "_s + tokensSideBySide(4), 27) << int(Edge::fullLineBeginsWithIt) << 2
        << QString();
    // A letter and the marks over it are one cluster of several glyphs.
    QTest::newRow("marks over the letters")
        << anArabicParagraph(u"سيُحوّل إلى "_s + tokensSideBySide(2), 27) << int(Edge::groupEndsALine) << 2
        << QString();
    QTest::newRow("a spaced number")
        << anArabicParagraph(u"السيد "_s + tokensSideBySide(2) + u" هاتف 02 2345 6789"_s, 21)
        << int(Edge::groupEndsALine) << 2 << u"02 2345 6789"_s;
  }
  void anArabicLetterComesBackWhole() {
    QFETCH(QString, text);
    QFETCH(int, edge);
    QFETCH(int, group);
    QFETCH(QString, number);

    const auto lines = linesOfTheText(text);
    QVERIFY(lines.has_value());
    QVERIFY2(standsAtAnEdge(*lines, Edge(edge), group), qPrintable(lines->join(u'\n')));

    const PdfStamp stamp{u"q_core 0.1.0"_s, 4, {{u"Person"_s, 4}}, sha256OfText(text)};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{text, kAnswerToken, u"ar"_s, stamp});
    QVERIFY(bytes.has_value());
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u'\'');
    const QString path = write(tag + u".pdf"_s, *bytes);
    QVERIFY(!path.isEmpty());
    const ToolRun read = readWithTheCore(path);
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    const QStringList pages = read.out.split(QChar(u'\f'));
    const QString body = theDocumentWithoutOurOwnLines({pages.mid(0, pages.size() - 1).join(QChar(u'\f'))});
    // Every token whole, as often as written, and nothing like a broken one.
    for (const QString& name : kNames) QVERIFY2(body.count(name) == text.count(name), qPrintable(name + u'\n' + body));
    QCOMPARE(body.count(u"__Q_"_s), text.count(u"__Q_"_s));
    QCOMPARE(comparableWords(body), comparableWords(text));

    if (!number.isEmpty()) {
      // On the page, the groups stand left to right, as the columns show them.
      const QStringList groups = number.split(u' ');
      const QList<qreal> edges = leftEdgesOf(path, groups);
      QCOMPARE(edges.size(), groups.size());
      QVERIFY2(std::is_sorted(edges.cbegin(), edges.cend()), qPrintable(number));
    }

    // The reading's plain PDF of what came back reads back the same.
    const QString plainPath = dir_.filePath(tag + u"-plain.pdf"_s);
    const PdfSaved plain = savePlainPdf(catalogue(u"ar"_s), plainPath, {read.out});
    QVERIFY2(plain.path.has_value(), qPrintable(plain.trouble.value_or(QString())));
    const ToolRun plainRead = readWithTheCore(plainPath);
    QVERIFY2(plainRead.exitCode == 0, qPrintable(plainRead.err));
    QCOMPARE(comparableWords(plainRead.out), comparableWords(text));
  }

  void theToolsFindASoundFile() {
    const PdfStamp stamp{u"q_core 0.1.0"_s, 120, {{u"Person"_s, 1}}, sha256OfText(threePages())};
    const auto bytes = buildProtectedPdf(ProtectedPdfContent{threePages(), kAnswerToken, u"ar"_s, stamp});
    QVERIFY(bytes.has_value());
    const QString path = write(u"tools.pdf"_s, *bytes);

    const ToolRun info = runTool(u"pdfinfo"_s, {path});
    QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    QVERIFY2(info.err.isEmpty(), qPrintable(info.err));
    QVERIFY2(info.out.contains(QRegularExpression(u"^Page size: +595 x 842 pts \\(A4\\)$"_s,
                                                   QRegularExpression::MultilineOption)),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(u"^Pages: +4$"_s, QRegularExpression::MultilineOption)),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(u"^Title: *$"_s, QRegularExpression::MultilineOption)),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QRegularExpression(u"^Creator: *$"_s, QRegularExpression::MultilineOption)),
             qPrintable(info.out));

    // One font, DejaVu Sans, embedded as TrueType with a map back to Unicode.
    const ToolRun fonts = runTool(u"pdffonts"_s, {path});
    QVERIFY2(fonts.exitCode == 0 && fonts.err.isEmpty(), qPrintable(fonts.err));
    const QStringList rows = fonts.out.split(QChar(u'\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(rows.size(), 1);
    const QStringList columns = rows.first().split(QRegularExpression(u"\\s{2,}"_s));
    QVERIFY2(columns.value(0).endsWith(u"DejaVuSans"_s), qPrintable(rows.first()));
    QVERIFY2(columns.value(1) == u"CID TrueType"_s, qPrintable(rows.first()));
    QVERIFY2(rows.first().contains(QRegularExpression(u"Identity-H\\s+yes\\s+\\S+\\s+yes"_s)), qPrintable(rows.first()));

    const ToolRun check = runTool(u"qpdf"_s, {u"--check"_s, path});
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    QVERIFY2(check.out.contains(u"No syntax or stream encoding errors found"_s), qPrintable(check.out));
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_MAIN(quillet::app::protected_pdf::ReadBackTest)
#include "read_back_test.moc"
