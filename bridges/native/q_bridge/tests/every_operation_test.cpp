// Every asynchronous operation through the library opened by its file name:
// its smallest well-formed message gets one value or error reply, one byte
// more gets the end check's defect, and an enum out of range gets the defect
// naming the enum before anything runs. The calls run in a data directory of
// their own, never the user's.
#include "client_fixture.h"
#include "operation_cases.h"
#include "wire_serializer.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

namespace quillet {

// A case shows as its operation in test output.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

namespace {

constexpr std::int32_t kSetDataDir = 98;

// Copies the bytes into a vector of its own, so the result stays valid after the serializer is
// gone.
std::vector<std::byte> bytes_of(const WireSerializer& out) {
  return {out.bytes().begin(), out.bytes().end()};
}

// Shared fixture: each test gets a started library and a new temporary data directory, set through
// the library's own operation. Every helper call takes a new port number, which lets a reply be
// matched to its call and a second reply be noticed.
class EveryOperation : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    start_up();
    // mkdtemp overwrites the X characters in place, so the template must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/quillet-every-operation-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    data_dir = name;
    WireSerializer out;
    out.put_string(data_dir.string());
    // This call uses up port 101 and leaves one reply in the fake runtime. A test that counts all
    // replies has to include it. The lone 00 means success with no value after it.
    ASSERT_EQ(hex_text(answer(kSetDataDir, bytes_of(out))), "00");
  }
  // The base class tears down first, while the directory still exists. Removal uses the overload
  // with an error code, so leftover files cannot make it throw.
  void TearDown() override {
    ClientTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
  }

  // Calls on a fresh port and waits for the reply; empty when none came.
  std::vector<std::byte> answer(std::int32_t id, const std::vector<std::byte>& message) {
    const q_bridge_port port = ++last_port;
    library.call(id, port, message);
    // A missing reply turns into an empty vector, so callers must check for emptiness before they
    // read the first byte. That byte is 0 for a value, 1 for an error and 3 for a defect.
    return fake_runtime::wait_for_reply_to(port).value_or(std::vector<std::byte>{});
  }
  // Calls on a fresh port; the reply must be there when the call returns.
  std::string defect_before_return(std::int32_t id, const std::vector<std::byte>& message) {
    // There is deliberately no waiting here: a reply posted later from another thread would be
    // counted as 0. This is how the tests show that a malformed message is refused during the call
    // itself.
    const q_bridge_port port = ++last_port;
    library.call(id, port, message);
    EXPECT_EQ(fake_runtime::replies_to(port), 1u) << "answered before the call returned";
    return defect_text(fake_runtime::reply_to(port));
  }
  std::vector<std::byte> smallest(const OperationCase& c) {
    return smallest_message(c, data_dir.string());
  }

  std::filesystem::path data_dir;
  // Incremented before use, so the first port is 101. These numbers stay far below the range from
  // 100000 that the thread test hands out itself.
  q_bridge_port last_port = 100;
};

// Adds the operation as a parameter on top of the same fixture, so the plain tests can use the
// fixture without running once per operation.
class EachOperation : public EveryOperation,
                      public ::testing::WithParamInterface<OperationCase> {};

// Starts from one valid message and spoils it in one way at a time: first by an extra byte, then
// by each enum argument in turn. Since the unspoiled message was accepted first, a defect can only
// come from the change.
TEST_P(EachOperation, AnswersItsSmallestMessageAndRefusesAnythingElse) {
  const OperationCase& c = GetParam();
  const auto message = smallest(c);
  // Works out the port that the next answer call will take, so no other call may come between. The
  // number is kept for the last check, which runs after all the spoiled calls.
  const q_bridge_port port = last_port + 1;
  const auto reply = answer(c.id, message);
  ASSERT_FALSE(reply.empty()) << "no reply";
  EXPECT_TRUE(reply[0] == std::byte{0} || reply[0] == std::byte{1})
      << hex_text(reply) << " " << defect_text(reply);

  auto longer = message;
  longer.push_back(std::byte{0});
  // The defect must give both lengths: for a message of 20 bytes, used length 21 and read position
  // 20. This shows that the arguments were read in full before the extra byte was refused.
  const std::string end_check = "equality check failed: used length " +
                                std::to_string(longer.size()) + ", read position " +
                                std::to_string(message.size());
  const std::string over = defect_before_return(c.id, longer);
  EXPECT_NE(over.find(end_check), std::string::npos) << over;

  const auto enums = enum_arguments(c);
  // The index k tells the message builder which enum to put out of range. Enum values count from
  // 0, so the number of values is itself the first invalid index: an enum with 19 values is tried
  // with 19.
  for (std::size_t k = 0; k < enums.size(); ++k) {
    SCOPED_TRACE(enums[k].name);
    const std::string says = std::string(enums[k].name) + " has no value with index " +
                             std::to_string(enums[k].values);
    const std::string defect = defect_before_return(c.id, smallest_message(c, data_dir.string(), k));
    EXPECT_NE(defect.find(says), std::string::npos) << defect;
  }
  EXPECT_EQ(fake_runtime::replies_to(port), 1u) << "one reply to the smallest message";
}

// The operation name becomes part of the test name, so names in the table must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EachOperation, ::testing::ValuesIn(operation_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EveryOperation, MessagesHaveTheSizesOfTheirArguments) {
  WireSerializer document;  // name of m = 5 bytes, contents of n = 3 bytes
  document.put_u32(0);
  document.put_string("a.txt");
  document.put_bytes(hex_bytes("61 62 63"));
  document.put_enum(0);
  struct Case {
    const char* name;
    std::vector<std::byte> message;
    std::size_t size;
  };
  // The sizes are written out as numbers so that a change in an argument list shows up. Protecting
  // takes a session number, two offsets and two enums, 5 * 4 = 20 bytes; the cell form has two
  // more numbers, 28. The document message adds its 5 name bytes and 3 content bytes to four
  // 4-byte fields, 24.
  const Case cases[] = {
      {"protect", smallest(operation_case("protect")), 20},
      {"protect_all_matches", smallest(operation_case("protect_all_matches")), 20},
      {"protect_cell_in_lines", smallest(operation_case("protect_cell_in_lines")), 28},
      {"forget_plan", smallest(operation_case("forget_plan")), 9},
      {"forget_value", smallest(operation_case("forget_value")), 9},
      {"import_document", bytes_of(document), 4 + 4 + 5 + 4 + 3 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.message.size(), c.size);
    const std::int32_t id = operation_case(c.name).id;
    const auto reply = answer(id, c.message);
    ASSERT_FALSE(reply.empty());
    // An error reply is accepted here, since the made-up arguments need not refer to anything that
    // exists. Only a defect would mean that the message was not understood.
    EXPECT_NE(reply[0], std::byte{3}) << defect_text(reply);
    const std::vector<std::byte> shorter(c.message.begin(), c.message.end() - 1);
    EXPECT_NE(defect_before_return(id, shorter), "");
  }
}

// Shows that a refused call leaves no trace: the session's state is read before the bad calls and
// again after each one. The valid call at the end is needed because a state that could never
// change would pass the earlier comparisons too.
TEST_F(EveryOperation, AnEnumOutOfRangeInAProtectCallProtectsNothing) {
  WireSerializer open;
  open.put_presence(false);
  open.put_string("en");
  const auto opened = answer(operation_case("open_session").id, bytes_of(open));
  ASSERT_EQ(opened.size(), 5u) << hex_text(opened);
  // Skips the status byte and keeps the four bytes of the session number as they came, ready to be
  // placed at the front of later messages. The size check above makes this range valid.
  const std::vector<std::byte> session(opened.begin() + 1, opened.end());
  // The open document's number, then what the call adds.
  auto session_message = [&](auto&& more) {
    std::vector<std::byte> message = session;
    WireSerializer out;
    more(out);
    message.insert(message.end(), out.bytes().begin(), out.bytes().end());
    return message;
  };
  const auto imported =
      answer(operation_case("import_text").id,
             session_message([](WireSerializer& o) { o.put_string("Anna Berg wrote to Carl Ek."); }));
  ASSERT_FALSE(imported.empty());
  ASSERT_EQ(imported[0], std::byte{0}) << hex_text(imported);

  // Joins the revision and the token list into one string, so a change in either one shows in a
  // single comparison.
  const auto state = [&] {
    return hex_text(answer(operation_case("session_revision").id, session)) + " / " +
           hex_text(answer(operation_case("list_tokens").id, session));
  };
  const std::string before = state();
  // The token list must start as a success byte and a zero count; otherwise the later comparisons
  // would not begin from a session with nothing protected.
  ASSERT_EQ(before.substr(before.find(" / ")), " / 00 00 00 00 00");

  // Scope and kind are plain integers so that values outside the enums, such as 4 or -1, can be
  // written.
  auto protect = [&](std::int32_t scope, std::int32_t kind) {
    return session_message([&](WireSerializer& o) {
      o.put_u32(0);  // "Anna"
      o.put_u32(4);
      o.put_enum(scope);
      o.put_enum(kind);
    });
  };
  auto protect_cell = [&](std::int32_t scope, std::int32_t kind) {
    return session_message([&](WireSerializer& o) {
      o.put_u32(0);
      o.put_u32(4);
      o.put_u32(0);
      o.put_u32(0);
      o.put_enum(scope);
      o.put_enum(kind);
    });
  };
  struct Case {
    const char* name;
    std::vector<std::byte> message;
    const char* says;
  };
  // Each row has exactly one enum out of range, so the defect text shows which argument was
  // refused. Scope is tried just past its end and below zero, Kind just past its end.
  const Case cases[] = {
      {"protect", protect(4, 0), "Scope has no value with index 4"},
      {"protect", protect(0, 19), "Kind has no value with index 19"},
      {"protect", protect(-1, 0), "Scope has no value with index -1"},
      {"protect_all_matches", protect(4, 0), "Scope has no value with index 4"},
      {"protect_cell_in_lines", protect_cell(0, 19), "Kind has no value with index 19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.says);
    EXPECT_NE(defect_before_return(operation_case(c.name).id, c.message).find(c.says),
              std::string::npos);
    EXPECT_EQ(state(), before);
  }
  // The same call with both enums in range does protect: the state can change.
  const auto applied = answer(operation_case("protect").id, protect(0, 0));
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied[0], std::byte{0}) << hex_text(applied);
  EXPECT_NE(state(), before);
}

// A count far larger than the message must be refused by comparing it with the bytes left, and the
// defect must quote it. The bytes FF FF FF 7F are 0x7FFFFFFF with the lowest byte first, the
// largest signed 32-bit value.
TEST_F(EveryOperation, CountsOf2147483647EndTheCallWithOneDefect) {
  // A String or byte list whose count claims 2147483647 bytes, in the
  // argument lists of a few operations.
  const auto huge = hex_bytes("FF FF FF 7F");
  const std::vector<std::byte> zero(4, std::byte{0});
  auto join = [](std::initializer_list<std::vector<std::byte>> parts) {
    std::vector<std::byte> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Case {
    const char* name;
    std::vector<std::byte> message;
  };
  // The zero blocks fill the arguments that come before the count, so each row has to follow its
  // operation's argument order. In the import_text row two bytes do follow the count, which is
  // still far too few.
  const Case cases[] = {
      {"find_in_document", join({zero, huge})},
      {"import_text", join({zero, huge, hex_bytes("41 42")})},
      {"import_document", join({zero, zero, huge, zero})},
      {"open_session", join({hex_bytes("00"), huge})},
      {"set_data_dir", huge},
      {"vault_change_passphrase", join({zero, huge})},
      {"set_profile_languages", join({zero, huge})},
      {"ask_model", join({zero, zero, zero, zero, hex_bytes("00"), huge})},  // the list
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string says = defect_before_return(operation_case(c.name).id, c.message);
    EXPECT_NE(says.find("a count of 2147483647"), std::string::npos) << says;
  }
}

TEST_F(EveryOperation, EightThreadsCallingEveryOperationAtOnceEachGetOneReply) {
  constexpr int kThreads = 8;
  const auto cases = operation_cases();
  // All messages are built before the first thread starts, so the threads only read shared data
  // and need no lock.
  std::vector<std::vector<std::byte>> messages;
  for (const auto& c : cases) messages.push_back(smallest(c));
  // Thread t calls operation i on port 100000 + t * 1000 + i, for example 103012 for thread 3 and
  // operation 12. Ports stay distinct only while the table has at most 1000 operations.
  constexpr q_bridge_port kFirst = 100000;
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop goes on changing it. Everything else
  // is captured by reference and outlives the threads, which are joined below.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (std::size_t i = 0; i < cases.size(); ++i)
        library.call(cases[i].id, kFirst + t * 1000 + static_cast<q_bridge_port>(i), messages[i]);
    });
  for (auto& thread : threads) thread.join();
  // Joining only shows that the calls have returned; replies may still be on their way, hence the
  // wait. The extra 1 is the reply to the data directory call in SetUp.
  ASSERT_TRUE(fake_runtime::wait_for_replies(1 + kThreads * cases.size()));
  for (int t = 0; t < kThreads; ++t)
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const q_bridge_port port = kFirst + t * 1000 + static_cast<q_bridge_port>(i);
      SCOPED_TRACE(cases[i].name);
      ASSERT_EQ(fake_runtime::replies_to(port), 1u);
      const auto reply = *fake_runtime::reply_to(port);
      EXPECT_NE(reply[0], std::byte{3}) << defect_text(reply);
    }
  // Counts over all ports, so it also catches a surplus reply sent to a port that the loop above
  // does not look at.
  EXPECT_EQ(fake_runtime::reply_count(), 1 + kThreads * cases.size()) << "no reply twice";
}

}  // namespace
}  // namespace quillet
