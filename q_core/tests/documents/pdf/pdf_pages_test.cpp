/*
 * Checks which objects are taken as the pages of a PDF and in what order. Each test builds or
 * loads a whole file and sends it through the scan, the object streams and list_pdf_pages, then
 * compares object numbers or their count. The cases cover the walk down the page tree, its guards
 * against loops and depth, and the fallback when the tree cannot be used.
 */
#include "documents/pdf/pdf_pages.h"

#include <gtest/gtest.h>

#include "documents/pdf/pdf_object_streams.h"
#include "documents/pdf/pdf_test_support.h"
#include "support/fixture_file.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {
namespace {

using test::make_pdf;
using test::PdfPart;

// Object streams are unpacked before the pages are listed, since catalogs and page nodes may be
// packed inside them. The result holds object numbers, not page numbers.
std::vector<std::uint32_t> pages_of(const std::string& bytes) {
  ManualClock clock;
  ReadBudget budget(clock, bytes.size());
  auto objects = scan_pdf_objects(bytes, budget);
  EXPECT_TRUE(objects);
  EXPECT_TRUE(read_object_streams(*objects, budget));
  auto pages = list_pdf_pages(*objects, budget);
  EXPECT_TRUE(pages);
  return pages ? *pages : std::vector<std::uint32_t>{};
}

// The root (object 2) holds a chain of `depth` further nodes down to page
// 999, then page 998 right below itself.
std::string deep_chain(int depth) {
  std::vector<PdfPart> parts{{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
                             {2, "<</Type/Pages/Kids[3 0 R 998 0 R]>>", {}},
                             {998, "<</Type/Page>>", {}},
                             {999, "<</Type/Page>>", {}}};
  std::uint32_t node = 3;
  // Writes all chain nodes but the last, each pointing to the next number. For a depth of 3, nodes
  // 3 and 4 point to 4 and 5, and the line after the loop makes node 5 point to page 999.
  for (int i = 1; i < depth; ++i, ++node)
    parts.push_back({node, "<</Type/Pages/Kids[" + std::to_string(node + 1) + " 0 R]>>", {}});
  parts.push_back({node, "<</Type/Pages/Kids[999 0 R]>>", {}});
  return make_pdf(parts);
}

// The walk follows /Kids, not object numbers, and enters a node once: in the loop case 2 leads to
// 3, whose kid 2 is already seen, then to 5 and 4. The fallback lists page dictionaries by object
// number instead. With two catalogs, the first one's missing /Pages leads to the fallback, so page
// 4 appears although the second tree names just 5.
TEST(PdfPages, TreeAndFallback) {
  struct Case {
    const char* name;
    std::vector<PdfPart> parts;
    std::vector<std::uint32_t> pages;
  };
  const Case cases[] = {
      {"kids in written order, depth first",
       {{1, "<< /Type /Catalog /Pages 2 0 R >>", {}},
        {2, "<</Type/Pages/Kids[5 0 R 3 0 R]>>", {}},
        {3, "<</Type /Page>>", {}},
        {5, "<</Type/Pages/Kids[6 0 R 4 0 R]>>", {}},
        {4, "<</Type/Page>>", {}},
        {6, "<</Type/Page>>", {}}},
       {6, 4, 3}},
      {"kids pointing back to an ancestor read each page once",
       {{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
        {2, "<</Type/Pages/Kids[3 0 R 4 0 R 3 0 R]>>", {}},
        {3, "<</Type/Pages/Kids[2 0 R 5 0 R]>>", {}},
        {4, "<</Type/Page>>", {}},
        {5, "<</Type/Page>>", {}}},
       {5, 4}},
      {"catalog without /Pages: every page dictionary",
       {{1, "<</Type/Catalog>>", {}},
        {2, "<</Type/Pages/Kids[4 0 R]>>", {}},
        {4, "<</Type/Page>>", {}},
        {3, "<</Type/Page>>", {}}},
       {3, 4}},
      {"a missing kid is passed over",
       {{1, "<</Type/Catalog/Pages 2 0 R>>", {}},
        {2, "<</Type/Pages/Kids[8 0 R 3 0 R]>>", {}},
        {3, "<</Type/Page>>", {}}},
       {3}},
      {"only the first catalog is looked at",
       {{1, "<</Type/Catalog/Pages 9 0 R>>", {}},
        {2, "<</Type/Catalog/Pages 3 0 R>>", {}},
        {3, "<</Type/Pages/Kids[5 0 R]>>", {}},
        {4, "<</Type/Page>>", {}},
        {5, "<</Type/Page>>", {}}},
       {4, 5}},
      {"/Type/Pages never counts as a page",
       {{2, "<</Type/Pages/Kids[]>>", {}}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pages_of(make_pdf(c.parts)), c.pages);
  }
}

TEST(PdfPages, PagesMoreThan32LevelsDownAreNotRead) {
  // Root at depth 0, chain nodes at 1..31, the page at depth 32.
  EXPECT_EQ(pages_of(deep_chain(31)), (std::vector<std::uint32_t>{999, 998}));
  // One more node puts page 999 at depth 33. That branch is given up, but page 998 beside it is
  // still read.
  EXPECT_EQ(pages_of(deep_chain(32)), (std::vector<std::uint32_t>{998}));
}

TEST(PdfPages, ToolOutputGivesQpdfsPageCount) {
  const auto expectations = test::tool_expectations();
  // Keeps the test from passing on an empty or shortened list of expectations, where the loop
  // would check little or nothing.
  ASSERT_GE(expectations.size(), 12u);
  for (const auto& e : expectations) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(pages_of(testing::fixture_file("pdf/" + e.name + ".pdf")).size(), e.pages);
  }
}

}  // namespace
}  // namespace quillet::pdf
