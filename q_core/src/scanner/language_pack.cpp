#include "scanner/language_pack.h"

namespace quillet {

std::vector<std::string_view> entry_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

BuiltPack::BuiltPack(const PackFacts& facts, const PackTexts& texts) {
  const std::array<std::string_view, 13> sources = {
      texts.salutations,   texts.greetings,      texts.titles,
      texts.title_continuations, texts.degrees,  texts.function_words,
      texts.non_name_words, texts.closing_words, texts.roles,
      texts.copulas,       texts.company_forms,  texts.company_connectors,
      texts.surname_endings};
  for (std::size_t i = 0; i < sources.size(); ++i) lists_[i] = entry_lines(sources[i]);

  std::vector<std::string_view> attribution = entry_lines(texts.attribution);
  pack_.locale = facts.locale;
  pack_.code = facts.code;
  pack_.display_name = facts.display_name;
  pack_.version = "1";
  pack_.english_name = facts.english_name;
  pack_.salutations = lists_[0];
  pack_.greetings = lists_[1];
  pack_.titles = lists_[2];
  pack_.title_continuations = lists_[3];
  pack_.degrees = lists_[4];
  pack_.function_words = lists_[5];
  pack_.non_name_words = lists_[6];
  pack_.closing_words = lists_[7];
  pack_.roles = lists_[8];
  pack_.copulas = lists_[9];
  pack_.company_forms = lists_[10];
  pack_.company_connectors = lists_[11];
  pack_.surname_endings = lists_[12];
  pack_.name_bank = texts.name_bank;
  pack_.attribution = attribution.empty() ? std::string_view{} : attribution.front();
  pack_.shape_only = facts.shape_only;
}

}  // namespace quillet
