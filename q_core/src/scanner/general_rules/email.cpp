#include "scanner/general_rules/email.h"

#include "scanner/general_rules/rule_text.h"
#include "text/utf8.h"

namespace quillet {
namespace {

constexpr std::string_view kExplanation =
    "an e-mail address: a local part, an @, and a domain with a real ending";

bool is_local_char(char c) {
  return is_ascii_alnum(c) || c == '%' || c == '+' || c == '-' || c == '.' || c == '_';
}
bool is_domain_char(char c) { return is_ascii_alnum(c) || c == '-' || c == '.'; }

// An address whose local part holds letters beyond ASCII ("jörg@example.de")
// is protected whole: stopping at the first such letter would leave the rest
// of the name in clear.
std::size_t start_of_local_part(std::string_view text, std::size_t left) {
  while (left > 0) {
    if (is_local_char(text[left - 1])) {
      --left;
      continue;
    }
    const std::size_t before = previous_boundary(text, left);
    if (static_cast<unsigned char>(text[before]) < 0x80 || !is_letter_or_digit(decode_at(text, before).cp)) break;
    left = before;
  }
  return left;
}

}  // namespace

bool is_email_address(std::string_view s) {
  const std::size_t at = s.find('@');
  if (at == std::string_view::npos) return false;
  const std::string_view local = s.substr(0, at);
  const std::string_view domain = s.substr(at + 1);
  if (local.empty()) return false;
  for (char c : local) {
    if (!is_local_char(c)) return false;
  }
  return is_email_domain(domain);
}

bool is_email_domain(std::string_view domain) {
  if (domain.empty()) return false;
  for (char c : domain) {
    if (!is_domain_char(c)) return false;
  }
  const std::size_t dot = domain.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ending = domain.substr(dot + 1);
  if (ending.size() < 2) return false;
  for (char c : ending) {
    if (!is_ascii_letter(c)) return false;
  }
  return true;
}

// Every @ is a centre; the walk goes on after the centre, not after the hit,
// so two close @ signs may give overlapping hits, which the driver merges.
void find_email_addresses(std::string_view text, std::vector<ScanHit>& hits) {
  for (std::size_t centre = text.find('@'); centre != std::string_view::npos;
       centre = text.find('@', centre + 1)) {
    std::size_t left = centre;
    while (left > 0 && is_local_char(text[left - 1])) --left;
    std::size_t right = centre + 1;
    while (right < text.size() && is_domain_char(text[right])) ++right;
    if (right == centre + 1) continue;
    while (right > centre + 1 && text[right - 1] == '.') --right;
    if (right == centre + 1) continue;
    const std::size_t start = start_of_local_part(text, left);
    if (start == centre) continue;
    // Beyond ASCII the local part was taken by its letters; only the domain is judged then.
    const bool valid = start < left ? is_email_domain(text.substr(centre + 1, right - centre - 1))
                                    : is_email_address(text.substr(left, right - left));
    if (valid) {
      hits.push_back(
          general_rule_hit("email", kExplanation, start, right, MarkState::Protected, Kind::Email));
    }
  }
}

}  // namespace quillet
