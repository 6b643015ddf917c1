// Tests that speak to the library opened by its file name, as the app does,
// starting it up with the app's calls in the app's order.
#pragma once

#include "bridge_library.h"
#include "fake_runtime.h"

#include <gtest/gtest.h>

namespace quillet {

class ClientTest : public ::testing::Test {
protected:
  void SetUp() override { fake_runtime::clear(); }
  void TearDown() override { EXPECT_EQ(fake_runtime::malformed_messages(), 0u); }

  // The content-hash check, the post function, the host table, the shutdown
  // callback and init_app, whose reply to port 1 it awaits; then it forgets
  // every reply so far.
  void start_up();

  const BridgeLibrary& library = BridgeLibrary::open();
  q_bridge_finalizer end_runtime = nullptr;
};

}  // namespace quillet
