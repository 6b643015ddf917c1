// Which four-digit tags the tokens of a table hold, per namespace and kind
// code: minting draws tags by the ten thousand, and a table of sixty
// thousand tokens of one kind takes most draws twice or more. A bit per tag
// answers a draw without writing the token's text or looking it up.
//
// Only tags of four upper-case hexadecimal digits, as minting writes them,
// are held here. A token text is made of its namespace, kind code and tag
// alone, so a bit is set exactly while the table holds that text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class ShortTags {
public:
  ShortTags() = default;
  ShortTags(const ShortTags& other);
  ShortTags& operator=(const ShortTags& other);
  ShortTags(ShortTags&&) noexcept = default;
  ShortTags& operator=(ShortTags&&) noexcept = default;

  // A token text the table gained or lost; any other text is let be.
  void add(std::string_view token);
  void remove(std::string_view token);
  void clear() { spaces_.clear(); }

  bool holds(std::string_view name_space, std::string_view kind_code, std::uint16_t tag) const;

  // The same tags held, in whatever order their spaces were first used.
  bool operator==(const ShortTags& other) const;

private:
  using Bits = std::array<std::uint64_t, 65536 / 64>;
  struct Space {
    std::string name_space;
    std::string kind_code;
    std::unique_ptr<Bits> bits;  // 8 KiB; a table has few spaces
  };
  Space* space(std::string_view name_space, std::string_view kind_code);
  const Space* space(std::string_view name_space, std::string_view kind_code) const;
  void set(std::string_view token, bool taken);

  std::vector<Space> spaces_;
};

}  // namespace quillet
