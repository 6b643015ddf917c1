/*
 * Checks that a report is read from the document open under the given number, and that a number
 * with no open document gives no value.
 */
#include "ops/document/document_report_lines.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(DocumentReportLines, ReadsTheOpenDocumentByItsNumber) {
  StoreSlot slot;
  slot.run([](Store& s) {
    Bench bench;
    bench.name = "letter.txt";
    bench.text = "Anna Berg";
    s.open_documents.emplace(7, std::move(bench));
  });
  const auto facts = document_report_lines(slot, 7);
  ASSERT_TRUE(facts.has_value());
  EXPECT_EQ(facts->words, 2u);
  EXPECT_FALSE(document_report_lines(slot, 8).has_value());
  // The 1 comes from the run that stored the document.
  EXPECT_EQ(store_revision(slot), 1u);  // reading changes nothing
}

}  // namespace
}  // namespace quillet
