/*
 * Takes a ClientTest through the library's start-up, with the content hash checked before other
 * calls; a failed ASSERT ends start_up at that step, while the test that called it goes on.
 */
#include "client_fixture.h"

#include "q_bridge_content_hash.h"
#include "wire_test_support.h"

namespace quillet {

void ClientTest::start_up() {
  ASSERT_EQ(library.content_hash(), Q_BRIDGE_CONTENT_HASH);
  library.store_post_object(&fake_runtime::post);
  const q_bridge_host_api host{Q_BRIDGE_HOST_API_MAJOR, 0, nullptr};
  EXPECT_EQ(library.init_host_api(const_cast<q_bridge_host_api*>(&host)), 0);
  end_runtime = library.shutdown_callback();
  ASSERT_NE(end_runtime, nullptr);
  library.call(54, 1, {});  // init_app
  ASSERT_TRUE(fake_runtime::wait_for_replies(1));
  ASSERT_EQ(hex_text(*fake_runtime::reply_to(1)), "00");
  fake_runtime::clear();
}

}  // namespace quillet
