#include "document_test_support.h"

#include <fstream>
#include <iterator>

namespace quillet::test {

std::vector<std::byte> read_fixture(std::string_view relative_path) {
  const std::string path = std::string(QUILLET_FIXTURES_DIR) + "/documents/" + std::string(relative_path);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "missing fixture " << path;
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::byte> out(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) out[i] = static_cast<std::byte>(chars[i]);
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
