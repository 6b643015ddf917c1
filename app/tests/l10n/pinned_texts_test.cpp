// Texts pinned exactly as the product gives them where a rule decides them:
// blanks at either end, the plural forms at the counts that reach each form,
// and the sentences composed out of other texts, in every language; English
// also with its typography and the labels of its own keys.
// Beside it, what must hold in all six languages at once: a sentence for every
// error the core can report, the promises translated, the labels that read as
// another key, and the composed sentence that ends as its counted sibling.
#include "lookup_app_localizations.h"
#include "message_keys.h"

#include <QSet>
#include <QTest>

#include <span>

namespace quillet {

using namespace Qt::Literals::StringLiterals;

namespace {

// One pinned row: a language, one call on its catalogue, and the exact text that call must give.
// The fields are filled by position from PIN, so their order here and in the macro must stay the
// same. The pointers are to string literals and captureless lambdas, which live as long as the
// program, so a row owns nothing.
struct Pinned {
  // A Latin-1 language code such as "fr"; pinned() turns it into a QLocale to find the catalogue.
  const char* language;
  // The source text of the call, used only to name the test row. It is never parsed or run; `read`
  // does the work.
  const char* call;
  // Makes the call on whichever catalogue it is given. The arguments written in the row are built
  // anew each time it runs, so a row can take texts from the same catalogue as its arguments.
  QString (*read)(const AppLocalizations&);
  // Ends at its first U+0000, because pinned() hands it over without a length. A text that holds
  // U+0000 therefore can't be pinned whole; the rows for such texts cut the result with section()
  // and pin the pieces.
  const char16_t* expected;
};

// Turns one call into both a label and a function. PIN("en", pageNumber(12), u"Page 12") gives the
// label "pageNumber(12)" and a lambda that returns l.pageNumber(12). The macro puts `l.` before
// the outermost call only, so calls nested in its arguments must write `l.` themselves, as in
// lastScanNote(l.afterTheVaultOpened()). Commas are harmless inside the call's parentheses, and an
// expected text split over several lines is still one argument, since neighbouring literals join.
// The lambda must capture nothing, or it would not convert to the plain function pointer.
#define PIN(language, call, expected) \
  Pinned { language, #call, [](const AppLocalizations& l) { return l.call; }, expected }

// The language headers at the end are pasted into this initializer, so they may hold only rows and
// comments, each row needs its trailing comma, and PIN must stay defined until after the last of
// them. A row may also pin just a part of a text: the French scannedAgainReport row takes
// left(19), which is "Nouvelle analyse", the no-break space, the colon and the blank after it.
// Numbers are expected without digit grouping, so 12345 stays "12345".
const Pinned pinnedTexts[] = {
    // Blanks at the ends belong to the text.
    PIN("en", andBetweenNames(), u" and "),
    PIN("en", providerKeyThisRunOnly(), u"  (key kept for this run only)"),
    // Plurals: 0 takes the other form, the one form writes 1 or one itself.
    PIN("en", allLinesHeld(0), u"All 0 lines"),
    PIN("en", allLinesHeld(1), u"All 1 line"),
    PIN("en", allLinesHeld(2), u"All 2 lines"),
    PIN("en", thingsWaitingForYourWord(1), u"One thing is waiting for your word."),
    PIN("en", thingsWaitingForYourWord(5), u"5 things are waiting for your word."),
    PIN("en", valuesStandBehindTokens(1), u"1 value stands behind a token in this session."),
    PIN("en", valuesStandBehindTokens(4), u"4 values stand behind a token in this session."),
    PIN("en", placesInsideWaitingWords(1, u"Anna · Berg"_s),
        u"One place is inside words that still wait for your word: Anna · Berg. Protect leaves those to the review."),
    PIN("en", placesInsideWaitingWords(2, u"Anna · Berg"_s),
        u"2 places are inside words that still wait for your word: Anna · Berg. Protect leaves those to the review."),
    PIN("en", identitiesCount(0), u"0 identities"),
    PIN("en", identitiesCount(1), u"1 identity"),
    PIN("en", valuesEachWithItsOwnPolicy(1), u"1 value, each with its own spellings and its own policy."),
    PIN("en", valuesEachWithItsOwnPolicy(2), u"2 values, each with its own spellings and its own policy."),
    PIN("en", pagesCountShort(0), u"0 pages"),
    PIN("en", pagesCountShort(1), u"1 page"),
    PIN("en", moveNamesFromTo(1, u"Deutsch"_s), u"Move one name from Deutsch to…"),
    PIN("en", moveNamesFromTo(3, u"Deutsch"_s), u"Move 3 names from Deutsch to…"),
    PIN("en", begunAndNamesMovedIn(2), u"Begun, and 2 names on this document moved into it."),
    PIN("en", namesBelongToAnotherSession(1, u"Berg, Lind"_s),
        u"One name in this exchange belongs to another session and could not be restored: Berg, Lind."),
    PIN("en", namesBelongToAnotherSession(2, u"Berg, Lind"_s),
        u"2 names in this exchange belong to another session and could not be restored: Berg, Lind."),
    PIN("en", identitiesLeftHoldingNothing(1), u"1 identity left holding nothing"),
    PIN("en", identitiesLeftHoldingNothing(2), u"2 identities left holding nothing"),
    PIN("en", valuesOfTheseKinds(0, l.noKindsAtAll()), u"0 values (none)"),
    // Families chosen by the caller, not plurals.
    PIN("en", importValuesCount(1), u"1 values"),
    PIN("en", importAddedCount(1), u"1 added"),
    PIN("en", importAlreadyKnownCount(1), u"1 already known"),
    PIN("en", importRefusedCount(1), u"1 refused"),
    PIN("en", namesAndValuesInAList(u"1"_s, 1), u"1 · 1 values"),
    // A count after a label and a colon reads at one as at many.
    PIN("en", unlockedWithIdentities(1), u"Unlocked · identities: 1"),
    PIN("de", unlockedWithIdentities(1), u"Geöffnet · Identitäten: 1"),
    PIN("fr", unlockedWithIdentities(1), u"Déverrouillé · identités\u00a0: 1"),
    // A document kept with every place decided, reopened and scanned again:
    // the line says what waits, not that nothing was scanned.
    PIN("en", alreadyProtectedNothingScanned(1), u"1 already protected · nothing waits for your word"),
    PIN("de", alreadyProtectedNothingScanned(1), u"1 bereits geschützt · nichts zu entscheiden"),
    PIN("fr", alreadyProtectedNothingScanned(1), u"Endroits déjà protégés\u00a0: 1 · rien n’attend votre accord"),
    PIN("es", alreadyProtectedNothingScanned(1), u"Ya protegidos: 1 · nada espera su decisión"),
    PIN("sv", alreadyProtectedNothingScanned(1), u"Redan skyddade: 1 · inget behöver ditt beslut"),
    PIN("ar", alreadyProtectedNothingScanned(1), u"المحميّ مسبقاً: 1 · لا شيء ينتظر قرارك"),
    PIN("en", exchangesCount(0), u"0 exchanges"),
    PIN("en", exchangesCount(2), u"2 exchanges"),
    PIN("en", oneExchange(), u"1 exchange"),
    PIN("en", protectedPlacesCount(0), u"0 protected places"),
    PIN("en", protectedPlacesCount(2), u"2 protected places"),
    PIN("en", protectedPlacesCount(12345), u"12345 protected places"),
    PIN("en", oneProtectedPlace(), u"1 protected place"),
    PIN("en", exchangesCarriedIntoTheNext(0), u"0 exchanges, carried into the next question."),
    PIN("en", exchangesCarriedIntoTheNext(2), u"2 exchanges, carried into the next question."),
    PIN("en", pagesCount(12), u"12 pages"),
    // Arguments in place.
    PIN("en", protectedAutomaticallyNeedYourWord(3, 0, 41), u"3 protected automatically · 0 need your word · 41 normal"),
    PIN("en", lastScanNote(l.afterTheVaultOpened()), u"Last scan: after the vault opened"),
    PIN("en", pageNumber(12), u"Page 12"),
    PIN("en", nextOfWaitingCount(3, 7), u"Next 3/7"),
    PIN("en", pageAndParagraph(2, 5), u"Page 2 · ¶5"),
    PIN("en", revealedForSeconds(9), u"Revealed · 9s"),
    PIN("en", tookBackTokens(u"⟦A⟧"_s), u"Took back ⟦A⟧."),
    PIN("en", notInThisDocument(u"Berg"_s), u"«Berg» is not in this document"),
    PIN("en", sessionNumberNamed(4, u"Audit"_s), u"Session 4 «Audit»"),
    PIN("en", valuesReplacedCharacters(4, 1200), u"4 values replaced · 1200 characters would leave this device."),
    PIN("en", thereAreAlready200Files(u"Report"_s, u"/home/a/Documents"_s),
        u"There are already 200 files called Report in /home/a/Documents."),
    PIN("en", alreadyProtectedBy(u"⟦X⟧"_s, l.sourcePack().toLower()), u"Already protected as ⟦X⟧, by pack."),
    PIN("en", hideNamed(l.passphrase()), u"Hide Passphrase"),
    PIN("en", deleteNamed(u"Audit"_s), u"Delete «Audit»?"),
    PIN("en", theCorrectionSubject(u"FR"_s), u"Translation (FR)"),
    PIN("en", actNeedsTheVault(l.addAName(), l.needsAVault()), u"Add a name · Needs a vault"),
    PIN("en", carriesNamesFromElsewhereWithNoCount(l.carriesFirst(), l.aSessionThisVaultDoesNotHold(),
                                                   u"Audit"_s, l.theKeyThatMadeThemIs()),
        u"This document carries names from a session this vault does not hold (Audit). "
        u"Nothing here can put them back: the keys that made them are not in this vault."),
    PIN("en", carriesNamesFromSessionsElsewhere(l.carriesFirst(), 2, u"Audit, Lind"_s),
        u"This document carries 2 names from sessions this vault does not hold (Audit, Lind). "
        u"Nothing here can put them back: the keys that made them are not in this vault."),
    // Given texts, in every language as given: a keep the disk refused, the
    // question when the window closes with it still failing, and a session
    // whose file cannot be read.
    PIN("en", troubleNotSavedYet(u"the disk is full"_s),
        u"Your latest changes are not saved yet — the disk is full. Quillet tries again at your next step."),
    PIN("de", troubleNotSavedYet(u"the disk is full"_s),
        u"Ihre letzten Änderungen sind noch nicht gespeichert — the disk is full. Quillet versucht es beim nächsten Schritt erneut."),
    PIN("fr", troubleNotSavedYet(u"the disk is full"_s),
        u"Vos dernières modifications ne sont pas encore enregistrées — the disk is full. Quillet réessaiera à votre prochaine action."),
    PIN("es", troubleNotSavedYet(u"the disk is full"_s),
        u"Sus últimos cambios aún no se han guardado — the disk is full. Quillet lo intentará de nuevo en su próximo paso."),
    PIN("sv", troubleNotSavedYet(u"the disk is full"_s),
        u"Dina senaste ändringar är inte sparade än — the disk is full. Quillet försöker igen vid nästa steg."),
    PIN("ar", troubleNotSavedYet(u"the disk is full"_s),
        u"لم تُحفَظ تغييراتك الأخيرة بعد — the disk is full. سيحاول Quillet مجدداً في خطوتك التالية."),
    PIN("en", quitWithChangesNotSaved(u"the disk is full"_s),
        u"Your latest changes could not be saved — the disk is full. If you quit now, they will be lost."),
    PIN("de", quitWithChangesNotSaved(u"the disk is full"_s),
        u"Ihre letzten Änderungen konnten nicht gespeichert werden — the disk is full. Wenn Sie Quillet jetzt beenden, gehen sie verloren."),
    PIN("fr", quitWithChangesNotSaved(u"the disk is full"_s),
        u"Vos dernières modifications n’ont pas pu être enregistrées — the disk is full. Si vous quittez maintenant, elles seront perdues."),
    PIN("es", quitWithChangesNotSaved(u"the disk is full"_s),
        u"Sus últimos cambios no se pudieron guardar — the disk is full. Si sale ahora, se perderán."),
    PIN("sv", quitWithChangesNotSaved(u"the disk is full"_s),
        u"Dina senaste ändringar kunde inte sparas — the disk is full. Om du avslutar nu går de förlorade."),
    PIN("ar", quitWithChangesNotSaved(u"the disk is full"_s),
        u"تعذّر حفظ تغييراتك الأخيرة — the disk is full. إن أغلقت البرنامج الآن فستضيع."),
    PIN("en", quitAnyway(),
        u"Quit anyway"),
    PIN("de", quitAnyway(),
        u"Trotzdem beenden"),
    PIN("fr", quitAnyway(),
        u"Quitter quand même"),
    PIN("es", quitAnyway(),
        u"Salir de todos modos"),
    PIN("sv", quitAnyway(),
        u"Avsluta ändå"),
    PIN("ar", quitAnyway(),
        u"أغلِق على أي حال"),
    PIN("en", sessionUnreadable(u"Miete"_s),
        u"The session «Miete» could not be read: its file is damaged or was written by a newer version of Quillet. Nothing in it was changed."),
    PIN("de", sessionUnreadable(u"Miete"_s),
        u"Die Sitzung «Miete» konnte nicht gelesen werden: Die Datei ist beschädigt oder stammt von einer neueren Version von Quillet. Daran wurde nichts geändert."),
    PIN("fr", sessionUnreadable(u"Miete"_s),
        u"La session «\u00a0Miete\u00a0» n’a pas pu être lue\u00a0: son fichier est endommagé ou a été écrit par une version plus récente de Quillet. Rien n’y a été modifié."),
    PIN("es", sessionUnreadable(u"Miete"_s),
        u"No se pudo leer la sesión «Miete»: su archivo está dañado o lo escribió una versión más reciente de Quillet. No se cambió nada en ella."),
    PIN("sv", sessionUnreadable(u"Miete"_s),
        u"Sessionen «Miete» kunde inte läsas: dess fil är skadad eller skrevs av en nyare version av Quillet. Inget i den ändrades."),
    PIN("ar", sessionUnreadable(u"Miete"_s),
        u"تعذّرت قراءة الجلسة «Miete»: ملفّها تالف أو كتبه إصدار أحدث من Quillet. لم يُغيَّر فيها شيء."),
    // The protected PDF's own texts.
    PIN("en", qPdfProtectedCopy(), u"q-pdf · protected copy"),
    PIN("en", qPdfAnswerLine(u"ok"_s), u"Q-pdf : ok"),
    PIN("en", sha256OfTheProtectedText(u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s),
        u"sha256 of the protected text e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"),
    PIN("en", qPdfReadBack(), u"q-pdf — read a protected document back"),
    // Typography: ’, “ ”, …, —.
    PIN("en", noLanguageAndNoSession(),
        u"Nothing was read. A text is read with one language’s habits, and none was chosen — so nothing was "
        u"read and no session was made. Try again and choose one."),
    PIN("en", connectingNow(), u"Connecting…"),
    PIN("en", plainHttpOnlyLoopback(),
        u"Plain http is accepted only for a literal loopback address — 127.0.0.1 or ::1. A name like «localhost» "
        u"is refused, because then a hosts file would be deciding whether plain text is safe."),
    PIN("en", byMarrowby(), u"by Marrowby"),
    PIN("en", onlyTheseKindsAreRead(u"\u2068notes.odt\u2069"_s),
        u"This build reads PDF, Word and text files. «\u2068notes.odt\u2069» is none of those."),
    PIN("en", localAiWhat(),
        u"Runs through an AI service on this computer — llama.cpp, Ollama, LM Studio, anything that answers the same "
        u"shape. No key, no account, and the request never leaves this computer. Plain http is accepted only for a "
        u"literal loopback address."),
    PIN("en", localConnectReplacesTheKey(u"OpenAI-compatible"_s),
        u"Connecting a model on this computer replaces the address and the key kept for OpenAI-compatible."),
    PIN("en", thisLanguageName(), u"English"),
    // The seven promises.
    PIN("en", noAccount(), u"No account."),
    PIN("en", noAds(), u"No ads."),
    PIN("en", noAnalytics(), u"No analytics."),
    PIN("en", noQuilletServer(), u"No Quillet server."),
    PIN("en", originalDataStaysHere(), u"Your original data stays on this device unless you explicitly copy restored content."),
    PIN("en", onlyTheProtectedVersionIsSent(), u"Only the protected version is sent to AI through Quillet."),
    PIN("en", theseRulesWillBeEnabled(), u"The English privacy rules will be enabled."),
    // Labels with keys of their own.
    PIN("en", suggestPolicyTitle(), u"Suggest"),
    PIN("en", keepTheIdentity(), u"Keep it"),
    PIN("en", leaveVaultScreen(), u"Back"),
    PIN("en", teachARuleButton(), u"Teach a rule"),
    PIN("en", unlockExistingVault(), u"Unlock"),
    PIN("en", whatItIsCaption(), u"What it is"),
    PIN("en", cancelDialog(), u"Cancel"),
    PIN("en", renameEntry(), u"Rename"),
    PIN("en", vaultButton(), u"Vault"),
    PIN("en", decidedByYou(), u"You"),
#include "pinned_texts_ar.h"
#include "pinned_texts_de.h"
#include "pinned_texts_es.h"
#include "pinned_texts_fr.h"
#include "pinned_texts_sv.h"
};

#undef PIN

using Read = QString (*)(const AppLocalizations&);
// Wraps a call as a captureless lambda that fits Read. Unlike PIN it keeps no label, so SENTENCE
// and TWIN add their own. Those two expand READ where they are used, so it has to stay defined
// until the last table below is written.
#define READ(call) [](const AppLocalizations& l) { return l.call; }

// The language must be one the lookup knows, because the result is dereferenced without asking
// whether it is there. The callers pass "en" or a name from supportedLanguages(). Each call looks
// the catalogue up again and returns it by value, so loops that read several texts keep it in a
// local.
AppLocalizations catalogueOf(const QString& language) { return *lookupAppLocalizations(QLocale(language)); }

// Every variant of the core's three error vocabularies, by its wire name, with
// the sentence the UI shows for it. A variant without one shows the core's own
// reason, or the sentence of the refusal it carries.
struct VariantSentence {
  // The same name may stand in several rows when a variant has more than one sentence, such as
  // openSuggestions for one word and for many. everyVariantIsListed counts it once.
  const char* variant;
  // The source text of the call, empty where there is no sentence. It goes into the test row's
  // name, which keeps two rows of the same variant apart.
  const char* key;
  // Null when the variant has no sentence of its own. Check it before calling: the data slot
  // leaves such rows out, so the test slot can call it straight away.
  Read read;
};

// The arguments in the call are samples that fill the sentence's gaps. Every language gets the
// same ones, so a difference between two languages comes from the wording, not from the sample.
#define SENTENCE(variant, call) VariantSentence{variant, #call, READ(call)}
// Keeps the variant in the table, so that it still counts towards its family's total, but gives it
// nothing to read, so no sentence test is made for it.
#define NO_SENTENCE(variant) VariantSentence{variant, "", nullptr}

// 29 rows for 28 variants, as openSuggestions has two. Five of the rows have no sentence, which
// leaves 24 to be tested in each language. A variant that gets a sentence later should change from
// NO_SENTENCE to SENTENCE rather than gain a second row, since the total would not show the
// leftover.
const VariantSentence apiErrorSentences[] = {
    SENTENCE("notImplemented", troubleNotImplemented()),
    SENTENCE("invalidSession", troubleInvalidSession()),
    SENTENCE("invalidHandle", troubleInvalidHandle()),
    SENTENCE("stalePayload", troubleStalePayload()),
    SENTENCE("vaultLocked", troubleVaultLocked()),
    SENTENCE("providerUnavailable", troubleProviderUnavailable()),
    SENTENCE("openSuggestions", oneWordWaits()),
    SENTENCE("openSuggestions", wordsWait(3)),
    NO_SENTENCE("inputRefused"),  // the core's reason, as it gave it
    NO_SENTENCE("notFound"),
    SENTENCE("vaultAbsent", troubleVaultAbsent()),
    SENTENCE("vaultAlreadyExists", troubleVaultAlreadyExists()),
    SENTENCE("storageRefused", troubleStorageRefused(u"reason"_s)),
    SENTENCE("vaultChangedElsewhere", troubleVaultChangedElsewhere()),
    SENTENCE("sessionChangedElsewhere", troubleSessionChangedElsewhere()),
    SENTENCE("storagePermissionsKept", troubleStoragePermissionsKept(u"reason"_s)),
    NO_SENTENCE("documentRefused"),  // the sentence of its Refusal
    SENTENCE("badSpan", troubleBadSpan()),
    SENTENCE("unknownToken", troubleUnknownToken()),
    SENTENCE("nothingToSend", troubleNothingToSend()),
    NO_SENTENCE("payloadRefused"),
    SENTENCE("sessionWithoutItsDocument", troubleSessionWithoutItsDocument()),
    NO_SENTENCE("networkRefused"),  // the sentence of its NetworkRefusal
    SENTENCE("unsupportedKdfParameters", troubleUnsupportedKdfParameters()),
    SENTENCE("trailingVaultData", troubleTrailingVaultData()),
    SENTENCE("vaultAuthenticationFailed", troubleVaultAuthenticationFailed()),
    SENTENCE("payloadAlreadySent", troublePayloadAlreadySent()),
    SENTENCE("vaultRequired", troubleVaultRequired()),
    SENTENCE("betweenColumns", troubleBetweenColumns()),
};

// 15 rows for 13 variants: scannedPdfNoTextLayer has one text for a single page and one for
// several, and textTooLarge has a separate text for plain files. Each row carries a sentence, so
// all 15 are tested.
const VariantSentence refusalSentences[] = {
    SENTENCE("scannedPdfNoTextLayer", refusalScannedOnePage()),
    SENTENCE("scannedPdfNoTextLayer", refusalScannedPages(3)),
    SENTENCE("encryptedPdf", refusalEncryptedPdf()),
    SENTENCE("unsupportedEncoding", refusalUnsupportedEncoding(40, 3)),
    SENTENCE("unreadableStructure", refusalUnreadableStructure(3)),
    SENTENCE("malformedDocument", refusalMalformedDocument()),
    SENTENCE("documentTooLarge", refusalDocumentTooLarge(120, 100)),
    SENTENCE("tooManyPages", refusalTooManyPages(5000, 2000)),
    SENTENCE("textTooLarge", refusalTextTooLarge(64)),
    SENTENCE("textTooLarge", refusalPlainTextTooLarge(64)),  // of a plain text, which nothing unpacked
    SENTENCE("compressionBomb", refusalCompressionBomb(100)),
    SENTENCE("tooManyParts", refusalTooManyParts(90000, 10000)),
    SENTENCE("tookTooLong", refusalTookTooLong(30)),
    SENTENCE("emptyDocument", refusalEmptyDocument()),
    SENTENCE("textInDisplayForms", refusalTextInDisplayForms(80)),
};

// Ten variants with one row each. vaultLocked is also a name in ApiError but has another sentence
// here, which is why names are counted within a family and the test rows start with the family's
// name.
const VariantSentence networkRefusalSentences[] = {
    SENTENCE("notConnected", networkNotConnected()),
    SENTENCE("vaultLocked", theKeyIsBehindTheLockedVault()),
    SENTENCE("insecureUrl", networkInsecureUrl()),
    SENTENCE("redirected", networkRedirected()),
    SENTENCE("badStatus", networkBadStatus(503)),
    SENTENCE("timeout", networkTimeout()),
    SENTENCE("responseTooLarge", networkResponseTooLarge(2048)),
    SENTENCE("payloadTooLarge", networkPayloadTooLarge(900, 512)),
    SENTENCE("unreadable", networkUnreadable()),
    SENTENCE("unreachable", networkUnreachable()),
};

#undef SENTENCE
#undef NO_SENTENCE

// Ties a table to the number of different variants it must name, so that one loop can check all
// three vocabularies.
struct VariantFamily {
  // Begins the names of the test rows, and is the message shown when the family's count is wrong.
  const char* name;
  // A view of one of the static arrays above. It copies nothing, and its length follows the array
  // when rows are added.
  std::span<const VariantSentence> sentences;
  // Typed by hand and counted in different names, not rows. When the core gains a variant, add its
  // row and raise this number together; changing just one of them makes everyVariantIsListed fail.
  int variants;  // as many as the core's vocabulary has
};

// The data slot and the test slot of everyVariantHasItsSentence both find a family by its position
// here, so a new vocabulary needs only a table and a line in this list to be tested.
const VariantFamily variantFamilies[] = {
    {"ApiError", apiErrorSentences, 28},
    {"Refusal", refusalSentences, 13},
    {"NetworkRefusal", networkRefusalSentences, 10},
};

// What the first-run screen compares with English to tell a translated language.
const Read promises[] = {
    READ(noAccount()),
    READ(noAds()),
    READ(noAnalytics()),
    READ(noQuilletServer()),
    READ(originalDataStaysHere()),
    READ(onlyTheProtectedVersionIsSent()),
    READ(theseRulesWillBeEnabled()),
};

// Labels the UI reads by keys of their own, and the key each one reads as.
struct Twin {
  // The method's name without parentheses, shown with the language when the two texts differ.
  const char* label;
  // Reads the label through its own key.
  Read read;
  // Reads the key whose text the label must match in the same catalogue.
  Read key;
};

// Takes bare method names and adds the parentheses itself, so both methods must be callable
// without arguments. TWIN(renameEntry, renameIt2) compares l.renameEntry() with l.renameIt2().
#define TWIN(label, key) Twin{#label, READ(label()), READ(key())}

// Holds one row for each message key that names a twin. twinsReadAsTheirKey compares the two
// numbers, so a key that gains or loses its twin needs a change here too.
const Twin twins[] = {
    TWIN(suggestPolicyTitle, pickSuggest),
    TWIN(keepTheIdentity, keepIt),
    TWIN(teachARuleButton, teachARuleHead),
    TWIN(unlockExistingVault, unlock),
    TWIN(whatItIsCaption, whatItIsRow),
    TWIN(cancelDialog, cancelForm),
    TWIN(renameEntry, renameIt2),
    TWIN(vaultButton, sourceVault),
    TWIN(decidedByYou, sourceYou),
};

#undef TWIN
#undef READ

}  // namespace

// Qt Test finds the private slots by name and runs a slot ending in _data first, to supply the
// rows of the slot it is named after. The class stands outside the unnamed namespace so that the
// main macro below, which is outside `quillet`, can name it. Because it has Q_OBJECT and is
// declared in a .cpp, the moc output is included at the end. The slots share no state beyond the
// constant tables, so their order doesn't matter.
class PinnedTextsTest : public QObject {
  Q_OBJECT

 private slots:
  // Makes one test row for each pinned text, so a wrong text fails under its own name and the
  // others still run.
  void pinned_data() {
    // Only the index passes through the data table; pinned() takes the row itself from
    // pinnedTexts.
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(pinnedTexts)); ++i) {
      // The label goes in as an argument and not as the format, so a percent sign inside a call
      // would be printed as it stands. A row is named, for example, "fr allLinesHeld(0)".
      QTest::addRow("%s %s", pinnedTexts[i].language, pinnedTexts[i].call) << i;
    }
  }
  // Reads one row's text from its language's catalogue and compares it whole, character by
  // character. A plain space where U+00A0 is expected fails, and so does a missing blank at either
  // end.
  void pinned() {
    QFETCH(int, row);
    const Pinned& p = pinnedTexts[row];
    auto catalogue = lookupAppLocalizations(QLocale(QString::fromLatin1(p.language)));
    // QVERIFY leaves the slot when it fails, so the dereference on the next line is reached only
    // with a catalogue in hand.
    QVERIFY(catalogue.has_value());
    // fromUtf16 gets no length and reads up to the terminating zero of the literal.
    QCOMPARE(p.read(*catalogue), QString::fromUtf16(p.expected));
  }

  // Guards the tables themselves, not the texts: a row removed by mistake would otherwise just
  // mean one test fewer, and nothing would fail.
  void everyVariantIsListed() {
    for (const VariantFamily& family : variantFamilies) {
      // A set, so that a variant with two sentences counts once: the 29 rows of ApiError give 28
      // names.
      QSet<QByteArray> variants;
      for (const VariantSentence& s : family.sentences) variants.insert(s.variant);
      // Fails for too few names as for too many, so a misspelt second row of a variant shows up as
      // an extra one. The slot stops at the first family that is off.
      QVERIFY2(variants.size() == family.variants, family.name);
    }
  }

  // Each language words the error itself: a text missing there would read as
  // the English one.
  void everyVariantHasItsSentence_data() {
    // Two indexes are needed: the family's place in variantFamilies and the row's place within
    // that family.
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("row");
    for (int f = 0; f < static_cast<int>(std::size(variantFamilies)); ++f) {
      const VariantFamily& family = variantFamilies[f];
      for (int i = 0; i < static_cast<int>(family.sentences.size()); ++i) {
        const VariantSentence& s = family.sentences[i];
        // Rows without a sentence are dropped here, so the test slot never meets a null `read`.
        // The call in the name tells apart rows of one variant, as in "ApiError.openSuggestions
        // wordsWait(3)".
        if (s.read) QTest::addRow("%s.%s %s", family.name, s.variant, s.key) << f << i;
      }
    }
  }
  // Reads one sentence in English, then in each other supported language, and wants every one
  // filled and different from the English. A translation that happened to match the English letter
  // for letter would fail too.
  void everyVariantHasItsSentence() {
    QFETCH(int, family);
    QFETCH(int, row);
    const VariantSentence& sentence = variantFamilies[family].sentences[row];
    const QString english = sentence.read(catalogueOf(u"en"_s));
    // Checked first, because against an empty English text the comparison below would say nothing
    // about a missing translation.
    QVERIFY(!english.isEmpty());
    for (const QString& language : supportedLanguages()) {
      // English would be compared with itself and fail.
      if (language == u"en"_s) continue;
      const QString text = sentence.read(catalogueOf(language));
      // The message gives the language and the text found there, since the row's name tells only
      // the variant and the call. The first language that fails ends the row.
      QVERIFY2(!text.isEmpty() && text != english, qPrintable(language + u": "_s + text));
    }
  }

  // First matches the table against the keys flagged as promises, then reads each promise in each
  // language other than English. One promise left equal to the English is enough to fail.
  void sevenPromisesDifferFromEnglish() {
    int flagged = 0;
    // Only the number of flags is compared with the table, not which keys carry them. When the
    // flag moves from one key to another, the READ row has to be moved by hand.
    for (const auto& key : l10n::messageKeys()) flagged += key.promise ? 1 : 0;
    QCOMPARE(flagged, static_cast<int>(std::size(promises)));
    // Looked up once and reused, as every promise in every language is compared with it.
    const AppLocalizations english = catalogueOf(u"en"_s);
    for (const QString& language : supportedLanguages()) {
      if (language == u"en"_s) continue;
      const AppLocalizations catalogue = catalogueOf(language);
      for (Read promise : promises) {
        // Both sides come from the same call, so the comparison is between two wordings of one
        // promise.
        QVERIFY2(promise(catalogue) != promise(english), qPrintable(language + u": "_s + promise(catalogue)));
      }
    }
  }

  // A twin has a key of its own and could drift from the text it repeats when only one of them is
  // edited. Comparing the two inside each catalogue catches that without pinning the wording.
  void twinsReadAsTheirKey() {
    int flagged = 0;
    // A key counts when its `twin` is not empty. Nine rows above must meet nine such keys.
    for (const auto& key : l10n::messageKeys()) flagged += key.twin.empty() ? 0 : 1;
    QCOMPARE(flagged, static_cast<int>(std::size(twins)));
    // English is not skipped here, as the two labels must agree within each language and nothing
    // is compared across languages.
    for (const QString& language : supportedLanguages()) {
      const AppLocalizations catalogue = catalogueOf(language);
      for (const Twin& twin : twins) {
        QVERIFY2(twin.read(catalogue) == twin.key(catalogue),
                 qPrintable(language + u" "_s + QString::fromLatin1(twin.label)));
      }
    }
  }

  // Filled with the opening, one session and the keys' words, the sentence
  // without a count ends as the one that counts names from sessions.
  void composedSentenceEndsAsTheCountedOne() {
    // One name, the same for both sentences, so that "(Audit)" marks the same place in each and
    // can serve as the cut.
    const QString sessions = u"Audit"_s;
    const QString after = u"(Audit)"_s;
    for (const QString& language : supportedLanguages()) {
      const AppLocalizations l = catalogueOf(language);
      const QString composed = l.carriesNamesFromElsewhereWithNoCount(
          l.carriesFirst(), l.aSessionThisVaultDoesNotHold(), sessions, l.theKeyThatMadeThemIs());
      // The count is 2 because a single name has its own sentence, carriesOneNameFromElsewhere,
      // whose ending speaks of one name and one key; the French row shows it. The part before the
      // bracket may differ, "a session" against "2 names from sessions", and is left out of the
      // comparison.
      const QString counted = l.carriesNamesFromSessionsElsewhere(l.carriesFirst(), 2, sessions);
      // Takes everything after the first "(Audit)". In English that is ". Nothing here can put
      // them back: the keys that made them are not in this vault."
      const QString tail = composed.section(after, 1);
      // section() gives an empty text when the mark isn't found. Without this check, two sentences
      // that both lacked "(Audit)" would give two empty tails and count as equal. The start is
      // checked as well, so the opening handed in must really stand first.
      QVERIFY2(composed.startsWith(l.carriesFirst()) && !tail.isEmpty(), qPrintable(language + u": "_s + composed));
      QCOMPARE(tail, counted.section(after, 1));
    }
  }
};

}  // namespace quillet

// Starts the tests with a QCoreApplication, so no display is needed. Texts are read from the
// catalogues alone and no window is opened.
QTEST_GUILESS_MAIN(quillet::PinnedTextsTest)
#include "pinned_texts_test.moc"
