// The vault, settings and names operations called as the UI calls them:
// argument bytes go in through the export, the table's decode step reads
// them, the job runs the core on the process's own store and one reply comes
// back. Each table runs in order, since a call builds on what the calls
// before it left in the vault.
#include "fake_runtime.h"
#include "ops/store.h"
#include "call/operation_table.h"
#include "q_bridge.h"
#include "record_test_support.h"
#include "support/temp_dir.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

namespace quillet {
namespace {

// Looks the id up by name, so the tests survive a renumbering of the table. An unknown name is
// reported as a failure and yields 0, which lets the caller carry on to its own comparison.
std::int32_t id_of(std::string_view name) {
  for (const Operation& operation : operation_table())
    if (operation.name == name) return operation.id;
  ADD_FAILURE() << "no operation " << name;
  return 0;
}

// The one reply of a call with these argument bytes, as hex.
std::string call(std::string_view operation, const std::string& arguments) {
  // Counted up for each call, across tests as well, so a port belongs to one call only and its
  // replies cannot be mistaken for another's. The first call uses 1001.
  static q_bridge_port port = 1000;
  const auto bytes = hex_bytes(arguments);
  const auto length = static_cast<std::int32_t>(bytes.size());
  // A call without arguments passes a null buffer and length 0. Otherwise the bytes are copied
  // into a buffer from the bridge's own allocator, and the test does not touch it again after the
  // call.
  std::uint8_t* buffer = length > 0 ? bridge_buffer_new(length) : nullptr;
  if (length > 0) std::memcpy(buffer, bytes.data(), bytes.size());
  // Read before the call starts, because the reply comes from a job and may arrive before the
  // waiting begins.
  const std::size_t before = fake_runtime::reply_count();
  bridge_call_async(id_of(operation), ++port, buffer, length, length);
  // This text is no hex, so it matches none of the expected replies and the case fails with a
  // readable message.
  if (!fake_runtime::wait_for_replies(before + 1)) return "no reply";
  EXPECT_EQ(fake_runtime::replies_to(port), 1u);
  return hex_text(*fake_runtime::reply_to(port));
}

// Where a reply holds times or long tables, only its start is compared.
enum class Match { whole, start };

// Arguments and reply are both hex text. With `Match::start` the reply is only the beginning of
// what must come back.
struct Case {
  const char* name;
  const char* operation;
  std::string arguments;
  std::string reply;
  Match match = Match::whole;
};

// Mismatches are recorded without stopping, so later cases still run. After a failed call they may
// fail as a consequence, since they count on what it should have left in the vault; the first
// failure is the one to look at.
void run(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string got = call(c.operation, c.arguments);
    if (c.match == Match::start) {
      EXPECT_TRUE(got.starts_with(c.reply)) << got << "\nwanted at the start\n" << c.reply;
    } else {
      EXPECT_EQ(got, c.reply);
    }
  }
}

// A defect reply naming what the decode step refused.
void expect_defect(std::string_view operation, const std::string& arguments,
                   std::initializer_list<const char*> says) {
  // Malformed arguments are answered with a defect text, not with a failure tag. An empty text
  // therefore fails the check, and the words looked for tell which field or length was refused.
  const std::string reply = call(operation, arguments);
  const auto text = defect_text(hex_bytes(reply));
  ASSERT_NE(text, "") << reply;
  for (const char* word : says) EXPECT_NE(text.find(word), std::string::npos) << text;
}

// Success and absence are the same byte in different places: the first byte of a reply, and the
// presence byte in front of an optional value. The two names keep the tables readable.
const std::string kOk = "00";
const std::string kAbsent = "00";
// Puts the success byte in front of the value. `ok({num(1)})`, for example, is 00 01 00 00 00.
std::string ok(std::initializer_list<std::string> value) { return wire({kOk, wire(value)}); }
std::string present(const std::string& value) { return wire({"01", value}); }
// A failure is 01 and the error's tag in four bytes, so tag 8 reads 01 08 00 00 00. Errors that
// carry a reason have it as text right behind.
std::string failure(std::uint32_t tag) { return wire({"01", num(tag)}); }
std::string failure(std::uint32_t tag, std::string_view reason) {
  return wire({failure(tag), str(reason)});
}
// Tags as they appear on the wire. They are shared between situations: the invalid session also
// answers for a profile the vault lacks, and the unknown token for an identity it lacks.
constexpr std::uint32_t kInvalidSession = 1;
constexpr std::uint32_t kInputRefused = 7;
constexpr std::uint32_t kNotFound = 8;
constexpr std::uint32_t kUnknownToken = 17;

const std::string kPassphrase = str("correct horse battery");

// The store belongs to the process and outlives a test, so a test that needs a vault begins with
// `new_vault`, which points the store at this test's own directory.
class VaultOperations : public ::testing::Test {
protected:
  void SetUp() override {
    // Forgets the replies of earlier tests before the fake runtime is installed as the receiver of
    // new ones.
    fake_runtime::clear();
    bridge_store_post_object(&fake_runtime::post);
  }
  // Checked after each test, so a badly formed message fails the test even if its reply was not
  // looked at closely.
  void TearDown() override { EXPECT_EQ(fake_runtime::malformed_messages(), 0u); }

  // A data directory of this test's own with a new, unlocked vault in it.
  void new_vault() {
    // The directory is set first so that the new vault lands in it. The three zeros are the
    // vault's counts; unlocking later answers in the same form.
    run({{"a data directory", "set_data_dir", str(dir.path().string()), kOk},
         {"a new vault is unlocked and empty", "vault_create_with_passphrase", kPassphrase,
          ok({num(0), num(0), num(0)})}});
  }

  testing::TempDir dir;
};

TEST_F(VaultOperations, TheBuiltInTablesAndReportsNeedNoVault) {
  const std::string no_document = num(999999);
  // Operations without arguments get an empty string here. `import_report` starts with its
  // subject: 1 is followed by the details of a refused file, 0 by the number of an open document,
  // and the latter fails because 999999 was never opened.
  run({
      {"19 kinds, the first a person", "kinds", "", ok({num(19), num(0), str("Person"), "00"}), Match::start},
      {"the 76 languages, those with rules first", "languages", "", ok({num(76), str("ar")}),
       Match::start},
      {"six packs, German first", "packs", "", ok({num(6), str("de"), str("Deutsch (DE)"), str("de-DE")}),
       Match::start},
      {"three rule sets, German first", "rule_sets", "", ok({num(3), str("de")}), Match::start},
      {"the report of a refused file", "import_report",
       wire({num(1), str("a.pdf"), num(4294967295), num(1)}), kOk, Match::start},
      {"the report of a document that is not open", "import_report", wire({num(0), no_document}),
       failure(kInvalidSession)},
      {"name candidates of a document that is not open", "name_candidates", no_document,
       failure(kInvalidSession)},
      {"a returning document that is not open", "returning_document", no_document,
       failure(kInvalidSession)},
  });
}

TEST_F(VaultOperations, AnIdentityAndItsValueGoInAndComeBack) {
  new_vault();
  // The card lists a value by number, kind, policy and count of other spellings. The spelling
  // "Anna Berg" itself is not in it.
  const std::string acme_card =
      wire({num(1), num(0), str("Acme"), kAbsent, num(1), num(1), num(0), num(0), num(0)});
  // The row has the count of values and a summary of their policies in place of the single values.
  const std::string acme_row =
      wire({num(1), num(0), str("Acme"), kAbsent, num(1), str("1 always")});
  // Creating Acme gives identity 1, which the calls after it use. The refused calls in between
  // must leave nothing behind, or the card and the row would show more than one value. The search
  // for "BERG" finds "Anna Berg", so it ignores case and matches inside a spelling, and it answers
  // with the identity's row. Locking and unlocking at the end shows that one identity and one
  // value were kept.
  run({
      {"a client without a profile", "create_entity", wire({num(0), str("Acme"), kAbsent}),
       ok({num(1)})},
      {"a new value: the optional value number absent", "set_value",
       wire({num(1), kAbsent, num(0), str("Anna Berg"), num(0)}), ok({num(1)})},
      {"an empty value is refused by the body", "set_value",
       wire({num(1), kAbsent, num(0), str(""), num(0)}),
       failure(kInputRefused, "an empty value would match everything and protect nothing")},
      {"a value of an identity the vault lacks", "set_value",
       wire({num(9), present(num(1)), num(0), str("x"), num(0)}), failure(kUnknownToken)},
      {"the card", "entity", num(1), ok({acme_card})},
      {"every identity", "entities", kAbsent, ok({num(1), acme_row})},
      {"found by a value's spelling", "search_vault", str("BERG"), ok({num(1), acme_row})},
      {"found by nothing", "search_vault", str("zzz"), ok({num(0)})},
      {"no profiles yet", "profiles", "", ok({num(0)})},
      {"languages of a profile the vault lacks", "set_profile_languages",
       wire({str("p-x-1"), num(1), str("de")}), failure(kInvalidSession)},
      {"no label rules yet", "label_rules", "", ok({num(0)})},
      {"locked", "vault_lock", "", kOk},
      {"unlocked again with its counts", "vault_unlock_with_passphrase", kPassphrase,
       ok({num(0), num(1), num(1)})},
  });
}

TEST_F(VaultOperations, NamesAreTaughtListedMovedAndForgotten) {
  new_vault();
  // The kind numbers of added names on the wire. A firm is kept as the value of an identity, not
  // among the taught names, which is why its number starts at 1 again below.
  const std::string given = num(0), family = num(1), company = num(3);
  // Zorbal becomes name 1 and Quell name 2, while the firm becomes value 1 of identity 1. That
  // explains the differing counts: `user_names` has three, `taught_names` two, and the plan for
  // the Swedish list one, Quell. Forgetting the firm therefore needs both numbers. The import then
  // adds Karin and Sven, so forgetting the Swedish list at the end removes three names.
  run({
      {"a given name under the default pack's list", "teach_name",
       wire({str("Zorbal"), "00", kAbsent, kAbsent}), ok({num(1)})},
      {"the same name in other case is the same name", "teach_name",
       wire({str("zorbal"), "00", kAbsent, kAbsent}), ok({num(1)})},
      {"two words are two names", "teach_name", wire({str("Anna Berg"), "00", kAbsent, kAbsent}),
       failure(kInputRefused,
               "teach one word at a time: a first name and a surname are two names")},
      {"a family name into the Swedish list", "add_user_name",
       wire({str("Quell"), family, "00", kAbsent, str("sv")}), ok({num(2)})},
      {"a firm always protected", "add_user_name",
       wire({str("Acme Holding"), company, "01", kAbsent, str("sv")}), ok({num(1)})},
      {"a list that is no language", "add_user_name",
       wire({str("Quell"), given, "00", kAbsent, str("xx")}), failure(kInputRefused),
       Match::start},
      {"the taught names, newest first", "taught_names", "",
       ok({num(2), num(2), str("Quell"), "01", kAbsent}), Match::start},
      {"every user name", "user_names", kAbsent, ok({num(3)}), Match::start},
      {"those of a profile and of none", "user_names", present(str("p-none-1")), ok({num(3)}),
       Match::start},
      {"what forgetting the Swedish list removes", "user_list_plan", str("sv"), ok({num(1)})},
      {"the Swedish list switched off", "set_user_list_enabled", wire({str("sv"), "00"}), kOk},
      {"a list moved onto itself", "move_user_list", wire({str("sv"), str("sv")}),
       failure(kInputRefused, "that list is already this language")},
      {"a taught name the vault lacks", "forget_name", num(99),
       failure(kNotFound, "no taught name with that id")},
      {"the given name forgotten", "forget_name", num(1), kOk},
      {"the firm's value forgotten through its identity", "forget_user_name",
       wire({num(1), present(num(1))}), kOk},
      {"a name list read from text", "import_user_names",
       wire({str("name,type\nKarin,given\nSven,family\n"), kAbsent, str("sv"), kAbsent}),
       ok({num(2), num(0), num(0), num(0), num(0), num(0)})},
      {"an empty name list", "import_user_names", wire({str(""), kAbsent, str("sv"), kAbsent}),
       failure(kInputRefused, "that file is empty")},
      {"the Swedish list forgotten", "forget_user_list", str("sv"), ok({num(3)})},
      {"what is left", "taught_names", "", ok({num(0)})},
  });
}

TEST_F(VaultOperations, TheUserListsCarryTheirCountsAndSwitch) {
  new_vault();
  // Quell and the firm count together as two names of the Swedish list, but the move takes only
  // Quell and answers 1. The firm stays behind, so Swedish remains as a list of one next to
  // Danish. Both read as switched on afterwards, although Swedish was off before the move.
  run({
      {"a family name", "add_user_name", wire({str("Quell"), num(1), "00", kAbsent, str("sv")}),
       ok({num(1)})},
      {"a firm", "add_user_name", wire({str("Acme AB"), num(3), "00", kAbsent, str("sv")}),
       ok({num(1)})},
      {"switched off", "set_user_list_enabled", wire({str("sv"), "00"}), kOk},
      {"one list of two names, off", "user_lists", "",
       ok({num(1), str("sv"), num(2), num(0), "00"})},
      {"moved to Danish: the user names move, the firm's value keeps its list", "move_user_list",
       wire({str("sv"), str("da")}), ok({num(1)})},
      {"two lists now", "user_lists", "",
       ok({num(2), str("da"), num(1), num(0), "01", str("sv"), num(1), num(0), "01"})},
  });
}

TEST_F(VaultOperations, ForgettingAndSwitchingRaiseTheRevisionOnceAndOnlyOnSuccess) {
  new_vault();
  // The two names get the numbers 1 and 2. The steps below forget the first by its number and the
  // second through its list.
  run({{"a name in the Swedish list", "add_user_name",
        wire({str("Quell"), num(1), "00", kAbsent, str("sv")}), ok({num(1)})},
       {"a second one", "add_user_name", wire({str("Berg"), num(1), "00", kAbsent, str("sv")}),
        ok({num(2)})}});
  // `raised` is how far the store's revision must move during the call: 0 for a refused call or a
  // mere plan, 1 for a change.
  struct Raise {
    const char* name;
    const char* operation;
    std::string arguments;
    std::string reply;
    std::uint32_t raised;
  };
  // Runs in order: once name 1 is forgotten only Berg is left, so the plan and the forgetting both
  // answer 1. Forgetting an entire list is still a single raise.
  const Raise cases[] = {
      {"forgetting a name the vault lacks", "forget_name", num(99),
       failure(kNotFound, "no taught name with that id"), 0},
      {"forgetting a taught name", "forget_name", num(1), kOk, 1},
      {"switching a list off", "set_user_list_enabled", wire({str("sv"), "00"}), kOk, 1},
      {"planning to forget a list", "user_list_plan", str("sv"), ok({num(1)}), 0},
      {"forgetting a list", "forget_user_list", str("sv"), ok({num(1)}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Read directly before the call, so that only this operation is measured. The second reading
    // comes after the reply has arrived.
    const std::uint32_t before = store_revision();
    EXPECT_EQ(call(c.operation, c.arguments), c.reply);
    EXPECT_EQ(store_revision() - before, c.raised);
  }
}

TEST_F(VaultOperations, SettingsComeBackAsKept) {
  new_vault();
  // The location as settings report it: a presence byte and this test's directory.
  const std::string place = present(str(dir.path().string()));
  // The save sends 5, 0 and 5000 and gets 20, 3 and 1440 back. It also claims to hold for this run
  // only and to live in "/elsewhere"; the reply keeps neither and gives 00 and the real directory.
  // The flag before them is taken over as 01, and reading again returns the same record.
  run({
      {"the defaults, taken from the open vault", "settings", "",
       ok({num(50), "01 01 00 01", num(20), num(15), str("de"), str("en"), "00", "00", place})},
      {"out-of-range numbers are clamped; the last two fields are the core's", "save_settings",
       wire({num(5), "01 01 00 01", num(0), num(5000), str("de"), str("en"), "01", "01",
             present(str("/elsewhere"))}),
       ok({num(20), "01 01 00 01", num(3), num(1440), str("de"), str("en"), "01", "00", place})},
      {"read back", "settings", "",
       ok({num(20), "01 01 00 01", num(3), num(1440), str("de"), str("en"), "01", "00", place})},
  });
}

// The reply's u32 after the success byte.
std::uint32_t number_in(const std::string& reply) {
  const auto bytes = hex_bytes(reply);
  // Skips the success byte and reads the rest in place, so `bytes` has to stay alive as long as
  // the reader. The check at the end makes sure the reply held this one number and nothing more.
  WireDeserializer in{std::span<const std::byte>(bytes).subspan(1), bytes.size() - 1};
  const std::uint32_t value = in.read_u32();
  EXPECT_TRUE(in.end()) << reply;
  return value;
}

TEST_F(VaultOperations, AnOpenDocumentOffersItsNamesAndComesBack) {
  new_vault();
  // The document's number comes from the reply because sessions are numbered across the process.
  // The session is opened with the pack "de", which decides the list used further down.
  const std::string document =
      num(number_in(call("open_session", wire({kAbsent, str("de")}))));
  // Stops the test if the text does not go in, since the calls below depend on it.
  ASSERT_TRUE(call("import_text", wire({document, str("Anna Quellbrunn kommt morgen.")}))
                  .starts_with("00"));
  // Quellbrunn is offered because it follows the known given name Anna. Teaching it names the
  // document but no list, and it ends up in "de", the document's pack. After that the same
  // question gives no candidates. Nothing was protected, so the returning text equals the imported
  // one. A conversation the store does not know is answered with an empty list, not with a
  // failure.
  run({
      {"the word after a known given name", "name_candidates", document,
       ok({num(1), str("Quellbrunn"), "01", num(1), num(1), num(1),
           str("Anna Quellbrunn kommt morgen.")}),
       Match::start},
      {"taught from the document, into its pack's list", "teach_name",
       wire({str("Quellbrunn"), "01", kAbsent, present(document)}), ok({num(1)})},
      {"the pack's list", "user_lists", "", ok({num(1), str("de"), num(1), num(0), "01"})},
      {"no longer a candidate once taught", "name_candidates", document, ok({num(0)})},
      {"the text as it reads when it comes back: nothing was protected", "returning_document",
       document,
       ok({num(1), str("Anna Quellbrunn kommt morgen."), num(0), num(0), num(2), num(0), num(0),
           num(0), num(0), num(0)})},
      {"a conversation with nothing kept lists nothing", "kept_documents", num(424242),
       ok({num(0)})},
  });
}

TEST_F(VaultOperations, MalformedArgumentsEndTheCallAndChangeNothing) {
  new_vault();
  // `says` only refers to its words; they live as long as the array below, so an entry should not
  // be copied out of it and kept.
  struct Refused {
    const char* name;
    const char* operation;
    std::string arguments;
    std::initializer_list<const char*> says;
  };
  // The enum cases use the first number past the accepted range: with 19 kinds numbered from 0, 19
  // is already too high. The others are too short or too long by a byte. In the switch with a byte
  // left over, "sv" takes 4 + 2 bytes and the flag one, so reading stops at 7 of 8.
  const Refused cases[] = {
      {"EntityKind 5", "create_entity", wire({num(5), str("Acme"), kAbsent}), {"EntityKind", "5"}},
      {"Policy 3", "set_value", wire({num(1), kAbsent, num(0), str("x"), num(3)}),
       {"Policy", "3"}},
      {"Kind 19", "set_value", wire({num(1), kAbsent, num(19), str("x"), num(0)}), {"Kind", "19"}},
      {"UserNameKind 4", "add_user_name", wire({str("Quell"), num(4), "00", kAbsent, str("sv")}),
       {"UserNameKind", "4"}},
      {"Scope 4", "import_user_names",
       wire({str("name,type\nKarin,given\n"), kAbsent, str("sv"), present(num(4))}),
       {"Scope", "4"}},
      {"ReportSubject 2", "import_report", num(2), {"not implemented"}},
      {"Refusal 13", "import_report", wire({num(1), str("a.pdf"), num(1), num(13)}),
       {"not implemented"}},
      {"no presence byte for the profile", "teach_name", wire({str("Zorbal"), "00", kAbsent}),
       {"ended"}},
      {"a byte left over after no arguments", "taught_names", "00",
       {"used length 1, read position 0"}},
      {"a byte left over after the arguments", "set_user_list_enabled",
       wire({str("sv"), "01", "00"}), {"used length 8, read position 7"}},
      {"settings without the last presence byte", "save_settings",
       wire({num(50), "01 01 00 01", num(20), num(15), str("de"), str("en"), "00 00"}),
       {"ended"}},
  };
  // These calls can share one vault because none of them may change it, which the calls after the
  // loop confirm.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_defect(c.operation, c.arguments, c.says);
  }
  // Several refused calls were valid up to their last field. Empty lists here show that decoding
  // finishes before an operation starts to write.
  run({{"no identity was made", "entities", kAbsent, ok({num(0)})},
       {"no name was taught or imported", "user_names", kAbsent, ok({num(0)})},
       {"no list was switched", "user_lists", "", ok({num(0)})}});
}

}  // namespace
}  // namespace quillet
