#include "api/api.h"

#include "support/test_store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quillet {
namespace {

using testing::TestStore;

std::vector<std::byte> bytes_of(const std::string& text) {
  std::vector<std::byte> out;
  for (char c : text) out.push_back(std::byte(c));
  return out;
}

// Without a vault the open document's own table restores what comes back.
TEST(TakeOutApi, ATakenOutTextComesBackThroughTheOpenDocument) {
  TestStore t;
  const auto session = *api::open_session(std::nullopt, "en", t.slot);
  ASSERT_TRUE(api::import_text(session, "Mail anna@example.org", t.slot).has_value());

  const auto view = api::payload_to_take_out(session, t.slot);
  ASSERT_TRUE(view.has_value()) << view.error().describe();
  ASSERT_TRUE(view->answer_page_token.has_value());
  EXPECT_EQ(view->text.find("anna@example.org"), std::string::npos);
  EXPECT_EQ(api::chat_to_take_out(session, t.slot).error(), ApiError(api_error::NothingToSend{}));

  const auto back = api::read_a_document_that_came_back(
      bytes_of(view->text + " " + *view->answer_page_token), DocumentKind::Txt, t.slot);
  ASSERT_TRUE(back.has_value()) << back.error().describe();
  EXPECT_EQ(back->vault_state, VaultState::Absent);
  // Outside a conversation no namespace owns an answer page, so the marker
  // counts as a restored token like the address.
  EXPECT_EQ(back->restored_count, 2u);
  EXPECT_TRUE(back->unresolved.empty());
  std::string text;
  for (const auto& segment : back->segments) text += segment.text;
  EXPECT_EQ(text, "Mail anna@example.org Quillet-svara");
}

TEST(TakeOutApi, ADocumentThatIsNotOpenIsRefused) {
  TestStore t;
  EXPECT_EQ(api::payload_to_take_out(7, t.slot).error(), ApiError(api_error::InvalidSession{}));
  EXPECT_EQ(api::chat_to_take_out(7, t.slot).error(), ApiError(api_error::InvalidSession{}));
}

}  // namespace
}  // namespace quillet
