// The call path in process: the exports, the function table, the handler and
// its one worker, with operations of the test's own beside the table's.
#include "call/bridge_handler.h"
#include "call/bridge_operations.h"
#include "call/defect_guard.h"
#include "call/defect_stacks.h"
#include "call/dispatch.h"
#include "documents/core_version.h"
#include "fake_runtime.h"
#include "call/host_api.h"
#include "freed_buffers.h"
#include "operation_cases.h"
#include "call/operation_table.h"
#include "ops/store.h"
#include "platform/defect.h"
#include "q_bridge.h"
#include "call/reply_post.h"
#include "stdout_capture.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

namespace quillet {
namespace {

// One worker, so that a job queued after others tells when they have all run.
class OneWorker : public ::testing::Environment {
  // GoogleTest sets its environments up before the first test, so the pool is asked for with one
  // worker before a test calls instance() without an argument.
  void SetUp() override { BridgeHandler::instance(1); }
};
// GoogleTest takes ownership of the environment. The pointer is kept only so that the registration
// runs during static initialization, ahead of the test run.
[[maybe_unused]] const auto* const one_worker = ::testing::AddGlobalTestEnvironment(new OneWorker);

// Submits a job that fulfils a promise and waits for it. The promise is shared because it cannot
// be copied along with the closure, and because the job may still run after a timed-out wait has
// left this function. A failed ASSERT here ends this function, not the test that called it.
void wait_for_queued_jobs() {
  auto ran = std::make_shared<std::promise<void>>();
  auto done = ran->get_future();
  BridgeHandler::instance().pool().submit([ran] { ran->set_value(); });
  ASSERT_EQ(done.wait_for(std::chrono::minutes(1)), std::future_status::ready);
}

// Operations of the test's own, run through the same handler.
CallTask decode_succeeding(WireDeserializer&) {
  return [] { return success_reply(); };
}
// The failure reply carries a tag as its body, so it stands for an error answer as distinct from a
// defect.
CallTask decode_failing(WireDeserializer&) {
  return [] {
    Reply reply = failure_reply();
    reply.out().put_tag(1);
    return reply;
  };
}
// The argument is read in the decode step and captured by value, because the task runs later on
// the worker and must not touch the deserializer. The bytes 2A 00 00 00 decode to 42, and the task
// answers 00 2A 00 00 00.
CallTask decode_echo(WireDeserializer& in) {
  const std::uint32_t value = in.read_u32();
  return [value] {
    Reply reply = success_reply();
    reply.out().put_u32(value);
    return reply;
  };
}
CallTask decode_defect_in_task(WireDeserializer&) {
  // The return type is spelled out because a lambda without a return statement would be deduced as
  // void and could not serve as a CallTask.
  return []() -> Reply { raise_defect("the operation broke an invariant"); };
}
CallTask decode_defect_in_decode(WireDeserializer&) { raise_defect("decoding broke an invariant"); }
// Breaks inside a locked step, while it holds the store lock.
CallTask decode_defect_holding_the_store(WireDeserializer&) {
  return []() -> Reply {
    // The defect unwinds out of run() while the step holds the lock, so the return below is not
    // reached.
    process_store().run([](Store&) { raise_defect("a step broke an invariant"); });
    return success_reply();
  };
}

// The numbers from 901 up lie beyond the table's 1 to 126. These operations are handed to the
// handler directly and are not found by id.
const Operation kSucceeding{901, "test_succeeding", CallMode::async, &decode_succeeding};
const Operation kFailing{902, "test_failing", CallMode::async, &decode_failing};
const Operation kEcho{903, "test_echo", CallMode::async, &decode_echo};
const Operation kDefectInTask{904, "test_defect_in_task", CallMode::async, &decode_defect_in_task};
const Operation kDefectInDecode{905, "test_defect_in_decode", CallMode::async,
                                &decode_defect_in_decode};
const Operation kDefectHoldingTheStore{906, "test_defect_holding_the_store", CallMode::async,
                                       &decode_defect_holding_the_store};

// Copies the bytes into a buffer from the bridge's own allocator, since the message takes a buffer
// of the kind the exports receive. Capacity and used length are equal. For an empty message there
// is nothing to copy, and memcpy is skipped because the buffer may be null.
CallMessage message_of(std::span<const std::byte> bytes) {
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::uint8_t* buffer = bridge_buffer_new(length);
  if (length > 0) std::memcpy(buffer, bytes.data(), bytes.size());
  return CallMessage(buffer, length, length);
}
CallMessage message_of(std::string_view hex) { return message_of(hex_bytes(hex)); }

// Goes straight to the handler, past the exported entry point and the lookup by id, which would
// refuse the test's own operations.
void call(q_bridge_port port, const Operation& operation, std::string_view hex = "") {
  BridgeHandler::instance().call_async(port, operation, message_of(hex));
}

class CallPath : public ::testing::Test {
protected:
  // Replies left by an earlier test are forgotten first, so that the counts in each test start at
  // zero.
  void SetUp() override {
    fake_runtime::clear();
    bridge_store_post_object(&fake_runtime::post);
  }
  // Some tests remove the post function or end the last runtime. Storing it again here keeps that
  // from reaching the next test.
  void TearDown() override {
    bridge_store_post_object(&fake_runtime::post);
    EXPECT_EQ(fake_runtime::malformed_messages(), 0u);
  }
};

TEST_F(CallPath, IdsOfNoAsynchronousOperationAreAnsweredOnceBeforeTheCallReturns) {
  // 0 and 127 are the neighbours of the table's 1 to 126, and 24 is core_version, which is in the
  // table but synchronous. The rest are negative or extreme values that must not index anything.
  const std::int32_t ids[] = {0, 24, 127, -1, INT32_MIN, INT32_MAX};
  q_bridge_port port = 100;
  for (std::int32_t id : ids) {
    SCOPED_TRACE(id);
    bridge_call_async(id, ++port, bridge_buffer_new(8), 8, 0);
    // There is no wait before this check, so a reply posted later from the worker would fail it.
    ASSERT_EQ(fake_runtime::replies_to(port), 1u);
    EXPECT_NE(defect_text(fake_runtime::reply_to(port)).find("unreachable"), std::string::npos);
  }
}

TEST_F(CallPath, MalformedMessagesAreAnsweredOnceBeforeTheCallReturns) {
  // init_app takes no arguments, so only an empty message passes.
  struct Case {
    const char* name;
    // Whether a real buffer of 8 bytes is passed. Capacity and used length are claimed separately,
    // so they can contradict it.
    bool buffer;
    std::int32_t capacity;
    std::int32_t used;
    const char* says;
  };
  // The last two cases end in the same check: init_app reads nothing, so the read position is 0
  // and a used length of 9 or 1 differs from it. A used length above the capacity is therefore
  // reported by that comparison and not as out of range.
  const Case cases[] = {
      {"a null buffer that claims bytes", false, 8, 0, "no buffer"},
      {"a negative capacity", true, -1, 0, "out of range"},
      {"a negative used length", true, 8, -1, "out of range"},
      {"a used length above the capacity", true, 8, 9, "used length 9, read position 0"},
      {"one byte more than the arguments", true, 8, 1, "used length 1, read position 0"},
  };
  q_bridge_port port = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The buffer is not freed here, since the call takes it over even when it refuses the message.
    bridge_call_async(54, ++port, c.buffer ? bridge_buffer_new(8) : nullptr, c.capacity, c.used);
    ASSERT_EQ(fake_runtime::replies_to(port), 1u);
    EXPECT_NE(defect_text(fake_runtime::reply_to(port)).find(c.says), std::string::npos);
  }
}

TEST_F(CallPath, MalformedArgumentsNeverReachTheOperation) {
  struct Case {
    const char* name;
    const char* hex;
    const char* says;
  };
  // kEcho reads four bytes. With two the read runs past the end; with five it reads 7 from the
  // first four and stops at position 4 while the used length is 5.
  const Case cases[] = {
      {"cut short", "07 00", "ended before the value was complete"},
      {"one byte over", "07 00 00 00 00", "used length 5, read position 4"},
  };
  q_bridge_port port = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    call(++port, kEcho, c.hex);
    ASSERT_EQ(fake_runtime::replies_to(port), 1u);
    EXPECT_NE(defect_text(fake_runtime::reply_to(port)).find(c.says), std::string::npos);
  }
  // Had a refused message still queued its task, the echo would have run by the end of this wait
  // and the count would be above the two defects.
  wait_for_queued_jobs();
  EXPECT_EQ(fake_runtime::reply_count(), 2u);
}

TEST_F(CallPath, ADefectWhileDecodingIsAnsweredBeforeTheCallReturns) {
  call(400, kDefectInDecode);
  ASSERT_EQ(fake_runtime::replies_to(400), 1u);
  // Only the beginning is compared, because a defect's text goes on with a backtrace when stacks
  // are recorded.
  EXPECT_TRUE(defect_text(fake_runtime::reply_to(400)).starts_with("decoding broke an invariant"));
}

TEST_F(CallPath, ADefectInAnOperationIsItsOneReplyAndTheWorkerGoesOn) {
  // Both calls queue on the one worker, so the echo can be answered only if the thread outlived
  // the defect before it.
  call(401, kDefectInTask);
  call(402, kEcho, "2A 00 00 00");
  ASSERT_TRUE(fake_runtime::wait_for_replies(2));
  // Two replies have arrived, but a second one to port 401 could still follow. Draining the queue
  // first makes the count of one final.
  wait_for_queued_jobs();
  EXPECT_EQ(fake_runtime::replies_to(401), 1u);
  EXPECT_TRUE(defect_text(fake_runtime::reply_to(401)).starts_with("the operation broke an invariant"));
  EXPECT_EQ(hex_text(*fake_runtime::reply_to(402)), "00 2A 00 00 00");
}

// The next calls on the one worker take the same store lock and answer as usual.
TEST_F(CallPath, ADefectWhileAStepHoldsTheStoreLeavesTheStoreUsable) {
  call(410, kDefectHoldingTheStore);
  // The leading 00 says that the optional argument is absent. Then come the string's length, 2,
  // and its bytes 65 6E.
  call(411, *find_operation(69), "00 02 00 00 00 65 6E");  // open_session(none, "en")
  ASSERT_TRUE(fake_runtime::wait_for_replies(2));
  wait_for_queued_jobs();
  EXPECT_EQ(fake_runtime::replies_to(410), 1u);
  EXPECT_TRUE(defect_text(fake_runtime::reply_to(410)).starts_with("a step broke an invariant"));
  const auto opened = fake_runtime::reply_to(411);
  ASSERT_TRUE(opened.has_value());
  // A success byte and a four-byte session number. The length is asserted before the bytes are
  // indexed and sliced below.
  ASSERT_EQ(opened->size(), 5u) << hex_text(*opened);
  EXPECT_EQ((*opened)[0], std::byte{0});
  // The number stays in its wire form, ready to be the whole argument list of the next two calls.
  const std::string session = hex_text(std::span(*opened).subspan(1));

  call(412, *find_operation(97), session);  // session_revision
  call(413, *find_operation(11), session);  // close_session
  // The count runs from the start of the test, so it includes the two replies awaited above.
  ASSERT_TRUE(fake_runtime::wait_for_replies(4));
  EXPECT_EQ(hex_text(*fake_runtime::reply_to(412)), "00 01 00 00 00");
  EXPECT_EQ(hex_text(*fake_runtime::reply_to(413)), "00");
}

TEST_F(CallPath, WithoutAPostFunctionOnlyValueAndErrorRepliesWarn) {
  // Replies now have nowhere to go. The three calls below cover a value, an error and a defect,
  // and the defect is expected to be dropped without a line.
  bridge_store_post_object(nullptr);
  std::string written;
  {
    // The capture sits in a scope of its own so that it has ended before the checks, whose failure
    // messages go to stdout too.
    StdoutCapture capture;
    call(501, kSucceeding);
    call(502, kFailing);
    bridge_call_async(0, 503, nullptr, 0, 0);
    // The warnings for 501 and 502 come from the worker, so the queue must be empty before the
    // output is taken.
    wait_for_queued_jobs();
    written = capture.take_written();
  }
  EXPECT_NE(written.find("port 501"), std::string::npos) << written;
  EXPECT_NE(written.find("port 502"), std::string::npos) << written;
  EXPECT_EQ(written.find("port 503"), std::string::npos) << written;
  // One line for each of the two warnings and nothing else, which also rules out a warning for 503
  // that does not name its port.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
}

TEST_F(CallPath, AfterTheLastRuntimeQueuedRepliesVanishAndNothingLeaks) {
  // Asking for the callback counts a runtime in, and running it counts that runtime out again.
  // With none left, replies are dropped even though a post function is stored.
  bridge_shutdown_callback()(nullptr);
  {
    StdoutCapture capture;
    // Ten values and a defect come from the worker, and the call with id -1 is answered on the
    // caller's thread, so both ways of replying are covered.
    for (q_bridge_port port = 600; port < 610; ++port) call(port, kEcho, "01 00 00 00");
    call(610, kDefectInTask);
    bridge_call_async(-1, 611, bridge_buffer_new(8), 8, 0);
    wait_for_queued_jobs();
    // Unlike a missing post function, an ended runtime is no reason to warn, not even for value
    // replies.
    EXPECT_EQ(capture.take_written(), "");
  }
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
}

TEST_F(CallPath, AfterTheLastRuntimeEveryOperationRunsAndItsReplyVanishes) {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char dir[] = "/tmp/quillet-after-shutdown-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  bridge_shutdown_callback()(nullptr);
  {
    StdoutCapture capture;
    q_bridge_port port = 700;
    for (const OperationCase& c : operation_cases()) {
      auto message = smallest_message(c, dir);
      // message_of copies the bytes, so the vector can be lengthened for the second call while the
      // first is still queued.
      dispatch_call(c.id, ++port, message_of(message));
      message.push_back(std::byte{0});  // answered by the decode step instead
      dispatch_call(c.id, ++port, message_of(message));
    }
    // The operations may work in the directory, so they must have finished before it is removed
    // below.
    wait_for_queued_jobs();
    EXPECT_EQ(capture.take_written(), "");
  }
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
  std::error_code ignored;
  // The overload with an error code does not throw, so a failed clean-up does not fail the test.
  std::filesystem::remove_all(dir, ignored);
}

TEST_F(CallPath, CoreVersionRunsOnTheCallersThread) {
  const q_bridge_sync_reply reply = bridge_call_sync(24, nullptr, 0, 0);
  // The reply's memory belongs to the bridge and goes back to it through bridge_free_sync_reply,
  // so the bytes are copied out first.
  const std::vector<std::byte> bytes(reinterpret_cast<std::byte*>(reply.data),
                                     reinterpret_cast<std::byte*>(reply.data) + reply.length);
  bridge_free_sync_reply(reply);
  // An empty reply must stop the test here, because subspan(1) and size() - 1 below need at least
  // the status byte.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], std::byte{0});
  WireDeserializer in{std::span<const std::byte>(bytes).subspan(1), bytes.size() - 1};
  const std::string version = in.read_string();
  // The string must fill the rest of the reply, with no byte left after it.
  EXPECT_TRUE(in.end());
  EXPECT_EQ(version, core_version());
  EXPECT_EQ(version.size(), 37u) << version;
  EXPECT_EQ(fake_runtime::reply_count(), 0u) << "nothing is posted";
}

TEST_F(CallPath, TheSynchronousCallRefusesOtherIdsAndArguments) {
  struct Case {
    const char* name;
    std::int32_t id;
    std::int32_t used;
    const char* says;
  };
  // Each case fails for a reason of its own: an asynchronous id, init_app with its own wording, an
  // id without an entry, and the right id with a byte that core_version does not read.
  const Case cases[] = {
      {"an id of the table", 23, 0, "unreachable"},
      {"init_app", 54, 0, "not synchronous"},
      {"an id outside the table", -1, 0, "names no operation"},
      {"one byte of arguments", 24, 1, "used length 1, read position 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const q_bridge_sync_reply reply = bridge_call_sync(c.id, bridge_buffer_new(8), 8, c.used);
    const std::vector<std::byte> bytes(reinterpret_cast<std::byte*>(reply.data),
                                       reinterpret_cast<std::byte*>(reply.data) + reply.length);
    bridge_free_sync_reply(reply);
    EXPECT_NE(defect_text(bytes).find(c.says), std::string::npos) << defect_text(bytes);
  }
}

TEST(OperationTable, NumbersTheNamesInTheirByteOrder) {
  const auto table = operation_table();
  ASSERT_EQ(table.size(), 126u);
  // std::string orders byte by byte: "_" (0x5F) before the small letters.
  std::vector<std::string> sorted;
  for (const Operation& operation : table) sorted.emplace_back(operation.name);
  std::sort(sorted.begin(), sorted.end());
  // Ids count from 1 and the sorted names from 0, so sorted[0] must be the name of id 1.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    ASSERT_NE(find_operation(static_cast<std::int32_t>(i + 1)), nullptr);
    EXPECT_EQ(find_operation(static_cast<std::int32_t>(i + 1))->name, sorted[i]);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].id, static_cast<std::int32_t>(i + 1));
    if (i > 0) {
      // Strictly less, so two equal names would fail as well as two in the wrong order.
      EXPECT_LT(table[i - 1].name, table[i].name);
    }
    EXPECT_NE(table[i].decode, nullptr) << table[i].name;
  }
  struct Case {
    std::int32_t id;
    std::string_view name;
  };
  // The loops above compare the table with itself and would pass after a name is added in the
  // middle. These fixed pairs fail as soon as the names after it move to other numbers.
  const Case cases[] = {{1, "add_alias"},         {22, "conversation_turns"}, {23, "conversations"},
                        {24, "core_version"},      {54, "init_app"},           {69, "open_session"},
                        {126, "workspace_snapshot"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(find_operation(c.id), nullptr);
    EXPECT_EQ(find_operation(c.id)->name, c.name);
  }
  EXPECT_EQ(find_operation(24)->mode, CallMode::sync);
  EXPECT_EQ(find_operation(54)->mode, CallMode::async);
  EXPECT_EQ(find_operation(0), nullptr);
  EXPECT_EQ(find_operation(127), nullptr);
}

// Exists for its address alone, by which the test recognizes the stored entry.
void host_marker() {}

TEST(HostApi, KeepsTheFunctionsOfATableOfMajorVersionTwoOnly) {
  // The pair of nulls ends the list, as no length is passed along with it.
  const q_bridge_host_function entries[] = {{Q_BRIDGE_HOST_POST_OBJECT, &host_marker},
                                            {nullptr, nullptr}};
  const q_bridge_host_api version_two{2, 0, entries};
  EXPECT_EQ(bridge_init_host_api(const_cast<q_bridge_host_api*>(&version_two)), 0);
  EXPECT_EQ(host_function(HostFunction::post_object), &host_marker);
  // An entry that the host's table does not list reads as null.
  EXPECT_EQ(host_function(HostFunction::new_native_port), nullptr);

  // This table maps the same name to null. Had version one been accepted, it would have replaced
  // host_marker, and the last check would see that.
  const q_bridge_host_function other[] = {{Q_BRIDGE_HOST_POST_OBJECT, nullptr}, {nullptr, nullptr}};
  const q_bridge_host_api version_one{1, 0, other};
  EXPECT_EQ(bridge_init_host_api(const_cast<q_bridge_host_api*>(&version_one)), -1);
  EXPECT_EQ(bridge_init_host_api(nullptr), -1);
  EXPECT_EQ(host_function(HostFunction::post_object), &host_marker) << "nothing was filled";
}

TEST(CallbackOutput, IsFreedWhenNobodyWaits) {
  struct Case {
    const char* name;
    std::int32_t callback;
    std::int32_t used;
  };
  // The first two cases carry a valid length but find no waiting call. In the third the length
  // itself is wrong, and the buffer must be freed all the same.
  const Case cases[] = {
      {"a number no call waits for", 7, 4},
      {"a negative number", -3, 16},
      {"a used length out of range", 7, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t* buffer = bridge_buffer_new(16);
    ASSERT_NE(buffer, nullptr);
    // The watch is set before the buffer is handed over and counts the frees of that one address:
    // 0 would be a leak and 2 a double free.
    const testing::FreeWatch watch(buffer);
    bridge_deliver_callback_output(c.callback, buffer, 16, c.used);
    EXPECT_EQ(watch.frees(), 1);
  }
  bridge_deliver_callback_output(-3, nullptr, 0, 0);  // no buffer: nothing to free
}

// A buffer may hold a passphrase or a whole document: whichever way it goes
// back to the allocator, its whole block is wiped first, whatever length the
// caller claims for it.
TEST(CallBuffers, AreWipedWholeBeforeTheyAreFreedOrMoved) {
  constexpr std::int32_t kHeld = 64;
  struct Case {
    const char* name;
    // Returns null when the bridge has taken the whole buffer, and otherwise the block that the
    // test must still free.
    std::function<std::uint8_t*(std::uint8_t*)> give_back;  // what is left to free
  };
  const Case cases[] = {
      {"freed, claiming fewer bytes than it holds",
       [](std::uint8_t* b) {
         // Claims 8 of the 64 bytes. The watch below still checks all 64, so a wipe that trusted
         // the claimed length would fail.
         bridge_buffer_free(b, 8);
         return nullptr;
       }},
      {"grown", [](std::uint8_t* b) { return bridge_buffer_resize(b, kHeld, 4096); }},
      {"shrunk", [](std::uint8_t* b) { return bridge_buffer_resize(b, kHeld, 8); }},
      {"resized to nothing", [](std::uint8_t* b) { return bridge_buffer_resize(b, kHeld, 0); }},
      {"taken over by a call that uses a few of its bytes",
       [](std::uint8_t* b) {
         bridge_deliver_callback_output(7, b, kHeld, 4);
         return nullptr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t* buffer = bridge_buffer_new(kHeld);
    ASSERT_NE(buffer, nullptr);
    // A fresh buffer holds zeros and would look wiped already. The pattern makes a missing wipe
    // visible and marks the bytes that a resize must keep.
    std::memset(buffer, 0xA5, kHeld);
    std::uint8_t* left = nullptr;
    {
      // The watch ends with this scope, before the block that is left gets freed, so its count
      // concerns the old block.
      const testing::FreeWatch watch(buffer, kHeld);
      left = c.give_back(buffer);
      // One free is expected of each case, so shrinking too must move the kept bytes to another
      // block and free the old one.
      EXPECT_EQ(watch.frees(), 1);
      EXPECT_TRUE(watch.freed_wiped());
    }
    if (left != nullptr) {
      EXPECT_EQ(left[0], 0xA5) << "the bytes kept move with the buffer";
      // 8 is less than the grown block holds, which the first case shows to be allowed.
      bridge_buffer_free(left, 8);
    }
  }
}

// init_app acts once per process, so each case runs in a process of its own.
int earlier_hook_runs = 0;

TEST(InitApp, SetsTheStackVariableOnlyWhenAbsentAndRecordsStacksAtDefects) {
  // In this style the child process starts the test program afresh and runs up to the death test,
  // so it does not inherit a forked copy of a process with a running worker.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    const char* before;  // null: not set
    const char* after;
    // Whether the defect's text must carry a backtrace.
    bool stack;
  };
  // Only the value 0 turns the stacks off. An empty value counts as set: it is left as it is, and
  // stacks are recorded.
  const Case cases[] = {
      {"absent", nullptr, "1", true},
      {"set to 0", "0", "0", false},
      {"set to another value", "full", "full", true},
      {"set but empty", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The body runs in the child, where a failed EXPECT would not be counted here, so the outcome
    // travels in the exit code. The earlier hook is installed before init_app and must run exactly
    // once for the one defect: init_app passes defects on to it, and its second call does not
    // stack another layer on top.
    EXPECT_EXIT(
        {
          if (c.before == nullptr) {
            // The child inherits the environment of whoever runs the tests, so the variable has to
            // be removed for the absent case.
            unsetenv(kStackCaptureVariable);
          } else {
            // The last argument, 1, overwrites a value inherited from the environment.
            setenv(kStackCaptureVariable, c.before, 1);
          }
          install_defect_hook([](std::string_view) { ++earlier_hook_runs; });
          bridge_ops::init_app();
          bridge_ops::init_app();  // a second call changes nothing
          const char* after = std::getenv(kStackCaptureVariable);
          const auto message = catch_defect([] { raise_defect("broken"); });
          const bool stack = message && message->starts_with("broken\nstack backtrace:\n");
          const bool plain = message && *message == "broken";
          const bool ok = after != nullptr && std::string(after) == c.after &&
                          (c.stack ? stack : plain) && earlier_hook_runs == 1;
          std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST(InitApp, ADefectOnAWorkerCarriesTheStackRecordedThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // init_app goes through its number, 54, and its reply is awaited before the defect is raised, so
  // the recording is in place by then. The null buffer with lengths of 0 is a valid empty message.
  // As in the test above, the exit code carries the result.
  EXPECT_EXIT(
      {
        unsetenv(kStackCaptureVariable);
        fake_runtime::clear();
        bridge_store_post_object(&fake_runtime::post);
        bridge_call_async(54, 1, nullptr, 0, 0);
        const bool answered = fake_runtime::wait_for_replies(1) &&
                              hex_text(*fake_runtime::reply_to(1)) == "00";
        call(2, kDefectInTask);
        const bool defect = fake_runtime::wait_for_replies(2) &&
                            defect_text(fake_runtime::reply_to(2))
                                .starts_with("the operation broke an invariant\nstack backtrace:\n");
        std::exit(answered && defect ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quillet
