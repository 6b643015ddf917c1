// How the Arabic detectors compare words: harakat, tatweel and the hamza and
// maddah marks are dropped, letters are not unified, and Arabic punctuation
// is trimmed beside the Latin one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

// normalize_for_matching without U+064B..U+0655, U+0640 and U+0670.
std::string arabic_fold(std::string_view text);

// trim_punctuation_and_dots, then U+060C, U+061B, U+061F and U+06D4 off both ends.
std::string_view trim_arabic_punctuation(std::string_view word);

// arabic_fold of trim_arabic_punctuation: what a word is compared by.
std::string folded_word(std::string_view word);

}  // namespace quillet
