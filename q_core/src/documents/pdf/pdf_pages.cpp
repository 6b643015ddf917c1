#include "documents/pdf/pdf_pages.h"

#include "documents/pdf/pdf_dictionary.h"
#include "documents/pdf/pdf_syntax.h"
#include "documents/reading_frame.h"

namespace quillet::pdf {

namespace {

constexpr int kMaxTreeDepth = 32;
constexpr std::size_t kNodesPerTimeCheck = 256;

bool is_page(const std::string& dictionary) {
  return dictionary.find("/Type/Page") != std::string::npos &&
         dictionary.find("/Type/Pages") == std::string::npos;
}

}  // namespace

Result<void> collect_pages(PageWalk& walk, std::uint32_t number, int depth) {
  if (depth > kMaxTreeDepth || !walk.visited.insert(number).second) return {};
  if (walk.visited.size() % kNodesPerTimeCheck == 0) {
    if (auto late = walk.budget.check_time(); !late) return late;
  }
  const PdfObject* node = find_object(walk.objects, number);
  if (!node) return {};
  if (is_page(node->dictionary)) {
    walk.pages.push_back(number);
    return {};
  }
  for (const std::uint32_t kid : array_references(node->dictionary, "/Kids")) {
    if (auto done = collect_pages(walk, kid, depth + 1); !done) return done;
  }
  return {};
}

Result<std::vector<std::uint32_t>> list_pdf_pages(const PdfObjects& objects, ReadBudget& budget) {
  PageWalk walk{objects, budget, {}, {}};
  for (const auto& [number, object] : objects) {
    if (object.dictionary.find("/Type/Catalog") == std::string::npos) continue;
    if (const auto root = number_after_key(object.dictionary, "/Pages")) {
      if (auto done = collect_pages(walk, *root, 0); !done) return fail(done.error());
    }
    break;
  }
  if (walk.pages.empty()) {
    for (const auto& [number, object] : objects) {
      if (is_page(object.dictionary)) walk.pages.push_back(number);
    }
  }
  return std::move(walk.pages);
}

}  // namespace quillet::pdf
