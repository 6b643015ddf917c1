#include "tokens/short_tags.h"

#include "tokens/token_text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quillet {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint16_t> tag_number(std::string_view tag) {
  if (tag.size() != 4) return std::nullopt;
  unsigned n = 0;
  for (const char c : tag) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    n = n << 4 | static_cast<unsigned>(d);
  }
  return static_cast<std::uint16_t>(n);
}

// The namespace, kind code and tag of "__Q_" + namespace + "_" + kind code +
// "_" + tag + "__" with a namespace of four characters and a tag of four
// upper-case hexadecimal digits: the text is made of them alone, so no
// other text gives the same three. Nothing more is checked; a text that
// would not parse has parts that no minted text asks for.
struct ShortParts {
  std::string_view name_space;
  std::string_view kind_code;
  std::uint16_t tag = 0;
};

std::optional<ShortParts> short_parts(std::string_view token) {
  constexpr std::size_t kFixed = 16;  // all but the kind code
  if (token.size() < kFixed || !token.starts_with(kTokenOpen) || !token.ends_with(kTokenClose) ||
      token[8] != '_' || token[token.size() - 7] != '_')
    return std::nullopt;
  const auto tag = tag_number(token.substr(token.size() - 6, 4));
  if (!tag) return std::nullopt;
  return ShortParts{token.substr(4, 4), token.substr(9, token.size() - kFixed), *tag};
}

bool is_empty(const std::array<std::uint64_t, 1024>& bits) {
  return std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; });
}

}  // namespace

ShortTags::ShortTags(const ShortTags& other) { *this = other; }

ShortTags& ShortTags::operator=(const ShortTags& other) {
  if (this == &other) return *this;
  spaces_.clear();
  for (const Space& s : other.spaces_)
    spaces_.push_back(Space{s.name_space, s.kind_code, std::make_unique<Bits>(*s.bits)});
  return *this;
}

void ShortTags::add(std::string_view token) { set(token, true); }

void ShortTags::remove(std::string_view token) { set(token, false); }

void ShortTags::set(std::string_view token, bool taken) {
  const auto parts = short_parts(token);
  if (!parts) return;
  Space* s = space(parts->name_space, parts->kind_code);
  if (!s) {
    if (!taken) return;
    spaces_.push_back(Space{std::string(parts->name_space), std::string(parts->kind_code), std::make_unique<Bits>()});
    s = &spaces_.back();
  }
  std::uint64_t& word = (*s->bits)[parts->tag / 64];
  const std::uint64_t bit = std::uint64_t{1} << (parts->tag % 64);
  word = taken ? word | bit : word & ~bit;
}

bool ShortTags::holds(std::string_view name_space, std::string_view kind_code, std::uint16_t tag) const {
  const Space* s = space(name_space, kind_code);
  return s && ((*s->bits)[tag / 64] >> (tag % 64) & 1) != 0;
}

ShortTags::Space* ShortTags::space(std::string_view name_space, std::string_view kind_code) {
  return const_cast<Space*>(std::as_const(*this).space(name_space, kind_code));
}

const ShortTags::Space* ShortTags::space(std::string_view name_space, std::string_view kind_code) const {
  for (const Space& s : spaces_)
    if (s.name_space == name_space && s.kind_code == kind_code) return &s;
  return nullptr;
}

bool ShortTags::operator==(const ShortTags& other) const {
  // A space whose tags all went is the same as one never used.
  const auto covered = [](const ShortTags& a, const ShortTags& b) {
    for (const Space& s : a.spaces_) {
      const Space* t = b.space(s.name_space, s.kind_code);
      if (t ? *t->bits != *s.bits : !is_empty(*s.bits)) return false;
    }
    return true;
  };
  return covered(*this, other) && covered(other, *this);
}

}  // namespace quillet
