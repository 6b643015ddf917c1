/*
 * Reads a name list from CSV text without touching the vault. The text is cut into its non-blank
 * lines, the first of which is read as a Header that maps columns to their roles. Each later line
 * is split by the same field splitter and read through that Header into either a row or a sentence
 * saying why it was refused. One bad line therefore never stops the others; only an empty text or
 * a header without name and type fails the whole list.
 */
#include "ops/taught/name_list_text.h"

#include "scanner/scan_records.h"
#include "text/trim.h"
#include "text/user_value.h"
#include "text/utf8.h"

#include <algorithm>
#include <variant>

namespace quillet {
namespace {

// One accepted spelling of a value column. It is compared whole with the reduced header, so an
// entry must itself be lower-case and hold only letters and digits, or it can never match.
struct ValueColumnSpelling {
  std::string_view letters;
  Kind kind;
};

// Header spellings after lower-casing and keeping only letters and digits.
constexpr ValueColumnSpelling kValueColumns[] = {
    {"mail", Kind::Email}, {"email", Kind::Email}, {"epost", Kind::Email}, {"eposta", Kind::Email},
    {"epostadress", Kind::Email}, {"emailaddress", Kind::Email},
    {"tel", Kind::Phone}, {"phone", Kind::Phone}, {"mobil", Kind::Phone}, {"mobile", Kind::Phone},
    {"phoneno", Kind::Phone}, {"telefon", Kind::Phone}, {"telephone", Kind::Phone},
    {"telefonnr", Kind::Phone}, {"phonenumber", Kind::Phone}, {"telefonnummer", Kind::Phone},
    {"iban", Kind::Iban},
    {"bic", Kind::Bic}, {"swift", Kind::Bic},
    {"konto", Kind::Account}, {"account", Kind::Account}, {"kontonr", Kind::Account},
    {"accountno", Kind::Account}, {"kontonummer", Kind::Account}, {"accountnumber", Kind::Account},
    {"vat", Kind::TaxId}, {"taxid", Kind::TaxId}, {"vatno", Kind::TaxId}, {"orgnr", Kind::TaxId},
    {"ustid", Kind::TaxId}, {"personnr", Kind::TaxId}, {"steuerid", Kind::TaxId},
    {"personnummer", Kind::TaxId}, {"steuernummer", Kind::TaxId},
    {"organisationsnummer", Kind::TaxId},
    {"kundnr", Kind::CustomerNo}, {"customer", Kind::CustomerNo}, {"kundennr", Kind::CustomerNo},
    {"customerno", Kind::CustomerNo}, {"kundnummer", Kind::CustomerNo}, {"kundennummer", Kind::CustomerNo},
    {"customernumber", Kind::CustomerNo},
    {"adress", Kind::Address}, {"address", Kind::Address}, {"adresse", Kind::Address},
    {"avtal", Kind::Contract}, {"vertrag", Kind::Contract}, {"contract", Kind::Contract},
    {"contractno", Kind::Contract}, {"avtalsnummer", Kind::Contract},
    {"vertragsnummer", Kind::Contract},
    {"project", Kind::Project}, {"projekt", Kind::Project}, {"projektnummer", Kind::Project},
    {"idcard", Kind::IdCard}, {"idcardno", Kind::IdCard}, {"idnummer", Kind::IdCard},
    {"personalausweis", Kind::IdCard}, {"personalausweisnummer", Kind::IdCard},
    {"dob", Kind::Birthdate}, {"birthdate", Kind::Birthdate}, {"dateofbirth", Kind::Birthdate},
    {"fodelsedatum", Kind::Birthdate}, {"geburtsdatum", Kind::Birthdate},
    {"regnr", Kind::Vehicle}, {"vehicle", Kind::Vehicle}, {"kennzeichen", Kind::Vehicle},
    {"vehicleplate", Kind::Vehicle}, {"registreringsnummer", Kind::Vehicle},
    {"svnummer", Kind::SocialInsuranceNo}, {"socialinsuranceno", Kind::SocialInsuranceNo},
    {"sozialversicherungsnummer", Kind::SocialInsuranceNo},
    {"anstnr", Kind::EmployeeNo}, {"employeeno", Kind::EmployeeNo}, {"employeenumber", Kind::EmployeeNo},
    {"personalnummer", Kind::EmployeeNo}, {"anstallningsnummer", Kind::EmployeeNo},
};

// Roles by column index, counted from 0; an empty optional means that the header lacks the column.
// Several value columns may share a kind, as with "tel" and "mobil", and each keeps its own entry.
struct Header {
  std::optional<std::size_t> name, type, source, licence;
  std::vector<std::pair<std::size_t, Kind>> values;  // column, kind
  std::vector<std::string> not_used;
};

// The lines that are not blank, CR before LF dropped; line 1 is the header.
std::vector<std::string_view> counted_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  // After a final LF, at equals the size; substr allows that and gives an empty view, which is
  // blank and dropped.
  while (at <= text.size()) {
    const std::size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    // Only a CR that stands before an LF is removed here; one at the end of an unfinished last
    // line stays in the line.
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!is_blank(line)) lines.push_back(line);
    if (lf == std::string_view::npos) break;
    at = lf + 1;
  }
  return lines;
}

std::string letters_and_digits(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const DecodedChar c = decode_at(text, at);
    // Copies the whole encoded character, so letters outside ASCII are kept intact.
    if (is_letter_or_digit(c.cp)) out.append(text.substr(at, c.length));
    at += c.length;
  }
  return out;
}

Header read_header(std::string_view line) {
  Header h;
  const std::vector<std::string> fields = name_list_fields(line);
  for (std::size_t column = 0; column < fields.size(); ++column) {
    const std::string_view trimmed = trim_white_space(fields[column]);
    const std::string lower = to_lower_full(trimmed);
    // Gives the column to the role if the word matches and the role is still free. The first match
    // wins: in "name,type,name" the third column claims nothing, names no value kind either, and
    // ends up in not_used.
    auto claim = [&](std::optional<std::size_t>& slot, std::string_view word) {
      if (slot || lower != word) return false;
      slot = column;
      return true;
    };
    if (claim(h.name, "name") || claim(h.type, "type") || claim(h.source, "source") ||
        claim(h.licence, "licence"))
      continue;
    // A header that names no kind is reported as not used, unless it is empty; an empty one is
    // passed over silently.
    if (const auto kind = value_column_kind(lower))
      h.values.emplace_back(column, *kind);
    else if (!trimmed.empty())
      h.not_used.emplace_back(trimmed);
  }
  return h;
}

std::optional<UserNameKind> row_kind(std::string_view type) {
  if (type == "given") return UserNameKind::Given;
  if (type == "family") return UserNameKind::Family;
  if (type == "person") return UserNameKind::Person;
  if (type == "company") return UserNameKind::Company;
  return std::nullopt;
}

std::string_view field_at(const std::vector<std::string>& fields, std::optional<std::size_t> column) {
  // A row may be shorter than the header. The missing field reads as empty, so "Anna" under
  // "name,type" is refused for having no type.
  if (!column || *column >= fields.size()) return {};
  return fields[*column];
}

std::optional<std::string> optional_field(const std::vector<std::string>& fields,
                                          std::optional<std::size_t> column) {
  // Unlike field_at, this tells a missing field from an empty one: under "name,type,source", the
  // line "Anna,given," has an empty source, while "Anna,given" has none.
  if (!column || *column >= fields.size()) return std::nullopt;
  return std::string(trim_white_space(fields[*column]));
}

// The row, or the sentence that refuses its line.
std::variant<NameListRow, std::string> read_row(const Header& h, std::string_view line,
                                                std::size_t number) {
  const std::vector<std::string> fields = name_list_fields(line);
  const std::string prefix = "line " + std::to_string(number) + ": ";
  NameListRow row;
  row.name = std::string(trim_white_space(field_at(fields, h.name)));
  const std::string type = to_lower_full(trim_white_space(field_at(fields, h.type)));
  // The name is checked first because the later sentences quote it.
  if (row.name.empty()) return prefix + "no name";
  if (type.empty()) return prefix + quoted_value(row.name) + " has no type";
  const auto kind = row_kind(type);
  if (!kind)
    return prefix + quoted_value(row.name) + " is a " + quoted_value(type) +
           ", and the types are given, family, person and company";
  // Given and family names must be a single word for split_words; person and company names may
  // have several.
  if ((*kind == UserNameKind::Given || *kind == UserNameKind::Family) && split_words(row.name).size() != 1)
    return prefix + quoted_value(row.name) +
           " is two words \u2014 a given name and a family name are two rows";
  row.kind = *kind;
  for (const auto& [column, value_kind] : h.values) {
    const std::string_view value = trim_white_space(field_at(fields, column));
    // Empty cells are left out here, which keeps the rule that a NameListValue never has empty
    // text.
    if (!value.empty()) row.values.push_back({value_kind, std::string(value)});
  }
  row.source = optional_field(fields, h.source);
  row.licence = optional_field(fields, h.licence);
  return row;
}

}  // namespace

std::vector<std::string> name_list_fields(std::string_view line) {
  // Decided for each line on its own, before quotes are considered: "a;b" splits into a and b, but
  // "a;b,c" splits at the comma into "a;b" and "c".
  const bool semicolons = line.find(';') != std::string_view::npos && line.find(',') == std::string_view::npos;
  const char delimiter = semicolons ? ';' : ',';
  // Starts with one field, so an empty line gives one empty field, and a delimiter at the end
  // gives an empty last field.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    // A quote only switches the state and is never copied: "Berg, Anna",person gives the fields
    // Berg, Anna and person. A doubled quote switches twice and adds nothing.
    if (c == '"')
      quoted = !quoted;
    else if (c == delimiter && !quoted)
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

std::optional<Kind> value_column_kind(std::string_view header) {
  // "e-post" is reduced to "epost" and found as Kind::Email. The match is on the whole word, so
  // "epost2" names no kind.
  const std::string letters = letters_and_digits(header);
  for (const auto& column : kValueColumns)
    if (column.letters == letters) return column.kind;
  return std::nullopt;
}

Result<NameListText> read_name_list(std::string_view text) {
  const std::vector<std::string_view> lines = counted_lines(text);
  if (lines.empty()) return fail(input_refused(std::string(kEmptyNameList)));
  const Header header = read_header(lines.front());
  if (!header.name || !header.type) return fail(input_refused(std::string(kNameListHeader)));
  NameListText out;
  out.columns_not_used = header.not_used;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    auto read = read_row(header, lines[i], i + 1);
    if (auto* row = std::get_if<NameListRow>(&read))
      out.rows.push_back(std::move(*row));
    else
      out.problems.push_back(std::move(std::get<std::string>(read)));
  }
  return out;
}

}  // namespace quillet
