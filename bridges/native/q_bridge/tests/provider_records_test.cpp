/*
 * Checks the bytes of the provider records against hex written by hand, and reads a preset id
 * back. The loopback preset is the shared example: its expected bytes are compared alone, inside a
 * snapshot, and with a fact that provider_facts builds from a store. The last of these ties the
 * example to what the listing really produces, so a change to loopback_fact or its bytes touches
 * all three.
 */
#include "records/all_records.h"
#include "record_test_support.h"

#include "support/test_store.h"
#include "ops/provider/provider_listing.h"
#include "providers/provider_url.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

// A preset pointed at a model server on this machine: no credential needed,
// usable without one.
ProviderFact loopback_fact() {
  ProviderFact fact;
  fact.id = "openai";
  fact.protocol = "OpenAI-compatible";
  fact.address = "http://127.0.0.1:8080/v1";
  fact.model = "m";
  fact.local = is_loopback_address(fact.address);
  fact.needs_credential = !fact.local;
  fact.connected = true;
  fact.credential = CredentialState::Missing;
  return fact;
}

// Written out piece by piece and not with the encoder, or an encoding mistake would show on both
// sides and cancel out.
const std::string kLoopbackFact =
    wire({str("openai"), str("OpenAI-compatible"), "00", "01", str("http://127.0.0.1:8080/v1"),
          str("m"), "00", "00 00 00 00", "01"});

TEST(ProviderRecords, WriteTheGoldenBytes) {
  const GoldenCase cases[] = {
      {"a loopback preset is local and needs no credential",
       [](auto& out) { encode_provider_fact(out, loopback_fact()); }, kLoopbackFact},
      {"a preset with its credential in the vault",
       [](auto& out) {
         // Differs from the loopback fact in its flags and its credential state, which is written
         // as index 2 in four bytes where Missing is 0.
         encode_provider_fact(out, {"anthropic", "Anthropic", true, true, "https://a", "c", true,
                                    CredentialState::EncryptedInVault, false});
       },
       wire({str("anthropic"), str("Anthropic"), "01", "01", str("https://a"), str("c"), "01",
             "02 00 00 00", "00"})},
      {"snapshot of one preset",
       [](auto& out) { encode_provider_snapshot(out, {7, {loopback_fact()}}); },
       wire({"07 00 00 00", "01 00 00 00", kLoopbackFact})},
      {"row kept for this run",
       [](auto& out) {
         encode_provider_row(out, {"xai", "xAI (Grok)", true, true, "https://x", "g", true});
       },
       wire({str("xai"), str("xAI (Grok)"), "01", "01", str("https://x"), str("g"), "01"})},
      {"model with two capabilities",
       [](auto& out) {
         // The capabilities are a list: a count of 2, then one four-byte index each, 0 and 3. The
         // 128 behind them is 80 in hex.
         encode_model_descriptor(out, {"openai", "gpt", "GPT", {ModelCapability::Text,
                                       ModelCapability::Reasoning}, 128, true, false});
       },
       wire({str("openai"), str("gpt"), str("GPT"), "02 00 00 00", "00 00 00 00", "03 00 00 00",
             "80 00 00 00", "01", "00"})},
      {"preset id", [](auto& out) { encode_provider_id(out, {"google"}); }, str("google")},
  };
  expect_golden(cases);
}

TEST(ProviderRecords, ALoopbackPresetKeptForThisRunIsWrittenAsItsFact) {
  testing::TestStore t;
  // The entry has an empty secret and a loopback address, the same situation loopback_fact
  // describes by hand.
  t.step([](Store& s) {
    s.run_providers["openai"] =
        ProviderEntry{SecretText(""), "http://127.0.0.1:8080/v1", "m", "http://127.0.0.1:8080"};
  });
  const std::vector<ProviderFact> facts = provider_facts(t.slot);
  // Stops the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(facts.empty());
  EXPECT_EQ(encoded([&](auto& out) { encode_provider_fact(out, facts.front()); }), kLoopbackFact);
}

TEST(ProviderRecords, PresetIdReadsBackAndIsRefusedCutShort) {
  struct Case {
    const char* name;
    std::string hex;
    std::optional<std::string> id;  // absent: refused
  };
  const Case cases[] = {
      {"whole", str("moonshot"), "moonshot"},
      {"empty", str(""), ""},
      {"cut short", "08 00 00 00 6D 6F 6F 6E", std::nullopt},
      {"count cut short", "08 00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = hex_bytes(c.hex);
    WireDeserializer in(bytes, bytes.size());
    // Decoding returns an id even when bytes are missing; the failure shows only in end(), so the
    // id is compared only when the read was good.
    const ProviderId read = decode_provider_id(in);
    const auto end = in.end();
    // Must be an ASSERT: the branches below read the id or the error according to the case, and
    // error() may be read only when end() holds no value.
    ASSERT_EQ(end.has_value(), c.id.has_value());
    if (c.id) EXPECT_EQ(read.id, *c.id);
    else EXPECT_EQ(end.error().fault, WireFault::bytes_missing);
  }
}

}  // namespace
}  // namespace quillet
