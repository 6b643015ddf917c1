// A text many records hold at once. A scan gives hundreds of thousands of
// hits, many with the same sentence: each hit holding its own copy would cost
// an allocation and fresh memory a hit, so copies share one string instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>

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

// An immutable text; copies share one string and its count of holders. Two
// words a hit: the hit lists of a long text are large.
class SharedText {
public:
  SharedText() = default;
  SharedText(StaticText text)
      : data_(text.view().data()), size_(static_cast<std::uint32_t>(text.view().size())) {}
  SharedText(std::string_view text);
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  SharedText(const SharedText& other) : data_(other.data_), size_(other.size_), owned_(other.owned_) { hold(); }
  SharedText& operator=(const SharedText& other);
  // A moved-from text is empty.
  SharedText(SharedText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.forget();
  }
  SharedText& operator=(SharedText&& other) noexcept;
  ~SharedText() { release(); }

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return size_ == 0; }

  // Compares the texts; the other side may be a SharedText, a string or a literal.
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text);

private:
  void hold() const;
  void release();
  void forget() {
    data_ = "";
    size_ = 0;
    owned_ = false;
  }

  const char* data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;  // data_ follows a count of holders in a block of its own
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
