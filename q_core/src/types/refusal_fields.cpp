/*
 * Turns a refusal into a list of named numbers through one visit, whose branch is chosen at
 * compile time from the type of the alternative.
 */
#include "types/refusal_fields.h"

#include <type_traits>

namespace quillet {

std::vector<RefusalField> refusal_fields(const Refusal& refusal) {
  return std::visit(
      [](const auto& r) -> std::vector<RefusalField> {
        using T = std::decay_t<decltype(r)>;
        // The names are string literals, so the views stay valid after the refusal is gone.
        // TooManyPages{900, 500} gives pages 900, then limit 500. An alternative without a branch
        // ends in the last else with an empty list, as EncryptedPdf does, so a new one with fields
        // needs its own branch.
        if constexpr (std::is_same_v<T, refusal::ScannedPdfNoTextLayer>) return {{"pages", r.pages}};
        else if constexpr (std::is_same_v<T, refusal::UnsupportedEncoding>)
          return {{"page", r.page}, {"readable_percent", r.readable_percent}};
        else if constexpr (std::is_same_v<T, refusal::UnreadableStructure>) return {{"page", r.page}};
        else if constexpr (std::is_same_v<T, refusal::DocumentTooLarge>)
          return {{"mib", r.mib}, {"limit_mib", r.limit_mib}};
        else if constexpr (std::is_same_v<T, refusal::TooManyPages>)
          return {{"pages", r.pages}, {"limit", r.limit}};
        else if constexpr (std::is_same_v<T, refusal::TextTooLarge>) return {{"limit_mib", r.limit_mib}};
        else if constexpr (std::is_same_v<T, refusal::CompressionBomb>) return {{"ratio", r.ratio}};
        else if constexpr (std::is_same_v<T, refusal::TooManyParts>)
          return {{"parts", r.parts}, {"limit", r.limit}};
        else if constexpr (std::is_same_v<T, refusal::TookTooLong>) return {{"millis", r.millis}};
        else if constexpr (std::is_same_v<T, refusal::TextInDisplayForms>) return {{"percent", r.percent}};
        else return {};
      },
      refusal);
}

}  // namespace quillet
