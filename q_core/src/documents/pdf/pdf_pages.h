// The page list: the leaves of the page tree in reading order.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "types/api_error.h"
#include "documents/pdf/pdf_objects.h"

namespace quillet::pdf {

// Page object numbers in reading order; falls back on every "/Type/Page"
// dictionary when the catalog's tree gives none. Fails only on the time check.
Result<std::vector<std::uint32_t>> list_pdf_pages(const PdfObjects& objects, ReadBudget& budget);

struct PageWalk {
  const PdfObjects& objects;
  ReadBudget& budget;
  std::vector<std::uint32_t> pages;
  std::set<std::uint32_t> visited;
};

// Depth first, kids in their written order; loops and shared nodes are read
// once and nodes more than 32 levels down are not read.
Result<void> collect_pages(PageWalk& walk, std::uint32_t number, int depth);

}  // namespace quillet::pdf
