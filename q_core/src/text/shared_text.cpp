#include "text/shared_text.h"

#include <ostream>

namespace quillet {

SharedText::SharedText(std::string text) : owned_(std::make_shared<const std::string>(std::move(text))) {
  view_ = *owned_;
}

std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

SharedText SharedTextPool::intern(std::string_view text) {
  if (const auto found = texts_.find(text); found != texts_.end()) return found->second;
  SharedText shared{std::string(text)};
  texts_.emplace(shared.view(), shared);
  return shared;
}

}  // namespace quillet
