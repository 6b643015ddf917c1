#include "text/key_automaton.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace quillet {
namespace {

using Places = std::set<std::pair<std::size_t, std::size_t>>;  // (key, start)

Places found_by(const std::vector<std::string>& keys, std::string_view text) {
  Places out;
  KeyAutomaton(keys).each_place(text, [&](std::size_t key, std::size_t start) { out.emplace(key, start); });
  return out;
}

// What a search of each key on its own finds; a repeated key under its first index.
Places found_one_by_one(const std::vector<std::string>& keys, std::string_view text) {
  Places out;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (keys[k].empty() || std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), keys[k]) !=
                               keys.begin() + static_cast<std::ptrdiff_t>(k))
      continue;
    for (std::size_t at = text.find(keys[k]); at != std::string_view::npos; at = text.find(keys[k], at + 1))
      out.emplace(k, at);
  }
  return out;
}

TEST(KeyAutomaton, FindsEveryKeyEverywhereOverlapsIncluded) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string text;
    Places places;
  };
  const Case cases[] = {
      {"keys inside keys", {"he", "she", "his", "hers"}, "ushers", {{1, 1}, {0, 2}, {3, 2}}},
      {"empty and repeated keys", {"", "aa", "aa"}, "aaa", {{1, 0}, {1, 1}}},
      {"a key longer than the text", {"abcdef"}, "abc", {}},
      {"no keys", {}, "abc", {}},
      {"bytes of UTF-8 and zero", {"\xC3\xBC", std::string("a\0b", 3)}, std::string("M\xC3\xBCller a\0b", 11),
       {{0, 1}, {1, 8}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(found_by(c.keys, c.text), c.places);
  }
}

TEST(KeyAutomaton, AgreesWithASearchOfEachKeyAlone) {
  struct Case {
    const char* name;
    std::string alphabet;
    int keys;
    std::size_t longest_key;
    std::string prefix = {};  // of every key, and often in the text
  };
  const Case cases[] = {
      {"few letters, keys inside keys", "abc", 12, 5},
      // The edges of a node are kept in unsigned byte order.
      {"bytes above 0x7F and zero, nodes with many edges", std::string("a\x7F\x80\xC3\xFF\0", 6), 40, 4},
      // Keys are ordered by their first sixteen bytes before they are read
      // whole: keys that differ only after them, or by a zero past a
      // shorter key's end.
      {"keys alike in their first sixteen bytes and more", std::string("a\0", 2), 30, 6, "__Q_7278_EMAIL_"},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto word = [&](std::size_t most) {
      std::string w(1 + random() % most, 'a');
      for (auto& b : w) b = c.alphabet[random() % c.alphabet.size()];
      return w;
    };
    for (int round = 0; round < 200; ++round) {
      SCOPED_TRACE(round);
      std::vector<std::string> keys;
      for (int k = 0; k < c.keys; ++k) keys.push_back(c.prefix + word(c.longest_key));
      std::string text = word(300);
      if (!c.prefix.empty()) {
        text.clear();
        for (int piece = 0; piece < 40; ++piece) text += c.prefix + word(c.longest_key);
      }
      EXPECT_EQ(found_by(keys, text), found_one_by_one(keys, text));
    }
  }
}

}  // namespace
}  // namespace quillet
