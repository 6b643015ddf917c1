#include "document_test_support.h"

namespace quillet::test {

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
