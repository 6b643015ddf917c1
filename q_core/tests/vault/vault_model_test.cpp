/*
 * Checks two promises of VaultModel: moving from a model zeroes the short texts left in the
 * source, and copying or moving carries the contents across. The first test fills two settings
 * texts, moves the model away and looks at the raw buffers left behind; the second compares whole
 * models with ==.
 */
#include "vault/vault_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillet {
namespace {

// The bytes of a text's whole buffer, past its end too.
bool buffer_is_wiped(const std::string& s) {
  // Runs to capacity(), not size(), because a moved-from string usually reports size 0 while its
  // old characters may still sit in the buffer.
  return std::all_of(s.data(), s.data() + s.capacity(), [](char c) { return c == '\0'; });
}

VaultModel model_with_short_texts() {
  VaultModel m;
  m.settings.pack_id = "sv";
  m.settings.language = "de";
  return m;
}

TEST(VaultModel, MoveLeavesNoTextBehind) {
  struct Case {
    const char* name;
    void (*move)(VaultModel& from);
  };
  const Case cases[] = {
      {"construction", [](VaultModel& from) { VaultModel to(std::move(from)); }},
      {"assignment",
       [](VaultModel& from) {
         VaultModel to;
         to = std::move(from);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VaultModel from = model_with_short_texts();
    // Taken before the move: wiping the source must not reach a copy's own texts.
    const VaultModel copy = from;
    c.move(from);
    // Short texts live inline, so a plain move would leave "sv" and "de" here.
    EXPECT_TRUE(buffer_is_wiped(from.settings.pack_id));
    EXPECT_TRUE(buffer_is_wiped(from.settings.language));
    EXPECT_EQ(copy.settings.pack_id, "sv");
  }
}

TEST(VaultModel, CopiesAndMovesKeepEveryField) {
  VaultModel m = model_with_short_texts();
  m.identities.push_back(Identity{.number = 3, .name = "Anna Berg", .values = {VaultValue{.number = 9, .text = "Berg"}}});
  m.providers["openai"] = ProviderEntry{.credential = SecretText("sk-1"), .address = "https://api.openai.com"};
  m.next_value_number = 10;
  VaultModel copied = m;
  EXPECT_EQ(copied, m);
  VaultModel moved = std::move(copied);
  EXPECT_EQ(moved, m);
  VaultModel assigned;
  assigned = moved;
  EXPECT_EQ(assigned, m);
}

}  // namespace
}  // namespace quillet
