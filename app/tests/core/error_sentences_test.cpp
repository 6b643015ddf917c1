// Every error the core can report, as the sentence the user reads, in English
// and in Arabic: each variant of the error, of the document refusals and of
// the network refusals, and the edge cases of the core's own reasons (blanks
// around them, a stop or none, nothing at all); a stored conversation's file
// that cannot be read, said as the session's, and a keep the disk refused,
// said as changes not saved yet. The texts are the catalogue's as its
// translators pinned them.
#include "core/messages.h"

#include "languages.h"
#include "support/sentences.h"

#include <QSet>
#include <QTest>

#include <cstddef>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {

using testing::catalogueOf;

namespace {

// Builds the core's errors by hand and compares the sentences the messages functions make of them,
// whole, with pinned texts. One constant table pairs an error with its English and Arabic
// sentence, and three tests share it: one checks it row by row, one runs it through the other
// languages of the application, and one gathers the variant tags from it. The remaining tests
// bring small tables of their own for failed calls, chosen files, stored sessions, refused keeps
// and the handling of reasons and names. No core runs here, so an error's text is whatever the row
// gives it.
struct Case {
  const char* name;
  ApiError error;
  // Zero-terminated UTF-16, so it becomes a QString through fromUtf16 without a length and can be
  // viewed by QStringView without a copy.
  const char16_t* english;
  // Equal to the English text only where the sentence consists of the core's own words.
  // everyLanguageSaysItInItsOwnWords reads that equality as a mark, so a row whose two texts are
  // alike by accident would make that test demand the English sentence in every language.
  const char16_t* arabic;
};

// The table is built on the first call and the same object is returned by reference from then on,
// so a row's index means the same error in the function that lists the rows and in the test that
// runs them. Callers may keep references to its rows, since nothing changes the vector afterwards.
const std::vector<Case>& sentenceTable() {
  // Some variants have several rows because their sentence depends on the value. One open
  // suggestion has a singular sentence, while 0 and 2 share the plural. Milliseconds are cut to
  // whole seconds, not rounded: 20000 reads as 20 and 1999 as 1. A blank reason gives the general
  // sentence for inputRefused and notFound, but "the reason was not reported" for storageRefused
  // and storagePermissionsKept. A detail replaces the sentence of malformedDocument and
  // insecureUrl, and is left out for encryptedPdf, redirected and unreachable.
  static const std::vector<Case> table{
      {"notImplemented", ApiError(ApiError_NotImplemented()),
       u"This part of Quillet is not built yet.",
       u"هذا الجزء من Quillet لم يُبنَ بعد."},
      {"invalidSession", ApiError(ApiError_InvalidSession()),
       u"That session is no longer open. Start a new one.",
       u"تلك الجلسة لم تعد مفتوحة. ابدأ جلسة جديدة."},
      {"invalidHandle", ApiError(ApiError_InvalidHandle()),
       u"This request is no longer current. Review the text again before sending.",
       u"هذا الطلب لم يعد صالحاً. راجِع النصّ من جديد قبل الإرسال."},
      {"stalePayload", ApiError(ApiError_StalePayload(4, 5)),
       u"The document changed after this request was prepared. Review it again, so that what you send is what you last saw.",
       u"تغيّرت الوثيقة بعد تجهيز هذا الطلب. راجِعها من جديد، حتى يكون ما ترسله هو ما رأيته آخر مرّة."},
      {"vaultLocked", ApiError(ApiError_VaultLocked()),
       u"Your vault is locked. Unlock it to use what it knows.",
       u"خزنتك مقفلة. افتحها لتستعمل ما تعرفه الخزنة."},
      {"providerUnavailable", ApiError(ApiError_ProviderUnavailable(u"openai"_s)),
       u"That AI provider is not available in this build.",
       u"مزوّد الذكاء الاصطناعي ذاك غير متاح في هذا الإصدار."},
      {"openSuggestions 1", ApiError(ApiError_OpenSuggestions(1)),
       u"One word waits for your answer — nothing left Q.",
       u"كلمةٌ واحدة تنتظر قرارك — ولم يغادر Q شيء."},
      {"openSuggestions 0", ApiError(ApiError_OpenSuggestions(0)),
       u"0 words wait for your answer — nothing left Q.",
       u"كلماتٌ عددها 0 تنتظر قرارك — ولم يغادر Q شيء."},
      {"openSuggestions 2", ApiError(ApiError_OpenSuggestions(2)),
       u"2 words wait for your answer — nothing left Q.",
       u"كلماتٌ عددها 2 تنتظر قرارك — ولم يغادر Q شيء."},
      {"inputRefused, blanks around, no stop", ApiError(ApiError_InputRefused(u"  that name is already taken \n"_s)),
       u"That name is already taken.",
       u"That name is already taken."},
      {"inputRefused, ends with a stop", ApiError(ApiError_InputRefused(u"that name is already taken."_s)),
       u"That name is already taken.",
       u"That name is already taken."},
      {"inputRefused, blanks alone", ApiError(ApiError_InputRefused(u" \t "_s)),
       u"Something went wrong. Quillet did not complete the action.",
       u"حدث خطأ ما. لم يُكمل Quillet الإجراء."},
      {"notFound", ApiError(ApiError_NotFound(u"no identity has that number"_s)),
       u"No identity has that number.",
       u"No identity has that number."},
      {"notFound, empty", ApiError(ApiError_NotFound(QString())),
       u"Something went wrong. Quillet did not complete the action.",
       u"حدث خطأ ما. لم يُكمل Quillet الإجراء."},
      {"vaultAbsent", ApiError(ApiError_VaultAbsent()),
       u"There is no vault on this device yet. Create one to keep anything for tomorrow.",
       u"لا خزنة على هذا الجهاز بعد. أنشئ واحدة لتحفظ أي شيء للغد."},
      {"vaultAlreadyExists", ApiError(ApiError_VaultAlreadyExists()),
       u"A vault already exists on this device, and Quillet will not write over it.",
       u"توجد خزنة على هذا الجهاز مسبقاً، ولن يكتب Quillet فوقها."},
      {"storageRefused, ends with a stop", ApiError(ApiError_StorageRefused(u" The path is a directory, not a file. "_s)),
       u"Quillet will not use that location — \u2068the path is a directory, not a file\u2069.",
       u"لن يستعمل Quillet ذلك الموقع — \u2068the path is a directory, not a file\u2069."},
      {"storageRefused, empty", ApiError(ApiError_StorageRefused(QString())),
       u"Quillet will not use that location — the reason was not reported.",
       u"لن يستعمل Quillet ذلك الموقع — لم يُذكر السبب."},
      {"vaultChangedElsewhere", ApiError(ApiError_VaultChangedElsewhere()),
       u"Another copy of Quillet changed this vault. Close that window, or lock and unlock here to take in its work.",
       u"غيّرت نسخةٌ أخرى من Quillet هذه الخزنة. أغلِق تلك النافذة، أو أقفِل الخزنة وافتحها هنا لتأخذ ما أنجزته تلك النسخة."},
      {"sessionChangedElsewhere", ApiError(ApiError_SessionChangedElsewhere()),
       u"This session's file on your disk was not written by this window, so Quillet did not write over it. Close the other copy, or lock and unlock here to read what it wrote.",
       u"ملفّ هذه الجلسة على قرصك لم تكتبه هذه النافذة، لذا لم يكتب Quillet فوقه. أغلِق النسخة الأخرى، أو أقفِل الخزنة وافتحها هنا لقراءة ما كتبته تلك النسخة."},
      {"storagePermissionsKept", ApiError(ApiError_StoragePermissionsKept(u"Others may write to the folder."_s)),
       u"Quillet will not change a permission you set, so nothing was saved — \u2068others may write to the folder\u2069. Change the permission yourself, or choose another folder.",
       u"لن يغيّر Quillet إذناً ضبطتَه، لذا لم يُحفظ شيء — \u2068others may write to the folder\u2069. غيِّر الإذن بنفسك، أو اختر مجلّداً آخر."},
      {"storagePermissionsKept, empty", ApiError(ApiError_StoragePermissionsKept(u"  "_s)),
       u"Quillet will not change a permission you set, so nothing was saved — the reason was not reported. Change the permission yourself, or choose another folder.",
       u"لن يغيّر Quillet إذناً ضبطتَه، لذا لم يُحفظ شيء — لم يُذكر السبب. غيِّر الإذن بنفسك، أو اختر مجلّداً آخر."},
      {"documentRefused scannedPdfNoTextLayer 1", ApiError(ApiError_DocumentRefused(Refusal(Refusal_ScannedPdfNoTextLayer(1)), QString())),
       u"This PDF is a picture of a page with no text in it, so nothing could be read — and Quillet will not import a document it cannot see.",
       u"ملفّ PDF هذا صورةٌ لصفحة لا نصّ فيها، لذا تعذّرت قراءة أي شيء — ولن يستورد Quillet وثيقةً لا يستطيع رؤيتها."},
      {"documentRefused scannedPdfNoTextLayer 3", ApiError(ApiError_DocumentRefused(Refusal(Refusal_ScannedPdfNoTextLayer(3)), QString())),
       u"This PDF is 3 pages of pictures with no text in them, so nothing could be read.",
       u"ملفّ PDF هذا صورٌ لصفحاتٍ عددها 3 لا نصّ فيها، لذا تعذّرت قراءة أي شيء."},
      {"documentRefused encryptedPdf, its detail not shown", ApiError(ApiError_DocumentRefused(Refusal(Refusal_EncryptedPdf()), u"the document has an /Encrypt entry"_s)),
       u"This PDF is password-protected. Remove the password and try again.",
       u"ملفّ PDF هذا محميّ بكلمة مرور. أزِل كلمة المرور وحاول من جديد."},
      {"documentRefused unsupportedEncoding", ApiError(ApiError_DocumentRefused(Refusal(Refusal_UnsupportedEncoding(3, 40)), QString())),
       u"Only 40% of page 3 decoded into characters, so this document is refused rather than half-read. Open it and save it as text, or paste the text in.",
       u"لم يُفكّ ترميز سوى 40% من الصفحة 3 إلى محارف، لذا رُفضت هذه الوثيقة بدلاً من قراءتها نصف قراءة. افتحها واحفظها كنصّ، أو الصق نصّها هنا."},
      {"documentRefused unreadableStructure", ApiError(ApiError_DocumentRefused(Refusal(Refusal_UnreadableStructure(7)), QString())),
       u"Page 7 is built in a way this build cannot read.",
       u"الصفحة 7 مبنيّة بطريقة لا يستطيع هذا الإصدار قراءتها."},
      {"documentRefused malformedDocument", ApiError(ApiError_DocumentRefused(Refusal(Refusal_MalformedDocument()), QString())),
       u"This document is damaged or incomplete.",
       u"هذه الوثيقة تالفة أو ناقصة."},
      {"documentRefused malformedDocument with its detail", ApiError(ApiError_DocumentRefused(Refusal(Refusal_MalformedDocument()), u"the zip directory is cut short"_s)),
       u"The zip directory is cut short.",
       u"The zip directory is cut short."},
      {"documentRefused documentTooLarge", ApiError(ApiError_DocumentRefused(Refusal(Refusal_DocumentTooLarge(120, 100)), QString())),
       u"This file is about 120 MiB, and Quillet opens documents up to 100 MiB.",
       u"حجم هذا الملفّ نحو 120 MiB، وQuillet يفتح الوثائق حتى 100 MiB."},
      {"documentRefused tooManyPages", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TooManyPages(5000, 2000)), QString())),
       u"This document has 5000 pages, and Quillet opens up to 2000 in one document.",
       u"عدد صفحات هذه الوثيقة 5000، وQuillet يفتح حتى 2000 في الوثيقة الواحدة."},
      {"documentRefused textTooLarge", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TextTooLarge(64)), QString())),
       u"Unpacked, a part of this file is more than 64 MiB — more than Quillet reads in one document, so none of it was imported.",
       u"بعد فكّ الضغط، جزءٌ من هذا الملفّ يتجاوز 64 MiB — أكثر مما يقرؤه Quillet في وثيقة واحدة، لذا لم يُستورد أي شيء منه."},
      {"documentRefused compressionBomb", ApiError(ApiError_DocumentRefused(Refusal(Refusal_CompressionBomb(100)), QString())),
       u"A part of this file unpacks to more than 100 times the space it takes up. No real document does that, so Quillet stopped unpacking it instead of filling the machine.",
       u"جزءٌ من هذا الملفّ يتمدّد عند فكّ ضغطه إلى أكثر من المساحة التي يشغلها مضروبةً في 100. لا وثيقة حقيقية تفعل ذلك، لذا أوقف Quillet فكّ ضغطه بدلاً من ملء الجهاز."},
      {"documentRefused tooManyParts", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TooManyParts(90000, 10000)), QString())),
       u"This file lists 90000 parts inside it, and a document has tens, not thousands — Quillet opens up to 10000.",
       u"يسرد هذا الملفّ بداخله أجزاءً عددها 90000، والوثيقة فيها عشرات الأجزاء لا آلافها — وQuillet يفتح حتى 10000."},
      {"documentRefused tookTooLong 20000 ms", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TookTooLong(20000)), QString())),
       u"Reading this file was still going after 20 seconds, so Quillet stopped. Nothing of it was imported.",
       u"كانت قراءة هذا الملفّ لا تزال جارية بعد مرور 20ث، لذا توقّف Quillet. لم يُستورد شيء منه."},
      {"documentRefused tookTooLong 1999 ms", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TookTooLong(1999)), QString())),
       u"Reading this file was still going after 1 seconds, so Quillet stopped. Nothing of it was imported.",
       u"كانت قراءة هذا الملفّ لا تزال جارية بعد مرور 1ث، لذا توقّف Quillet. لم يُستورد شيء منه."},
      {"documentRefused emptyDocument", ApiError(ApiError_DocumentRefused(Refusal(Refusal_EmptyDocument()), QString())),
       u"There is no text in this file for Quillet to protect.",
       u"لا نصّ في هذا الملفّ ليحميه Quillet."},
      {"documentRefused textInDisplayForms", ApiError(ApiError_DocumentRefused(Refusal(Refusal_TextInDisplayForms(80)), QString())),
       u"80% of this text's Arabic is written in the display forms a layout program draws, so what Q read is in the order it was drawn and not the order it was written — the words and the numbers come out backwards. Q will not protect a text it has read backwards: a name read backwards is a name it cannot protect. A Word file or a plain-text file is read in the order it was written.",
       u"80% من عربية هذا النصّ مكتوبة بأشكال العرض التي يرسمها برنامج التنضيد، لذا فما قرأه Q جاء بترتيب رسمه لا بترتيب كتابته — فالكلمات والأرقام تخرج معكوسة. لن يحمي Q نصّاً قرأه معكوساً: الاسم المقروء معكوساً اسمٌ لا يستطيع حمايته. أمّا ملفّ Word أو الملفّ النصّي العادي فيُقرأ بترتيب كتابته."},
      {"badSpan", ApiError(ApiError_BadSpan(u"the span ends before it starts"_s)),
       u"That selection could not be read. Try selecting the words again.",
       u"تعذّرت قراءة ذلك التحديد. حاول تحديد الكلمات من جديد."},
      {"unknownToken", ApiError(ApiError_UnknownToken()),
       u"That protected value is not in this session.",
       u"تلك القيمة المحميّة ليست في هذه الجلسة."},
      {"nothingToSend", ApiError(ApiError_NothingToSend()),
       u"There is nothing to send yet. Bring in a document or write some text.",
       u"لا شيء للإرسال بعد. أدخِل وثيقة أو اكتب بعض النصّ."},
      {"payloadRefused", ApiError(ApiError_PayloadRefused(u"the request holds a protected value in the clear"_s)),
       u"The request holds a protected value in the clear.",
       u"The request holds a protected value in the clear."},
      {"sessionWithoutItsDocument", ApiError(ApiError_SessionWithoutItsDocument(u"no document is open"_s)),
       u"The session was not started, because Quillet could not tell which document you have open — and a session has to rename what is already protected on it. Nothing was changed. Open the document and start the session from there.",
       u"لم تبدأ الجلسة، لأن Quillet لم يتمكّن من معرفة الوثيقة المفتوحة لديك — والجلسة لا بدّ أن تعيد تسمية ما هو محميّ مسبقاً في تلك الوثيقة. لم يتغيّر شيء. افتح الوثيقة وابدأ الجلسة من هناك."},
      {"networkRefused notConnected", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_NotConnected()), QString())),
       u"No AI provider is connected. Add an address and a key first.",
       u"لا مزوّد ذكاء اصطناعي متّصل. أضِف عنواناً ومفتاحاً أولاً."},
      {"networkRefused vaultLocked", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_VaultLocked()), QString())),
       u"Quillet cannot reach a key while the vault is locked. Unlock it, or give a key for this run.",
       u"لا يستطيع Quillet الوصول إلى مفتاح ما دامت الخزنة مقفلة. افتحها، أو أعطِ مفتاحاً يبقى ما دام التطبيق مفتوحاً."},
      {"networkRefused insecureUrl", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_InsecureUrl()), QString())),
       u"That address is not safe to send to.",
       u"ذلك العنوان ليس آمناً للإرسال إليه."},
      {"networkRefused insecureUrl with its detail", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_InsecureUrl()), u"plain http is accepted only for a literal loopback address"_s)),
       u"Plain http is accepted only for a literal loopback address.",
       u"Plain http is accepted only for a literal loopback address."},
      {"networkRefused redirected", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_Redirected(301)), u"the address moved"_s)),
       u"That address sent us somewhere else. Quillet does not follow redirects with your text, so nothing was sent.",
       u"أحالنا ذلك العنوان إلى مكان آخر. لا يتبع Quillet الإحالات ومعه نصّك، لذا لم يُرسَل شيء."},
      {"networkRefused badStatus", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_BadStatus(503)), QString())),
       u"The provider refused the request with status 503. Nothing of your document was kept by Quillet.",
       u"رفض المزوّد الطلب بالحالة 503. لم يحتفظ Quillet بشيء من وثيقتك."},
      {"networkRefused timeout", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_Timeout(120000)), QString())),
       u"The provider did not answer in time. Nothing else was sent.",
       u"لم يُجب المزوّد في الوقت المحدّد. لم يُرسَل شيء آخر."},
      {"networkRefused responseTooLarge", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_ResponseTooLarge(2048)), QString())),
       u"The answer was larger than 2048 KiB and was not read.",
       u"كانت الإجابة أكبر من 2048 KiB ولم تُقرأ."},
      {"networkRefused payloadTooLarge", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_PayloadTooLarge(900, 512)), QString())),
       u"This request is 900 KiB and the provider accepts 512 KiB in one request.",
       u"حجم هذا الطلب 900 KiB، والمزوّد يقبل 512 KiB في الطلب الواحد."},
      {"networkRefused unreadable", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_Unreadable()), QString())),
       u"The provider answered with something that is not an answer.",
       u"أجاب المزوّد بشيء ليس إجابة."},
      {"networkRefused unreachable, its detail not shown", ApiError(ApiError_NetworkRefused(NetworkRefusal(NetworkRefusal_Unreachable()), u"the connection was refused"_s)),
       u"That address could not be reached at all — nothing answered. Check that you are online and that the address is right. Nothing was sent.",
       u"تعذّر الوصول إلى ذلك العنوان إطلاقاً — لم يُجب شيء. تحقّق من أنك متّصل بالإنترنت وأن العنوان صحيح. لم يُرسَل شيء."},
      {"unsupportedKdfParameters", ApiError(ApiError_UnsupportedKdfParameters(u"memory cost above the limit"_s)),
       u"This vault uses unsupported security settings.",
       u"تستعمل هذه الخزنة إعدادات أمان غير مدعومة."},
      {"trailingVaultData", ApiError(ApiError_TrailingVaultData()),
       u"This vault file has extra data after its end and was not opened.",
       u"في ملفّ الخزنة هذا بيانات زائدة بعد نهايته، ولم يُفتح."},
      {"vaultAuthenticationFailed", ApiError(ApiError_VaultAuthenticationFailed()),
       u"Could not unlock the vault. The passphrase may be incorrect, or the vault may be corrupted or modified.",
       u"تعذّر فتح الخزنة. قد تكون عبارة المرور غير صحيحة، أو قد تكون الخزنة تالفة أو معدَّلة."},
      {"payloadAlreadySent", ApiError(ApiError_PayloadAlreadySent()),
       u"This request was already sent. Prepare it again to send once more.",
       u"أُرسل هذا الطلب مسبقاً. جهِّزه من جديد لإرساله مرّة أخرى."},
      {"vaultRequired", ApiError(ApiError_VaultRequired()),
       u"Unlock or create your vault before saving this for future use.",
       u"افتح خزنتك أو أنشئها قبل حفظ هذا للاستعمال لاحقاً."},
      {"betweenColumns", ApiError(ApiError_BetweenColumns()),
       u"That press landed in the space between two columns, so it names no value — and Quillet will not choose a column for you.",
       u"وقع ذلك الضغط في المسافة بين عمودين، فهو لا يسمّي أي قيمة — ولن يختار Quillet عموداً نيابةً عنك."},
  };
  return table;
}

}  // namespace

// The tests share nothing but the constant table, and each asks for the catalogues it needs, so
// they can run alone or in any order.
class ErrorSentencesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this function with everyErrorHasItsSentence by the _data suffix and calls it
  // first, then runs the test once for each row added. Only the row's index is handed over; the
  // test looks the error up again in the same table.
  void everyErrorHasItsSentence_data() {
    QTest::addColumn<int>("row");
    // The name is passed as an argument to "%s" because addRow takes a printf format, so a percent
    // sign in a name would otherwise be read as a directive. The index is an int to match the
    // column's type, which QFETCH checks when it reads the value back.
    for (int i = 0; i < static_cast<int>(sentenceTable().size()); ++i) QTest::addRow("%s", sentenceTable()[i].name) << i;
  }
  // Runs once per table row, under that row's name, so a failure names the error concerned and the
  // other rows still run. A failed QCOMPARE returns from the function, which means the Arabic text
  // is not compared for a row whose English text is already wrong.
  void everyErrorHasItsSentence() {
    QFETCH(int, row);
    // The row comes from the data function, which counts from 0 to one below the table's size, so
    // the cast to an unsigned index cannot wrap and the access stays inside the vector.
    const Case& c = sentenceTable()[static_cast<std::size_t>(row)];
    QCOMPARE(messages::humanMessage(catalogueOf(u"en"_s), c.error), QString::fromUtf16(c.english));
    QCOMPARE(messages::humanMessage(catalogueOf(u"ar"_s), c.error), QString::fromUtf16(c.arabic));
  }

  // Every language reads its own catalogue: a sentence of ours never comes
  // out as the English one, while the core's own reasons (the rows whose
  // Arabic is their English) stand as they came in every language.
  void everyLanguageSaysItInItsOwnWords() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    // The list of languages comes from the application, not from this test, so a language added
    // there is checked here without a change. The table needs no new column for it, since the test
    // only asks whether a sentence equals the English one.
    for (std::u16string_view code : l10n::catalogueLanguages) {
      // The length is passed on because a string view does not promise a terminating zero; without
      // it fromUtf16 would read on until it met one.
      const QString language = QString::fromUtf16(code.data(), static_cast<qsizetype>(code.size()));
      // English against itself is equal on every row, which would fail each row whose sentence is
      // the catalogue's and so is expected to differ.
      if (language == u"en"_s) continue;
      const AppLocalizations sentences = catalogueOf(language);
      for (const Case& c : sentenceTable()) {
        const QString said = messages::humanMessage(sentences, c.error);
        // This test is not data driven, so Qt Test cannot say which language or row it had
        // reached. The label carries the language, the row's name and the sentence produced, and
        // is made before the checks that print it.
        const QString where = language + u" "_s + QString::fromLatin1(c.name) + u": "_s + said;
        // Emptiness needs a check of its own: an empty translation differs from the English
        // sentence, and would therefore pass the comparison below for every row that is expected
        // to differ.
        QVERIFY2(!said.isEmpty(), qPrintable(where));
        // The views compare the characters. Comparing the two pointers would compare addresses and
        // say nothing about the texts.
        const bool theCoresOwnWords = QStringView(c.english) == QStringView(c.arabic);
        // Checks both directions at once. For vaultLocked the table's texts differ, so a German
        // sentence equal to the English one fails. For notFound with a reason they are the same,
        // so a German sentence that differs fails. A row such as storageRefused, where the core's
        // reason stands inside a translated sentence, counts as ours, because the words around the
        // reason must change.
        QVERIFY2((said == messages::humanMessage(english, c.error)) == theCoresOwnWords, qPrintable(where));
      }
    }
  }

  // The table above reaches every variant the interface has.
  void theTableReachesEveryVariant() {
    // Sets count a variant once however many rows it has: the three openSuggestions rows add a
    // single tag. Errors, document refusals and network refusals are kept apart because each has
    // tags of its own, and the same number in two of them would otherwise be counted once.
    QSet<qint32> errors, refusals, networkRefusals;
    for (const Case& c : sentenceTable()) {
      errors.insert(c.error.tag());
      // as gives a null pointer when the error is another variant, so the reason inside is read
      // only from an error that has one. A refusal's tag goes in besides the tag of the error
      // around it, which is the same for every document refusal.
      if (const auto* refused = c.error.as<ApiError_DocumentRefused>()) refusals.insert(refused->reason().tag());
      if (const auto* refused = c.error.as<ApiError_NetworkRefused>()) {
        networkRefusals.insert(refused->reason().tag());
      }
    }
    // Kept by hand: a new variant needs a row in the table and a higher number here. Rows and
    // variants differ, so the row count cannot stand in for it. The 16 documentRefused rows cover
    // 13 refusals, as scannedPdfNoTextLayer, malformedDocument and tookTooLong have two each, and
    // the 11 networkRefused rows cover 10, as insecureUrl has two.
    QCOMPARE(errors.size(), 28);
    QCOMPARE(refusals.size(), 13);
    QCOMPARE(networkRefusals.size(), 10);
  }

  // A failure the core did not report itself has no sentence of its own; an
  // error it did report reads as that error.
  void aFailedCallReadsAsItsError() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    // The same error as the vaultLocked row, this time wrapped in a CallFailure as a failed call
    // delivers it. The wrapping must not change the sentence.
    QCOMPARE(messages::humanMessage(english, CallFailure(ApiError(ApiError_VaultLocked()))),
             u"Your vault is locked. Unlock it to use what it knows."_s);
    // Failures that carry no ApiError. Two of them hold a technical text and one a number; since
    // the whole sentence is compared below, none of that may reach the user.
    const CallFailure others[] = {
        CallFailure::notInitialised(),
        CallFailure::bridgePanic(u"index out of range"_s),
        CallFailure::unsupportedMessage(7),
        CallFailure(CallFailure::Kind::formatError, u"a text that is not UTF-8"_s),
    };
    for (const CallFailure& failure : others) {
      QCOMPARE(messages::humanMessage(english, failure),
               u"Something went wrong. Quillet did not complete the action."_s);
    }
    // The general sentence comes from the catalogue too and is not a fixed English text. It is the
    // one an inputRefused with a blank reason gets in the table.
    QCOMPARE(messages::humanMessage(catalogueOf(u"ar"_s), CallFailure::closeStream()),
             u"حدث خطأ ما. لم يُكمل Quillet الإجراء."_s);
  }

  // A chosen file refused by the core reads as its error, except a plain text
  // past the text limit: nothing of it was unpacked, it is longer than
  // Quillet reads.
  void aPlainTextPastTheTextLimitIsNotSaidToBeUnpacked() {
    // The same error object serves the first three cases, so the document kind is the only thing
    // that can change the sentence between them. The 4 is the limit in MiB that both wordings
    // repeat.
    const ApiError textTooLarge{ApiError_DocumentRefused(Refusal(Refusal_TextTooLarge(4)), QString())};
    // The control for the exception: a plain text refused for another reason must keep its usual
    // sentence, so the kind alone is not enough to switch the wording.
    const ApiError empty{ApiError_DocumentRefused(Refusal(Refusal_EmptyDocument{}), QString())};
    const QString longerEn =
        u"This text is more than 4 MiB — longer than Quillet reads in one document, so none of it was imported."_s;
    const QString longerAr = u"هذا النصّ يتجاوز 4 MiB — أطول مما يقرؤه Quillet في وثيقة واحدة، لذا لم يُستورد أي شيء منه."_s;
    const QString unpackedEn =
        u"Unpacked, a part of this file is more than 4 MiB — more than Quillet reads in one document, so none of it "
        u"was imported."_s;
    struct Case {
      const char* name;
      ApiError error;
      DocumentKind kind;
      QString english;
      QString arabic;
    };
    // The exception needs both the text limit and the txt kind. A text past the limit reads
    // "longer than Quillet reads", a docx or a pdf with the very same refusal reads "Unpacked, a
    // part of this file", and an empty text keeps the sentence for an empty document.
    const Case cases[] = {
        {"a plain text", textTooLarge, DocumentKind::txt, longerEn, longerAr},
        {"a Word file", textTooLarge, DocumentKind::docx, unpackedEn,
         u"بعد فكّ الضغط، جزءٌ من هذا الملفّ يتجاوز 4 MiB — أكثر مما يقرؤه Quillet في وثيقة واحدة، لذا لم يُستورد أي شيء منه."_s},
        {"a PDF", textTooLarge, DocumentKind::pdf, unpackedEn,
         u"بعد فكّ الضغط، جزءٌ من هذا الملفّ يتجاوز 4 MiB — أكثر مما يقرؤه Quillet في وثيقة واحدة، لذا لم يُستورد أي شيء منه."_s},
        {"another refusal of a plain text", empty, DocumentKind::txt,
         u"There is no text in this file for Quillet to protect."_s, u"لا نصّ في هذا الملفّ ليحميه Quillet."_s},
    };
    // Both languages are compared for each case, because the plain text wording is a catalogue
    // entry of its own and has to be chosen in either language.
    for (const Case& c : cases) {
      QCOMPARE(messages::refusalOfAChosenFile(catalogueOf(u"en"_s), c.error, c.kind), c.english);
      QCOMPARE(messages::refusalOfAChosenFile(catalogueOf(u"ar"_s), c.error, c.kind), c.arabic);
    }
  }

  // About a stored conversation, a file the core could not read (its seal
  // does not open, its record is cut short or written by a newer version) is
  // said as that session's; a conversation or a folder that is not there,
  // and any other failure, reads as ever.
  void aSessionsFileThatCannotBeReadIsTheSessions() {
    struct Case {
      const char* name;
      CallFailure failure;
      // True where the sentence must name the session as unreadable, false where the failure must
      // read exactly as humanMessage gives it, without the session's name.
      bool theSessions;
    };
    // The variant alone does not decide. Four of these cases are a PayloadRefused and differ only
    // in their text: "this vault file is truncated" and "written by a newer version" are about the
    // session's file, while "there is no session 4" and "there is no data directory" are not. The
    // reasons here therefore have to follow the core's wording, and a change of wording there can
    // change which sentence the user gets.
    const Case cases[] = {
        {"its file damaged", CallFailure(ApiError(ApiError_VaultAuthenticationFailed())), true},
        {"its file cut short", CallFailure(ApiError(ApiError_PayloadRefused(u"this vault file is truncated"_s))), true},
        {"written by a newer version",
         CallFailure(ApiError(ApiError_PayloadRefused(
             u"this session was written by a newer version (session format 8, this build knows 7)"_s))),
         true},
        {"no such session", CallFailure(ApiError(ApiError_PayloadRefused(u"there is no session 4"_s))), false},
        {"no data directory",
         CallFailure(ApiError(ApiError_PayloadRefused(u"there is no data directory to keep a session in"_s))), false},
        {"a write refused", CallFailure(ApiError(ApiError_StorageRefused(u"the disk is full"_s))), false},
        {"a defect", CallFailure::bridgePanic(u"index out of range"_s), false},
    };
    // Runs in both languages because the expected sentence is taken from the catalogue and not
    // written out. What is checked is which sentence is chosen and how the name is set in it, not
    // the translation.
    for (const QString& language : {u"en"_s, u"ar"_s}) {
      const AppLocalizations sentences = catalogueOf(language);
      for (const Case& c : cases) {
        // The name is expected inside isolates, so that a name written in the other direction
        // cannot reorder the sentence around it. The helper that adds them belongs to the tests,
        // which keeps the expectation independent of messages::theirOwnWord.
        const QString expected = c.theSessions ? sentences.sessionUnreadable(testing::isolated(u"Miete"_s))
                                               : messages::humanMessage(sentences, c.failure);
        QCOMPARE(messages::humanMessageAboutASession(sentences, c.failure, u"Miete"_s), expected);
      }
    }
  }

  // A keep the disk refused reads as changes not saved yet, with the core's
  // reason as a clause, and the quit question takes the same clause; any
  // other trouble of a document reads as ever.
  void aKeepTheDiskRefusedIsNotSavedYet() {
    struct Case {
      const char* name;
      ApiError error;
      // The full sentence from troubleOnTheDisk, with its final stop.
      const char16_t* onTheDisk;
      // The clause from whyItWasNotSaved, without a final stop, because the sentence that takes it
      // in brings its own ending.
      const char16_t* why;
    };
    // "Session: the disk is full." loses its stop and its capital and is isolated, since it stands
    // in the middle of a sentence. A blank reason gives "the reason was not reported" with no
    // isolates, as those words are the catalogue's. Errors other than a storage refusal are not
    // reworded: the first function returns their usual sentence and the second the same sentence
    // less its stop, still with its capital.
    const Case cases[] = {
        {"a write refused", ApiError(ApiError_StorageRefused(u"Session: the disk is full."_s)),
         u"Your latest changes are not saved yet — \u2068session: the disk is full\u2069. Quillet tries again at your "
         u"next step.",
         u"\u2068session: the disk is full\u2069"},
        {"without a reason", ApiError(ApiError_StorageRefused(u" "_s)),
         u"Your latest changes are not saved yet — the reason was not reported. Quillet tries again at your next step.",
         u"the reason was not reported"},
        {"a payload refused", ApiError(ApiError_PayloadRefused(u"the request is too long"_s)),
         u"The request is too long.", u"The request is too long"},
        {"changed elsewhere", ApiError(ApiError_SessionChangedElsewhere()),
         u"This session's file on your disk was not written by this window, so Quillet did not write over it. Close "
         u"the other copy, or lock and unlock here to read what it wrote.",
         u"This session's file on your disk was not written by this window, so Quillet did not write over it. Close "
         u"the other copy, or lock and unlock here to read what it wrote"},
    };
    const AppLocalizations english = catalogueOf(u"en"_s);
    for (const Case& c : cases) {
      // The two functions are checked on the same error, so the reason shown beside the document
      // and the one in the quit question cannot drift apart.
      QCOMPARE(messages::troubleOnTheDisk(english, c.error), QString::fromUtf16(c.onTheDisk));
      QCOMPARE(messages::whyItWasNotSaved(english, c.error), QString::fromUtf16(c.why));
    }
    // whyItWasNotSaved takes a failed call as well as an error. One without an ApiError gives the
    // general sentence, again without its stop.
    QCOMPARE(messages::whyItWasNotSaved(english, CallFailure::closeStream()),
             u"Something went wrong. Quillet did not complete the action"_s);
    // The sentence around the reason is translated while the reason stays in the core's English,
    // inside isolates so that it keeps its own left-to-right order within the Arabic.
    QCOMPARE(messages::troubleOnTheDisk(catalogueOf(u"ar"_s), ApiError(ApiError_StorageRefused(u"the disk is full"_s))),
             u"لم تُحفَظ تغييراتك الأخيرة بعد — \u2068the disk is full\u2069. سيحاول Quillet مجدداً في خطوتك التالية."_s);
  }

  // A reason the core sends is shown as it came, apart from its edges: the
  // rest of it keeps its case, and a right-to-left reason keeps its own order.
  void aReasonKeepsItsWords() {
    const AppLocalizations english = catalogueOf(u"en"_s);
    // Standing as a sentence of its own, the reason gets a capital first letter and a stop. Only
    // that letter changes: "iBAN DE89" becomes "IBAN DE89", and the capitals further on stay.
    QCOMPARE(messages::humanMessage(english, ApiError(ApiError_InputRefused(u"iBAN DE89 is not valid"_s))),
             u"IBAN DE89 is not valid."_s);
    // As a clause the reason would have its first letter lowered, but a Hebrew letter has no case
    // and passes unchanged. The reason's stop is dropped and the sentence's own stop follows the
    // closing isolate. U+2068 takes the direction from the first strong letter inside, so this
    // reason runs right to left within the English sentence.
    QCOMPARE(messages::humanMessage(english, ApiError(ApiError_StorageRefused(u"\u05D0 folder."_s))),
             u"Quillet will not use that location — \u2068\u05D0 folder\u2069."_s);
    // Only one final stop goes from a clause, so an ellipsis keeps two.
    QCOMPARE(messages::humanMessage(english, ApiError(ApiError_StorageRefused(u"it stopped..."_s))),
             u"Quillet will not use that location — \u2068it stopped..\u2069."_s);
  }

  // Checks the wrapper that sets a user's own text into a sentence: the value goes between U+2068
  // and U+2069 and nothing in it is altered. Unlike a reason from the core, it is not trimmed and
  // its case is left alone.
  void theirOwnWordIsolatesTheValue() {
    struct IsolateCase {
      QString value;
      QString isolated;
    };
    // The edge cases are an empty value, which still gets both marks, a name that mixes Arabic
    // with a digit, and a value whose outer blanks must survive.
    const IsolateCase cases[] = {
        {u"Müller"_s, u"\u2068Müller\u2069"_s},
        {QString(), u"\u2068\u2069"_s},
        {u"جلسة 3"_s, u"\u2068جلسة 3\u2069"_s},
        {u" a b "_s, u"\u2068 a b \u2069"_s},
    };
    for (const IsolateCase& c : cases) {
      const QString isolated = messages::theirOwnWord(c.value);
      QCOMPARE(isolated, c.isolated);
      // Each mark is one UTF-16 unit, so "Müller" with 6 becomes 8 and an empty value becomes 2.
      // This check also has to stand before the next two: front and back need a string that is not
      // empty, and a failed QCOMPARE returns before they are called.
      QCOMPARE(isolated.size(), c.value.size() + 2);
      // Repeats part of the comparison above with the code point as a number. The marks are
      // invisible, so in a failure this tells a missing or wrong mark from a wrong value.
      QCOMPARE(isolated.front(), QChar(0x2068));
      QCOMPARE(isolated.back(), QChar(0x2069));
    }
  }
};

}  // namespace quillet::app

// Sentences are plain strings, so the test runs under a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(quillet::app::ErrorSentencesTest)
#include "error_sentences_test.moc"
