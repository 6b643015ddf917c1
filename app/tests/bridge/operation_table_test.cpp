// Every operation the client offers, called through its function on the
// built library in a data directory of the test's own: it sends its id and
// exactly the bytes written here by hand, in the operation's order, and ends
// once with a value or the core's error, never a breakdown of the library or
// a reply it cannot read to its last byte. The ids are written out too, so a
// wrong one in the generated code shows.
#include "operation_test_support.h"

#include "bridge/api.h"
#include "bridge/bridge_entry.h"
#include "bridge/operation_ids.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace quillet::app {
namespace {

using testing::OperationCase;
using testing::watch;

// A session, identity, value and so on that the fresh core does not have.
constexpr quint32 kSession = 7;
// The three ids 7, 5 and 6 differ on purpose of the check: an operation that wrote two of them in
// the wrong order would give other bytes. forgetUserName shows this, as it takes the value before
// the identity and must write 6, then 01, then 5.
constexpr quint32 kIdentity = 5;
constexpr quint32 kValue = 6;

// Documents and sessions.
std::vector<OperationCase> documentCases() {
  // The lambdas capture the span by copy, because they are run after this function has returned
  // and its locals are gone. Its two ends differ, so a span written end first would show in the
  // bytes.
  const Span span(1, 4);
  const QByteArray session = num(kSession);
  // A span goes out as its start and then its end, with nothing around them. Each number takes
  // four bytes: `protect` sends the session, the two ends, the scope and the kind, five numbers
  // and so 20 bytes, and protectCellInLines adds two line numbers to reach 28.
  const QByteArray spanHex = wire({num(1), num(4)});
  // Each case holds a label for the failure message, the call, the operation's id and the expected
  // bytes as hex text. Two cases may share an id when they differ only in their arguments, as the
  // two of openSession do with 69. Session 7 does not exist, so a call may well end in the core's
  // error; what was sent is compared all the same.
  return {
      {"openSession, the profile absent: 00 before the pack",
       [] { return watch(api::openSession(std::nullopt, u"en"_s)); }, 69, wire({"00", str("en")})},
      {"openSession in a profile",
       [] { return watch(api::openSession(u"p1"_s, u"en"_s)); }, 69,
       wire({"01", str("p1"), str("en")})},
      {"closeSession", [] { return watch(api::closeSession(kSession)); }, 11, session},
      {"importDocument of no bytes is sent",
       [] { return watch(api::importDocument(kSession, u""_s, QByteArray(), DocumentKind::txt)); },
       49, wire({session, str(""), num(0), num(0)})},
      {"importDocument of a docx",
       [] {
         // The contents follow the name as a count and then the raw bytes: 3, then 50 4B 03 for P,
         // K and the byte 03. The kind comes last, 1 for docx where the txt case above has 0. The
         // name has a letter outside ASCII, so text sent in another encoding than UTF-8 would
         // show.
         return watch(api::importDocument(kSession, u"ä.docx"_s, QByteArray("PK\x03"),
                                          DocumentKind::docx));
       },
       49, wire({session, str("ä.docx"), num(3), "50 4B 03", num(1)})},
      {"importReport of an imported session",
       [] { return watch(api::importReport(ReportSubject(ReportSubject_Imported(kSession)))); }, 50,
       wire({num(0), session})},
      {"importReport of a refused file",
       [] {
         // The first number tells which subject follows: 0 for an imported session, 1 for a
         // refused file. Here it is followed by the file's name, the 0 given as second argument
         // and the refusal, which for an empty document is the number 11 with nothing after it.
         return watch(api::importReport(
             ReportSubject(ReportSubject_Refused(u"a.txt"_s, 0, Refusal(Refusal_EmptyDocument())))));
       },
       50, wire({num(1), str("a.txt"), num(0), num(11)})},
      {"scan", [] { return watch(api::scan(kSession)); }, 94, session},
      {"switchPack", [] { return watch(api::switchPack(kSession, u"de"_s)); }, 104,
       wire({session, str("de")})},
      {"switchProfile to none", [] { return watch(api::switchProfile(kSession, std::nullopt)); },
       105, wire({session, "00"})},
      {"answerFinding",
       [] { return watch(api::answerFinding(kSession, 3, FindingAnswer::notSensitive)); }, 5,
       wire({session, num(3), num(2)})},
      {"protect: 20 bytes",
       [span] { return watch(api::protect(kSession, span, Scope::always, Kind::iban)); }, 75,
       wire({session, spanHex, num(3), num(4)})},
      // The function reaches the conversation whatever the UI chose
      // elsewhere; the first line after the last goes as it is.
      {"protectCellInLines: 28 bytes, scope conversation",
       [span] { return watch(api::protectCellInLines(kSession, span, 9, 2, Kind::phone)); }, 77,
       wire({session, spanHex, num(9), num(2), num(1), num(3)})},
      {"protectCellInLines' method writes the scope it is given",
       [span] {
         // The free function takes no scope and writes the conversation's, 1, so only the client's
         // own method can show that the argument is passed through. With Scope::profile the number
         // before the kind becomes 2. The lines are given here as 2 and 9, the other way round
         // from the case above.
         return watch(BridgeEntry::instance().client()->qCoreApiProtectCellInLines(
             kSession, span, 2, 9, Scope::profile, Kind::phone));
       },
       77, wire({session, spanHex, num(2), num(9), num(2), num(3)})},
      {"lineSelection, the first line after the last",
       [] { return watch(api::lineSelection(kSession, 9, 2)); }, 61,
       wire({session, num(9), num(2)})},
      {"inspectSelection", [span] { return watch(api::inspectSelection(kSession, span)); }, 55,
       wire({session, spanHex})},
      {"unprotect", [span] { return watch(api::unprotect(kSession, span)); }, 113,
       wire({session, spanHex})},
      {"unprotectEveryPlace", [span] { return watch(api::unprotectEveryPlace(kSession, span)); },
       114, wire({session, spanHex})},
      {"undoLastProtection", [] { return watch(api::undoLastProtection(kSession)); }, 112, session},
      {"explain", [span] { return watch(api::explain(kSession, span)); }, 36,
       wire({session, spanHex})},
      {"findInDocument", [] { return watch(api::findInDocument(kSession, u"Anna"_s)); }, 37,
       wire({session, str("Anna")})},
      {"nameCandidates", [] { return watch(api::nameCandidates(kSession)); }, 67, session},
      {"reveal", [] { return watch(api::reveal(kSession, u"__Q_AB12_1__"_s)); }, 88,
       wire({session, str("__Q_AB12_1__")})},
      {"hide", [] { return watch(api::hide(kSession, u"__Q_AB12_1__"_s)); }, 45,
       wire({session, str("__Q_AB12_1__")})},
      {"revealedTokens", [] { return watch(api::revealedTokens(kSession)); }, 91, session},
      {"hideAllReveals: no bytes", [] { return watch(api::hideAllReveals()); }, 46, ""},
      {"returningDocument", [] { return watch(api::returningDocument(kSession)); }, 87, session},
      {"workspaceSnapshot", [] { return watch(api::workspaceSnapshot(kSession)); }, 126, session},
      {"keepWhatIsDue: no bytes", [] { return watch(api::keepWhatIsDue()); }, 56, ""},
  };
}

// The vault, names and rules, on a data directory without a vault.
std::vector<OperationCase> vaultCases() {
  // These arrays are copied into the cases while the list is built, so the cases keep nothing that
  // points back into this function. Only the lambdas run later, and they use constants and
  // literals.
  const QByteArray identity = num(kIdentity);
  const QByteArray value = num(kValue);
  // An optional argument is the byte 00 when absent, and 01 followed by its value when present. So
  // createEntity ends in 00 for every profile, and in 01 and the text "p1" for one. The first case
  // must not create a vault, as the others expect none: "short" has five characters, under the
  // eight a passphrase needs, so the core refuses it.
  return {
      {"vaultCreateWithPassphrase",
       [] { return watch(api::vaultCreateWithPassphrase(u"short"_s)); }, 119, str("short")},
      {"vaultUnlockWithPassphrase",
       [] { return watch(api::vaultUnlockWithPassphrase(u"pass wörd"_s)); }, 123,
       str("pass wörd")},
      {"vaultLock: no bytes", [] { return watch(api::vaultLock()); }, 120, ""},
      {"vaultChangePassphrase: the current passphrase first",
       [] { return watch(api::vaultChangePassphrase(u"current one"_s, u"the new one"_s)); }, 118,
       wire({str("current one"), str("the new one")})},
      {"vaultSnapshot", [] { return watch(api::vaultSnapshot()); }, 121, ""},
      {"privacyRulesSnapshot: the one byte 00", [] { return watch(api::privacyRulesSnapshot()); },
       73, "00"},
      {"searchVault", [] { return watch(api::searchVault(u"Anna"_s)); }, 95, str("Anna")},
      {"entity", [] { return watch(api::entity(kIdentity)); }, 35, identity},
      {"createEntity in every profile",
       [] { return watch(api::createEntity(EntityKind::person, u"Anna"_s, std::nullopt)); }, 25,
       wire({num(1), str("Anna"), "00"})},
      {"createEntity in a profile",
       [] { return watch(api::createEntity(EntityKind::company, u"Firm"_s, u"p1"_s)); }, 25,
       wire({num(2), str("Firm"), "01", str("p1")})},
      {"renameEntity", [] { return watch(api::renameEntity(kIdentity, u"B"_s)); }, 83,
       wire({identity, str("B")})},
      {"moveEntity to every profile: the identity and 00",
       [] { return watch(api::moveEntity(kIdentity, std::nullopt)); }, 65, wire({identity, "00"})},
      {"deleteEntity", [] { return watch(api::deleteEntity(kIdentity)); }, 29, identity},
      {"setValue of a new value: 00 after the identity",
       [] {
         // Without a value id the identity is followed by 00 alone, and the kind comes at once: 2
         // for email, then the text, then 1 for the policy `suggest`. The next case has 01 and the
         // id 6 in that place, which moves everything after it by four bytes.
         return watch(
             api::setValue(kIdentity, std::nullopt, Kind::email, u"a@b.c"_s, Policy::suggest));
       },
       102, wire({identity, "00", num(2), str("a@b.c"), num(1)})},
      {"setValue of a value",
       [] { return watch(api::setValue(kIdentity, kValue, Kind::custom, u"x"_s, Policy::manual)); },
       102, wire({identity, "01", value, num(18), str("x"), num(2)})},
      {"deleteValue", [] { return watch(api::deleteValue(kIdentity, kValue)); }, 30,
       wire({identity, value})},
      {"addValueAlias", [] { return watch(api::addValueAlias(kIdentity, kValue, u"A. B"_s)); }, 3,
       wire({identity, value, str("A. B")})},
      {"removeValueAlias",
       [] { return watch(api::removeValueAlias(kIdentity, kValue, u"A. B"_s)); }, 82,
       wire({identity, value, str("A. B")})},
      {"revealValue", [] { return watch(api::revealValue(kIdentity, kValue)); }, 90,
       wire({identity, value})},
      {"revealState: no bytes", [] { return watch(api::revealState()); }, 89, ""},
      {"hideValue: no bytes", [] { return watch(api::hideValue()); }, 47, ""},
      {"forgetPlan: 9 bytes", [] { return watch(api::forgetPlan(kIdentity, kValue, true)); }, 41,
       wire({identity, value, "01"})},
      {"forgetValue", [] { return watch(api::forgetValue(kIdentity, kValue, false)); }, 44,
       wire({identity, value, "00"})},
      {"teachName without a session: the name, the flag, 00 and 00",
       [] { return watch(api::teachName(u"Whitfield"_s, true, std::nullopt)); }, 109,
       wire({str("Whitfield"), "01", "00", "00"})},
      {"teachName from a session",
       [] { return watch(api::teachName(u"Lars"_s, false, kSession)); }, 109,
       wire({str("Lars"), "00", "00", "01", num(kSession)})},
      {"teachLabelRule",
       [] { return watch(api::teachLabelRule(u"Kundennr"_s, Kind::customerNo, std::nullopt)); },
       108, wire({str("Kundennr"), num(8), "00"})},
      {"forgetLabelRule", [] { return watch(api::forgetLabelRule(4)); }, 39, num(4)},
      {"forgetException", [] { return watch(api::forgetException(4)); }, 38, num(4)},
      {"userLists: no bytes", [] { return watch(api::userLists()); }, 116, ""},
      {"userNames of every list", [] { return watch(api::userNames(std::nullopt)); }, 117, "00"},
      {"userNames of a profile", [] { return watch(api::userNames(u"p1"_s)); }, 117,
       wire({"01", str("p1")})},
      {"addUserName: 00 for the profile before the list",
       [] { return watch(api::addUserName(u"Öberg"_s, UserNameKind::family, false, u"sv"_s)); }, 2,
       wire({str("Öberg"), num(1), "00", "00", str("sv")})},
      {"importUserNames with a scope",
       [] {
         // The scope is an optional of its own at the end: 01 and then 3 for `always`. The profile
         // is absent here and present in the next case, where the scope is absent instead, so the
         // two cases together would show the two optionals being mixed up.
         return watch(api::importUserNames(u"name,type\n"_s, std::nullopt, u"de"_s, Scope::always));
       },
       52, wire({str("name,type\n"), "00", str("de"), "01", num(3)})},
      {"importUserNames without a scope: 00 last",
       [] { return watch(api::importUserNames(u""_s, u"p1"_s, u"de"_s, std::nullopt)); }, 52,
       wire({str(""), "01", str("p1"), str("de"), "00"})},
      {"forgetUserName of a taught name",
       [] { return watch(api::forgetUserName(4, std::nullopt)); }, 43, wire({num(4), "00"})},
      {"forgetUserName of a value", [] { return watch(api::forgetUserName(kValue, kIdentity)); },
       43, wire({value, "01", identity})},
      {"forgetUserList", [] { return watch(api::forgetUserList(u"de"_s)); }, 42, str("de")},
      {"userListPlan", [] { return watch(api::userListPlan(u"de"_s)); }, 115, str("de")},
      {"moveUserList", [] { return watch(api::moveUserList(u"de"_s, u"sv"_s)); }, 66,
       wire({str("de"), str("sv")})},
      {"setUserListEnabled", [] { return watch(api::setUserListEnabled(u"de"_s, false)); }, 101,
       wire({str("de"), "00"})},
      {"profiles: no bytes", [] { return watch(api::profiles()); }, 74, ""},
      {"createProfile", [] { return watch(api::createProfile(u"Clients"_s, std::nullopt)); }, 26,
       wire({str("Clients"), "00"})},
      {"createProfile for a session", [] { return watch(api::createProfile(u"C"_s, kSession)); },
       26, wire({str("C"), "01", num(kSession)})},
      {"renameProfile", [] { return watch(api::renameProfile(u"p1"_s, u"Customers"_s)); }, 85,
       wire({str("p1"), str("Customers")})},
      {"setProfileLanguages",
       [] { return watch(api::setProfileLanguages(u"p1"_s, {u"de"_s, u"en"_s})); }, 99,
       wire({str("p1"), num(2), str("de"), str("en")})},
  };
}

// Conversations, providers and settings, on a data directory without a
// vault. Nothing here reaches the network: no handle is kept and no
// provider has that name.
std::vector<OperationCase> conversationCases(const QString& dataDir) {
  const QByteArray conversation = num(3);
  const QByteArray session = num(kSession);
  // A handle is written as its three numbers in the order of the constructor, 1, 7 and 2, which
  // makes 12 bytes with no count or tag before them. All three differ, so a changed order shows.
  const PayloadHandle handle(1, kSession, 2);
  const QByteArray handleHex = wire({num(1), session, num(2)});
  // The directory is known only at run time, so its expected bytes are built from the argument.
  // The array has a name because `str` is given a pointer into it, which must stay valid while the
  // list is built.
  const QByteArray path = dataDir.toUtf8();
  // Neighbouring fields of one type get different values where they can: 30 and 15, "de" and "en".
  // On the wire the four flags after 50 become 01 00 00 01. The last three bytes, 01 00 00, are
  // two more flags and the 00 of the absent last field, which brings the count to 12.
  const Settings settings(50, true, false, false, true, 30, 15, u"de"_s, u"en"_s, true, false,
                          std::nullopt);
  // The conversation's number is 3 and a document in it is 2, so those two cannot change places
  // unnoticed. Where a session is optional it follows as 01 and its id, or as a single 00.
  // askModel ends in a count of 0 even though its function takes no list, so those bytes are
  // expected in both of its cases.
  return {
      {"conversations: no bytes", [] { return watch(api::conversations()); }, 23, ""},
      {"conversationOpen: no bytes", [] { return watch(api::conversationOpen()); }, 18, ""},
      {"conversationBegin without a session: the name and 00",
       [] { return watch(api::conversationBegin(u"Lease"_s, std::nullopt)); }, 14,
       wire({str("Lease"), "00"})},
      {"conversationBegin carrying a session",
       [] { return watch(api::conversationBegin(u"Lease"_s, kSession)); }, 14,
       wire({str("Lease"), "01", session})},
      {"conversationEnter", [] { return watch(api::conversationEnter(3, std::nullopt)); }, 16,
       wire({conversation, "00"})},
      {"conversationRename", [] { return watch(api::conversationRename(3, u"Rent"_s)); }, 20,
       wire({conversation, str("Rent")})},
      {"conversationSetPack", [] { return watch(api::conversationSetPack(3, u"sv"_s)); }, 21,
       wire({conversation, str("sv")})},
      {"conversationForget", [] { return watch(api::conversationForget(3)); }, 17, conversation},
      {"conversationTurns", [] { return watch(api::conversationTurns(3, kSession)); }, 22,
       wire({conversation, "01", session})},
      {"theOpenChat", [] { return watch(api::theOpenChat(3)); }, 111, conversation},
      {"endTheChat", [] { return watch(api::endTheChat(3)); }, 33, conversation},
      {"keptDocuments", [] { return watch(api::keptDocuments(3)); }, 57, conversation},
      {"openKeptDocument", [] { return watch(api::openKeptDocument(3, 2, true, kSession)); }, 68,
       wire({conversation, num(2), "01", session})},
      {"renameKeptDocument",
       [] { return watch(api::renameKeptDocument(3, 2, false, u"Letter"_s)); }, 84,
       wire({conversation, num(2), "00", str("Letter")})},
      {"setQuestion", [] { return watch(api::setQuestion(kSession, u"Who pays?"_s)); }, 100,
       wire({session, str("Who pays?")})},
      {"buildTheQuestionAlone", [] { return watch(api::buildTheQuestionAlone(kSession)); }, 9,
       session},
      {"askModel without a model: the handle, the provider, 00 and a count of 0",
       [handle] { return watch(api::askModel(handle, ProviderId(u"openai"_s), std::nullopt)); }, 7,
       wire({handleHex, str("openai"), "00", num(0)})},
      {"askModel with a model",
       [handle] { return watch(api::askModel(handle, ProviderId(u"openai"_s), u"m"_s)); }, 7,
       wire({handleHex, str("openai"), "01", str("m"), num(0)})},
      {"ingestAnswer", [handle] { return watch(api::ingestAnswer(handle, u"Paris."_s)); }, 53,
       wire({handleHex, str("Paris.")})},
      {"payloadToTakeOut", [] { return watch(api::payloadToTakeOut(kSession)); }, 71, session},
      {"chatToTakeOut", [] { return watch(api::chatToTakeOut(kSession)); }, 10, session},
      {"readADocumentThatCameBack",
       [] { return watch(api::readADocumentThatCameBack(QByteArray("x"), DocumentKind::pdf)); }, 81,
       wire({num(1), "78", num(2)})},
      {"providerSnapshot: no bytes", [] { return watch(api::providerSnapshot()); }, 78, ""},
      {"connectProvider: the provider, the credential, then the address and the model",
       [] {
         // Of the two optionals at the end only the address is given: 01 with its text, then 00
         // for the model. Were they written in the wrong order, the 00 would come first. The
         // provider has to stay an unknown name, since this call would otherwise have a credential
         // and an address to work with.
         return watch(api::connectProvider(ProviderId(u"nowhere"_s), u"sk-1"_s,
                                           u"https://example.com"_s, std::nullopt));
       },
       13, wire({str("nowhere"), str("sk-1"), "01", str("https://example.com"), "00"})},
      {"disconnectProvider", [] { return watch(api::disconnectProvider(ProviderId(u"nowhere"_s))); },
       31, str("nowhere")},
      {"models: no bytes", [] { return watch(api::models()); }, 64, ""},
      {"languages: no bytes", [] { return watch(api::languages()); }, 60, ""},
      {"homeSnapshot: no bytes", [] { return watch(api::homeSnapshot()); }, 48, ""},
      {"saveSettings: 12 fields",
       [settings] { return watch(api::saveSettings(settings)); }, 93,
       wire({num(50), "01 00 00 01", num(30), num(15), str("de"), str("en"), "01 00 00"})},
      {"defaultDataDir: no bytes", [] { return watch(api::defaultDataDir()); }, 27, ""},
      {"setDataDir", [dataDir] { return watch(api::setDataDir(dataDir)); }, 98,
       str(path.constData())},
      {"defaultDocumentsDir: no bytes", [] { return watch(api::defaultDocumentsDir()); }, 28, ""},
      {"windowHidden: no bytes", [] { return watch(api::windowHidden()); }, 125, ""},
      {"windowFocusLost: no bytes", [] { return watch(api::windowFocusLost()); }, 124, ""},
  };
}

// The client's functions, by hand, in the order of their ids.
const QStringList kClientFunctions = {
    u"addUserName"_s, u"addValueAlias"_s, u"answerFinding"_s, u"askModel"_s,
    u"buildTheQuestionAlone"_s, u"chatToTakeOut"_s, u"closeSession"_s, u"connectProvider"_s,
    u"conversationBegin"_s, u"conversationEnter"_s, u"conversationForget"_s,
    u"conversationOpen"_s, u"conversationRename"_s, u"conversationSetPack"_s,
    u"conversationTurns"_s, u"conversations"_s, u"createEntity"_s, u"createProfile"_s,
    u"defaultDataDir"_s, u"defaultDocumentsDir"_s, u"deleteEntity"_s, u"deleteValue"_s,
    u"disconnectProvider"_s, u"endTheChat"_s, u"entity"_s, u"explain"_s, u"findInDocument"_s,
    u"forgetException"_s, u"forgetLabelRule"_s, u"forgetPlan"_s, u"forgetUserList"_s,
    u"forgetUserName"_s, u"forgetValue"_s, u"hide"_s, u"hideAllReveals"_s, u"hideValue"_s,
    u"homeSnapshot"_s, u"importDocument"_s, u"importReport"_s, u"importUserNames"_s,
    u"ingestAnswer"_s, u"inspectSelection"_s, u"keepWhatIsDue"_s, u"keptDocuments"_s,
    u"languages"_s, u"lineSelection"_s, u"models"_s, u"moveEntity"_s, u"moveUserList"_s,
    u"nameCandidates"_s,
    u"openKeptDocument"_s, u"openSession"_s, u"payloadToTakeOut"_s, u"privacyRulesSnapshot"_s,
    u"profiles"_s, u"protect"_s, u"protectCellInLines"_s, u"providerSnapshot"_s,
    u"readADocumentThatCameBack"_s, u"removeValueAlias"_s, u"renameEntity"_s,
    u"renameKeptDocument"_s, u"renameProfile"_s, u"returningDocument"_s, u"reveal"_s,
    u"revealState"_s, u"revealValue"_s, u"revealedTokens"_s, u"saveSettings"_s, u"scan"_s,
    u"searchVault"_s, u"setDataDir"_s, u"setProfileLanguages"_s, u"setQuestion"_s,
    u"setUserListEnabled"_s, u"setValue"_s, u"switchPack"_s, u"switchProfile"_s,
    u"teachLabelRule"_s, u"teachName"_s, u"theOpenChat"_s, u"undoLastProtection"_s,
    u"unprotect"_s, u"unprotectEveryPlace"_s, u"userListPlan"_s, u"userLists"_s, u"userNames"_s,
    u"vaultChangePassphrase"_s, u"vaultCreateWithPassphrase"_s, u"vaultLock"_s,
    u"vaultSnapshot"_s, u"vaultUnlockWithPassphrase"_s, u"windowFocusLost"_s,
    u"windowHidden"_s, u"workspaceSnapshot"_s,
};

}  // namespace

// The three slots that run the cases each cover one group, and the last compares the same cases
// with the generated table. The groups share one started library, so a case that left a vault or
// an open session behind would change what the later ones meet.
class OperationTableTest : public QObject {
  Q_OBJECT

private:
  // The folder is the test's alone and is deleted together with this object, so nothing the
  // operations write outlasts the run.
  QTemporaryDir folder_;

  // This path is both sent by setDataDir and expected in its bytes. It lies inside the temporary
  // folder, so the call cannot point the library at a directory outside the test.
  QString dataDir() const { return QDir(folder_.path()).filePath(u"data"_s); }

private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    // The library has to be started before any case is run: one of them reaches through
    // BridgeEntry for the client itself, and the others need a core to answer. The returned text
    // is empty on success and otherwise says what went wrong.
    const QString trouble = testing::startBridgeIn(folder_.path());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
  }

  void documentOperations() {
    // The cases are run as one batch and any trouble comes back as text, which QVERIFY2 prints. An
    // empty text means that every case in the group passed.
    const QString trouble = testing::runOperationCases(documentCases());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
  }

  void vaultOperations() {
    const QString trouble = testing::runOperationCases(vaultCases());
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
  }

  void conversationOperations() {
    // This group alone needs an argument, because its setDataDir case depends on the folder made
    // for this run. The group is built anew at each call, here and in the last slot.
    const QString trouble = testing::runOperationCases(conversationCases(dataDir()));
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
  }

  // The 95 operations and nothing else, each in the table above.
  void theClientOffersTheseOperationsAndNoOthers() {
    // The names go into a list, which keeps their order and any repetition, while the ids go into
    // a set, as they are only compared for being there.
    QStringList generated;
    std::set<std::int32_t> offered;
    for (const ClientOperation& operation : clientOperations) {
      // The name is handed over with its length, so it need not end in a zero byte. The cast turns
      // the unsigned size into the signed type Qt takes.
      generated << QString::fromLatin1(operation.function.data(), qsizetype(operation.function.size()));
      offered.insert(operation.id);
    }
    // The order counts as well as the names. It follows the character codes, with capitals before
    // small letters: conversationTurns (22) stands before conversations (23), and revealValue (90)
    // before revealedTokens (91). A new operation therefore has to be put in its exact place in
    // the list by hand.
    QCOMPARE(generated, kClientFunctions);
    // The number is written out so that a change in the set of operations has to be made here too.
    // It cannot be read off the ids, which have gaps: workspaceSnapshot alone is already 126.
    QCOMPARE(kClientFunctions.size(), 95);
    std::set<std::int32_t> tabled;
    // The cases are built again but not run; only their ids are read. Several cases may test one
    // operation, such as the two of askModel with id 7, and the set counts them once.
    for (const auto& cases : {documentCases(), vaultCases(), conversationCases(dataDir())})
      for (const OperationCase& c : cases) tabled.insert(c.id);
    // Equal sets cover both directions: an operation without a case is missing on the left, and a
    // case with an id the client does not offer is missing on the right. Which id belongs to which
    // function is not settled here but in the slots above, where each call must send the id of its
    // case.
    QCOMPARE(tabled, offered);
  }
};

}  // namespace quillet::app

// Replies arrive through an event loop, for which a QCoreApplication without any window is enough.
// The moc output is included here because the class with Q_OBJECT has no header of its own.
QTEST_GUILESS_MAIN(quillet::app::OperationTableTest)
#include "operation_table_test.moc"
