/*
 * Follows a reply from its builder to the bytes that leave the library, by post to a port or as a
 * synchronous return. The first tests look at the bytes alone: a status byte, 00 for success, 01
 * for failure or 03 for a defect, and then the content. The posting tests send replies through the
 * fake runtime and also cover a missing post function, a refusal and the end of the last runtime.
 * The post function is shared by the whole process, so the fixture sets it before and after each
 * of its tests.
 */
#include "call/defect_guard.h"
#include "fake_runtime.h"
#include "platform/defect.h"
#include "call/reply.h"
#include "call/reply_post.h"
#include "stdout_capture.h"
#include "wire_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

TEST(Reply, BuildersWriteTheGoldenBytes) {
  struct Case {
    const char* name;
    std::function<Reply()> build;
    const char* hex;
  };
  // Wraps a writer into a builder that starts a success reply and lets the writer add the value.
  // The writer is copied in, so the builder can be stored in the table and run later.
  const auto value = [](auto write) {
    return [write] {
      Reply reply = success_reply();
      write(reply.out());
      return reply;
    };
  };
  // Gives put_optional and put_list the function they call for a value that is there; it writes to
  // the same serializer as they do.
  const auto put_u32 = [](WireSerializer& out) { return [&out](std::uint32_t v) { out.put_u32(v); }; };
  const Case cases[] = {
      {"a unit operation that succeeds", [] { return success_reply(); }, "00"},
      {"open_session with session 7", value([](WireSerializer& out) { out.put_u32(7); }),
       "00 07 00 00 00"},
      {"conversation_open with none open",
       value([&](WireSerializer& out) { out.put_optional(std::optional<std::uint32_t>{}, put_u32(out)); }),
       "00 00"},
      {"conversation_open with conversation 3",
       value([&](WireSerializer& out) { out.put_optional(std::optional<std::uint32_t>{3}, put_u32(out)); }),
       "00 01 03 00 00 00"},
      {"an optional bool that is false",
       value([](WireSerializer& out) {
         // Present and false are two separate bytes, 01 and 00. An absent optional would be a
         // single 00, so the two cannot be confused.
         out.put_optional(std::optional<bool>{false}, [&](bool b) { out.put_bool(b); });
       }),
       "00 01 00"},
      {"vault_state unlocked", value([](WireSerializer& out) { out.put_enum(2); }),
       "00 02 00 00 00"},
      {"a list result without items",
       value([&](WireSerializer& out) { out.put_list(std::vector<std::uint32_t>{}, put_u32(out)); }),
       "00 00 00 00 00"},
      {"a failure without fields (tag 1)",
       [] {
         Reply reply = failure_reply();
         reply.out().put_tag(1);
         return reply;
       },
       "01 01 00 00 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reply reply = c.build();
    EXPECT_EQ(hex_text(reply.take().view()), c.hex);
  }
}

// The count is the text's length in bytes, 40, which is 28 in hex, and each 'd' is 64.
TEST(Reply, ADefectOfFortyBytesIsItsCountAndItsText) {
  const std::string text(40, 'd');
  const auto message = catch_defect([&] { raise_defect(text); });
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, text);
  std::string expected = "03 28 00 00 00";
  for (int i = 0; i < 40; ++i) expected += " 64";
  EXPECT_EQ(hex_text(defect_reply(*message).take().view()), expected);
}

TEST(Reply, ADefectWithoutTextGetsAPlaceholder) {
  // An int carries no message, yet the guard must still report a defect, and with some text. A
  // call that throws nothing gives no message at all, which is how the caller tells the two apart.
  const auto message = catch_defect([] { throw 42; });
  ASSERT_TRUE(message.has_value());
  EXPECT_FALSE(message->empty());
  EXPECT_FALSE(catch_defect([] {}).has_value());
}

class Posting : public ::testing::Test {
protected:
  void SetUp() override {
    fake_runtime::clear();
    store_post_function(&fake_runtime::post);
  }
  // A test may leave a null post function behind, so a working one is put back for whatever runs
  // next.
  void TearDown() override { store_post_function(&fake_runtime::post); }
};

TEST_F(Posting, HandsTheReplyOverAsAByteListWithItsFinaliser) {
  Reply reply = success_reply();
  reply.out().put_u32(7);
  post_reply(11, std::move(reply));
  // An ASSERT, because the line below dereferences the reply and needs it to be there.
  ASSERT_EQ(fake_runtime::replies_to(11), 1u);
  EXPECT_EQ(hex_text(*fake_runtime::reply_to(11)), "00 07 00 00 00");
  EXPECT_EQ(fake_runtime::malformed_messages(), 0u);
}

// Runs each kind of reply through both ways a post can fail. In either case nothing may arrive,
// and a value or an error leaves one line on stdout that names the port, while a defect leaves
// none.
TEST_F(Posting, AReplyThatCannotBePostedIsFreedAndOnlyValuesAndErrorsWarn) {
  struct Case {
    const char* name;
    bool post_function;
    bool refused;
    ReplyAction action;
    bool warns;
  };
  const Case cases[] = {
      {"value, no post function", false, false, ReplyAction::success, true},
      {"error, no post function", false, false, ReplyAction::failure, true},
      {"defect, no post function", false, false, ReplyAction::defect, false},
      {"value, refused by the runtime", true, true, ReplyAction::success, true},
      {"error, refused by the runtime", true, true, ReplyAction::failure, true},
      {"defect, refused by the runtime", true, true, ReplyAction::defect, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are made anew for each case, since the one before may have left no post
    // function or a refusing runtime.
    store_post_function(c.post_function ? &fake_runtime::post : nullptr);
    fake_runtime::refuse_posts(c.refused);
    std::string written;
    {
      // The capture covers only the post and ends with this block, before the checks run.
      StdoutCapture capture;
      post_reply(21, c.action == ReplyAction::defect ? defect_reply("broken") : Reply(c.action));
      written = capture.take_written();
    }
    EXPECT_EQ(fake_runtime::reply_count(), 0u);
    if (c.warns) {
      EXPECT_NE(written.find("port 21"), std::string::npos) << written;
      // The first newline must also be the last character, so there is exactly one line. Empty
      // output would pass this check, as both sides would be npos; the port check above catches
      // that.
      EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line: " << written;
    } else {
      EXPECT_EQ(written, "");
    }
  }
}

TEST_F(Posting, AfterTheLastRuntimeRepliesVanishWithoutAWarning) {
  // Both runtimes are counted before either ends, so the first ending leaves one alive and posting
  // goes on.
  const q_bridge_finalizer end_first = count_runtime();
  const q_bridge_finalizer end_second = count_runtime();

  end_first(nullptr);
  post_reply(31, success_reply());
  EXPECT_EQ(fake_runtime::replies_to(31), 1u) << "one runtime is still alive";

  // Ends the last runtime. From here replies are dropped silently, even a value, which would warn
  // if only the post function were missing.
  end_second(nullptr);
  {
    StdoutCapture capture;
    post_reply(32, success_reply());
    post_reply(33, defect_reply("broken"));
    EXPECT_EQ(capture.take_written(), "");
  }
  EXPECT_EQ(fake_runtime::replies_to(32) + fake_runtime::replies_to(33), 0u);

  // Storing a post function is enough to make posting work again; no new runtime is counted here.
  store_post_function(&fake_runtime::post);
  post_reply(34, success_reply());
  EXPECT_EQ(fake_runtime::replies_to(34), 1u) << "a new post function turns posting on again";
}

// The length is 1 status byte, 4 for the count and 6 for the text, 11 in all.
TEST(SyncReply, IsCutToItsLengthAndFreedByTheCaller) {
  Reply reply = success_reply();
  reply.out().put_string("q_core");
  const q_bridge_sync_reply sync = to_sync_reply(std::move(reply));
  // Has to hold before the next line, which reads 11 bytes straight from the pointer.
  ASSERT_EQ(sync.length, 11);
  EXPECT_EQ(hex_text({reinterpret_cast<const std::byte*>(sync.data), 11}),
            "00 06 00 00 00 71 5F 63 6F 72 65");
  // The caller owns the bytes and must give them back after the last read. A reply with a null
  // pointer and no length is accepted too.
  free_sync_reply(sync);
  free_sync_reply({nullptr, 0});
}

}  // namespace
}  // namespace quillet
