/*
 * Builds test data and compares results for the document reader tests, so that refusals are
 * checked by kind, reason and exact detail alike.
 */
#include "document_test_support.h"

namespace quillet::test {

std::string noise(std::size_t size) {
  std::string out(size, '\0');
  // A fixed seed gives the same bytes on each run. It must not be zero, since xorshift would stay
  // there.
  std::uint32_t state = 2463534242u;
  for (char& c : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state);
  }
  return out;
}

std::vector<std::string> run_texts(const ReadDocument& doc) {
  std::vector<std::string> out;
  for (const TextRun& r : doc.runs) out.push_back(doc.text.substr(r.start, r.end - r.start));
  return out;
}

void expect_refusal(const ApiError& error, const Refusal& refusal, std::string_view detail) {
  const auto* refused = error.get_if<api_error::DocumentRefused>();
  ASSERT_NE(refused, nullptr) << error.describe();
  EXPECT_EQ(refused->reason, refusal) << error.describe();
  EXPECT_EQ(refused->detail, detail);
}

}  // namespace quillet::test
