// Helpers shared by the document reader tests.
#pragma once

#include "types/api_error.h"
#include "documents/reading_frame.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {

inline std::span<const std::byte> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

inline std::string as_string(const std::vector<std::byte>& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Bytes that deflate poorly, so that a large part keeps a small ratio.
std::string noise(std::size_t size);

// The run texts of a read document, in order.
std::vector<std::string> run_texts(const ReadDocument& doc);

// Expects a documentRefused error with this refusal and detail.
void expect_refusal(const ApiError& error, const Refusal& refusal, std::string_view detail);

template <class T>
void expect_refused(const Result<T>& result, const Refusal& refusal, std::string_view detail) {
  ASSERT_FALSE(result.has_value()) << "expected a refusal: " << detail;
  expect_refusal(result.error(), refusal, detail);
}

}  // namespace quillet::test
