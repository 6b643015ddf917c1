// A client of the built library, as the app is one: it opens libq_bridge by
// its file name, binds the exports by name and speaks only through them.
#include "client_fixture.h"
#include "stdout_capture.h"
#include "wire_deserializer.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace quillet {
namespace {

constexpr std::int32_t kCoreVersion = 24;
constexpr std::int32_t kInitApp = 54;

class Client : public ClientTest {};

TEST_F(Client, StartsUpAsTheAppDoesAndInitAppRepliesSuccess) { start_up(); }

TEST_F(Client, HostTablesOfAnotherMajorVersionAreRefused) {
  const q_bridge_host_api version_one{1, 0, nullptr};
  EXPECT_EQ(library.init_host_api(const_cast<q_bridge_host_api*>(&version_one)), -1);
  EXPECT_EQ(library.init_host_api(nullptr), -1);
}

TEST_F(Client, IdsOfNoAsynchronousOperationGetOneDefectBeforeTheCallReturns) {
  start_up();
  const std::int32_t ids[] = {0, kCoreVersion, 127, -1};
  for (std::int32_t id : ids) {
    SCOPED_TRACE(id);
    // Gives the ports 1000, 1024, 1127 and 999, so that each id's one reply can be counted apart
    // from the others.
    const q_bridge_port port = 1000 + id;
    library.call(id, port, {});
    EXPECT_EQ(fake_runtime::replies_to(port), 1u);
    EXPECT_NE(defect_text(fake_runtime::reply_to(port)), "");
  }
}

TEST_F(Client, CoreVersionAnswersOnTheCallersThread) {
  start_up();
  const auto reply = library.call_synchronously(kCoreVersion, 0);
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply[0], std::byte{0});
  WireDeserializer in{std::span<const std::byte>(reply).subspan(1), reply.size() - 1};
  const std::string version = in.read_string();
  EXPECT_TRUE(in.end());
  EXPECT_EQ(version.size(), 37u) << version;
  // The prefix takes 7 of the 37 characters, which leaves 30 for the rest.
  EXPECT_TRUE(version.starts_with("q_core ")) << version;

  // The second argument is the used length. core_version reads nothing, so a single byte already
  // breaks the comparison of used length and read position.
  EXPECT_NE(defect_text(library.call_synchronously(kCoreVersion, 1)).find("equality check"),
            std::string::npos);
  EXPECT_NE(defect_text(library.call_synchronously(23, 0)), "");
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
}

TEST_F(Client, BuffersKeepTheirBytesAndZeroFillWhatIsAdded) {
  std::uint8_t* buffer = library.buffer_new(8);
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(buffer[i], 0);
  for (int i = 0; i < 8; ++i) buffer[i] = static_cast<std::uint8_t>(i + 1);

  // The old length goes in beside the new one. Bytes 0 to 7 must survive, and bytes 8 to 19 must
  // read as zero.
  buffer = library.buffer_resize(buffer, 8, 20);
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], i + 1);
  for (int i = 8; i < 20; ++i) EXPECT_EQ(buffer[i], 0);

  buffer = library.buffer_resize(buffer, 20, 8);
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], i + 1);

  // The null must not be assigned to buffer: a refused resize frees nothing, so the old block is
  // still the test's to read and to free.
  EXPECT_EQ(library.buffer_resize(buffer, 8, -1), nullptr);
  EXPECT_EQ(buffer[7], 8) << "a refused resize leaves the buffer as it was";
  library.buffer_free(buffer, 8);

  EXPECT_EQ(library.buffer_new(-1), nullptr);
  // A length of zero yields null just as a negative one does, which is why freeing null with
  // length 0 must be harmless.
  EXPECT_EQ(library.buffer_new(0), nullptr);
  library.buffer_free(nullptr, 0);
}

TEST_F(Client, BadLengthsGiveOneDefectAndNeverACrash) {
  start_up();
  struct Case {
    const char* name;
    bool buffer;
    std::int32_t capacity;
    std::int32_t used;
  };
  const Case cases[] = {
      {"a null buffer that claims bytes", false, 64, 64},
      {"a negative capacity", true, -8, 0},
      {"a negative used length", true, 8, -1},
      {"a used length above the capacity", true, 8, 2147483647},
  };
  q_bridge_port port = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    library.call_async(kInitApp, ++port, c.buffer ? library.buffer_new(8) : nullptr, c.capacity,
                       c.used);
    EXPECT_EQ(fake_runtime::replies_to(port), 1u);
    EXPECT_NE(defect_text(fake_runtime::reply_to(port)), "");
    // The asynchronous call has taken over its buffer, so the synchronous one gets a buffer of its
    // own.
    const q_bridge_sync_reply sync =
        library.call_sync(kCoreVersion, c.buffer ? library.buffer_new(8) : nullptr, c.capacity, c.used);
    ASSERT_GT(sync.length, 0);
    // The first byte is 3 for a defect, where a success has 0 and an error 1.
    EXPECT_EQ(sync.data[0], 3);
    library.free_sync_reply(sync);
  }
}

TEST_F(Client, ThreadsCallingAtOnceEachGetOneReply) {
  start_up();
  constexpr int kThreads = 8;
  constexpr int kCalls = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Thread t uses the 25 ports from 10000 + 25t, so the last call of thread 7 has port 10199.
      // No two calls share a port, and a reply that is lost or doubled shows up on its own.
      for (int i = 0; i < kCalls; ++i) library.call(kInitApp, 10000 + t * kCalls + i, {});
    });
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(fake_runtime::wait_for_replies(kThreads * kCalls));
  for (int port = 10000; port < 10000 + kThreads * kCalls; ++port) {
    ASSERT_EQ(fake_runtime::replies_to(port), 1u) << port;
    EXPECT_EQ(hex_text(*fake_runtime::reply_to(port)), "00");
  }
}

TEST_F(Client, WithoutAPostFunctionAValueReplyWarnsAndADefectDoesNot) {
  // start_up is not called here, because it would store a post function.
  library.store_post_object(nullptr);
  StdoutCapture capture;
  library.call(0, 3000, {});
  // Id 0 is answered before the call returns, so its output, if there were one, would already be
  // written. The init_app reply comes from a worker, and its warning is fetched as a line of its
  // own.
  const std::string after_defect = capture.take_written();
  library.call(kInitApp, 3001, {});
  const std::string warning = capture.read_line();
  EXPECT_EQ(after_defect, "");
  EXPECT_NE(warning.find("port 3001"), std::string::npos) << warning;
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
}

TEST_F(Client, AfterTheLastRuntimeShutsDownRepliesVanish) {
  start_up();
  // start_up has asked for one callback and this is the second, so two runtimes are counted. Each
  // finalizer below takes one away, and replies stop when the count reaches zero.
  const q_bridge_finalizer end_second_runtime = library.shutdown_callback();

  end_runtime(nullptr);
  library.call(-1, 4000, {});
  EXPECT_EQ(fake_runtime::replies_to(4000), 1u) << "one runtime is still counted";

  end_second_runtime(nullptr);
  StdoutCapture capture;
  library.call(-1, 4001, {});
  EXPECT_EQ(capture.take_written(), "");
  EXPECT_EQ(fake_runtime::replies_to(4001), 0u);
  EXPECT_EQ(library.call_synchronously(kCoreVersion, 0)[0], std::byte{0})
      << "the synchronous call posts nothing and goes on";
}

TEST_F(Client, CallbackOutputIsFreedAndAnswersNothing) {
  start_up();
  // Nobody waits for number 5, so the buffer is taken over and no reply is posted.
  library.deliver_callback_output(5, library.buffer_new(8), 8, 8);
  EXPECT_EQ(fake_runtime::reply_count(), 0u);
}

}  // namespace
}  // namespace quillet
