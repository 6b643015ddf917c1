// A text many records hold at once. A scan gives hundreds of thousands of
// hits, many with the same sentence: each hit holding its own copy would cost
// an allocation and fresh memory a hit, so copies share one string instead.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace quillet {

// A text known when the program is built, which lives as long as the program:
// held without a copy. The constructor runs at compile time only, so a
// temporary string cannot pass for one.
class StaticText {
public:
  consteval StaticText(std::string_view text) : text_(text) {}
  template <std::size_t N>
  consteval StaticText(const char (&text)[N]) : text_(text, N - 1) {}
  constexpr std::string_view view() const { return text_; }

private:
  std::string_view text_;
};

// An immutable text; copies share one string.
class SharedText {
public:
  SharedText() = default;
  SharedText(StaticText text) : view_(text.view()) {}
  SharedText(std::string text);
  SharedText(std::string_view text) : SharedText(std::string(text)) {}
  SharedText(const char* text) : SharedText(std::string(text)) {}
  SharedText(const SharedText&) = default;
  SharedText& operator=(const SharedText&) = default;
  // A moved-from text is empty, not a view of a string it no longer holds.
  SharedText(SharedText&& other) noexcept
      : owned_(std::move(other.owned_)), view_(std::exchange(other.view_, {})) {}
  SharedText& operator=(SharedText&& other) noexcept {
    owned_ = std::move(other.owned_);
    view_ = std::exchange(other.view_, {});
    return *this;
  }

  std::string_view view() const { return view_; }
  operator std::string_view() const { return view_; }
  std::string str() const { return std::string(view_); }
  bool empty() const { return view_.empty(); }

  // Compares the texts; the other side may be a SharedText, a string or a literal.
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text);

private:
  std::shared_ptr<const std::string> owned_;  // none for a static text
  std::string_view view_;
};

// Hands out one SharedText for each distinct text it is given, so that the
// hits of one scan with the same sentence share its string.
class SharedTextPool {
public:
  SharedText intern(std::string_view text);

private:
  std::unordered_map<std::string_view, SharedText> texts_;  // keys view their own values
};

}  // namespace quillet
