// The footer of a protected PDF: its kinds sorted by code units, its counts,
// the digest of the protected text, and that digest alone on the last line.
#include "core/protected_pdf/build_pdf.h"
#include "core/protected_pdf/pdf_stamp.h"
#include "core/sentences.h"

#include "pdf_test_support.h"

#include "lookup_app_localizations.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app::protected_pdf {

using testing::catalogue;

namespace {

// Fixes all but the kinds: 7 places replaced, and the digest of "abc". Stamps made here therefore
// share one digest, whatever their kinds.
PdfStamp stampOf(QList<KindCount> kinds) {
  return PdfStamp{u"q_core 0.1.0 · 2025-03-07 · 1a2b3c4"_s, 7, std::move(kinds), sha256OfText(u"abc"_s)};
}

}  // namespace

// Checks the stamp from its parts upwards: digest, sorted kinds, the one-line form, then the
// footer's paragraphs. Expected texts are spelled out for English and German; the loop over all
// supported languages checks only the footer's structure.
class PdfStampTest : public QObject {
  Q_OBJECT

 private slots:
  void theDigestIsOfTheUtf8Bytes() {
    QCOMPARE(sha256OfText(QString()), u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
    // ASCII text has the same bytes in Latin-1 and UTF-8, so it is the "é" below that pins the
    // encoding.
    QCOMPARE(sha256OfText(u"abc"_s), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    // "é" is two bytes in UTF-8, C3 A9.
    QCOMPARE(sha256OfText(u"é"_s), u"4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"_s);
  }

  void kindsAreSortedByCodeUnitsAndCounted() {
    const AppLocalizations english = catalogue(u"en"_s);
    // Code units put capitals before small letters and Ä (U+00C4) after both, so "email" follows
    // "Person" and "Ärende" comes last. The order does not depend on the language. The values add
    // up to 3 + 1 + 2 + 1 + 4 = 11.
    const PdfStamp stamp = stampOf({{u"Person"_s, 3}, {u"E-mail"_s, 1}, {u"IBAN"_s, 2}, {u"Ärende"_s, 1}, {u"email"_s, 4}});
    QCOMPARE(stamp.values(), 11u);
    QCOMPARE(stamp.kindsIn(english), u"E-mail ×1, IBAN ×2, Person ×3, email ×4, Ärende ×1"_s);
    QCOMPARE(stampOf({}).kindsIn(english), u"none"_s);
    QCOMPARE(stampOf({}).values(), 0u);
    // 4294967295 is the largest 32-bit unsigned number. Adding 5 would wrap round to 4, so the sum
    // stays at the maximum.
    QCOMPARE(stampOf({{u"A"_s, 4294967295u}, {u"B"_s, 5}}).values(), 4294967295u);
  }

  void theLineSaysWhatWasReplaced() {
    const PdfStamp stamp = stampOf({{u"Person"_s, 1}});
    // The 7 places come from the stamp's own count and the 1 value from the sum over its kinds, so
    // the two may differ.
    QCOMPARE(stamp.lineIn(catalogue(u"en"_s)),
             u"q_core 0.1.0 · 2025-03-07 · 1a2b3c4 · 7 places replaced, 1 value (Person ×1) · sha256 of the "
             u"protected text "_s + stamp.sha256);
    QCOMPARE(stampOf({}).lineIn(catalogue(u"de"_s)),
             u"q_core 0.1.0 · 2025-03-07 · 1a2b3c4 · 7 Stellen ersetzt, 0 Werte (keine) · sha256 des geschützten "
             u"Textes "_s + stamp.sha256);
  }

  void theDigestStandsAloneOnTheFootersLastLine() {
    const PdfStamp stamp = stampOf({{u"Person"_s, 1}});
    for (const QString& language : supportedLanguages()) {
      const QStringList paragraphs = footerParagraphs(catalogue(language), stamp);
      QVERIFY2(paragraphs.size() == 2, qPrintable(language));
      // The prefix is the same in every language. Removing the footer from a restored text relies
      // on it, and on the digest having a line to itself.
      QVERIFY2(paragraphs.first().startsWith(u"q-pdf · "_s), qPrintable(language));
      QVERIFY2(!paragraphs.first().contains(stamp.sha256), qPrintable(language));
      QCOMPARE(paragraphs.last(), stamp.sha256);
    }
    QCOMPARE(footerParagraphs(catalogue(u"en"_s), stamp).first(),
             u"q-pdf · protected copy · q_core 0.1.0 · 2025-03-07 · 1a2b3c4 · 7 places replaced, 1 value "
             u"(Person ×1) · sha256 of the protected text"_s);
  }

  void theFilesSentencesAreItsLanguagesOrEnglish() {
    QCOMPARE(sentences::theSentencesAFileCarries(u"ar"_s).localeName(), u"ar"_s);
    QCOMPARE(sentences::theSentencesAFileCarries(u"sv"_s).localeName(), u"sv"_s);
    // A language without a catalogue falls back to English, as do an empty and an absent one.
    QCOMPARE(sentences::theSentencesAFileCarries(u"fi"_s).localeName(), u"en"_s);
    QCOMPARE(sentences::theSentencesAFileCarries(QString()).localeName(), u"en"_s);
    QCOMPARE(sentences::theSentencesAFileCarries(std::nullopt).localeName(), u"en"_s);
  }
};

}  // namespace quillet::app::protected_pdf

QTEST_GUILESS_MAIN(quillet::app::protected_pdf::PdfStampTest)
#include "pdf_stamp_test.moc"
