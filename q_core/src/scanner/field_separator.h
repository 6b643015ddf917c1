// The cells of a document read from a delimited file (.csv). Such a file
// reaches the scanner as it is; without its separator a row such as
// "García Ruiz;12345678Z;1990-03-04" would read as one word, and a name, an
// identity number and a date would leave in clear. The text and its offsets
// stay as they are: the scan only reads a separator as a break between cells.
#pragma once

#include <string_view>

namespace quillet {

enum class FieldSeparator : char { None = 0, Comma = ',', Semicolon = ';', Tab = '\t' };

// The separator of a delimited text: of "," ";" and tab, the one that stands
// most often outside quotes in its first line (on a tie tab, then ";", then
// ","); None when none stands there.
FieldSeparator field_separator_of(std::string_view text);

// The separator a document's scan reads: that of its text when the document
// was read from a file named *.csv (in any case), None otherwise.
FieldSeparator field_separator_for(std::string_view file_name, std::string_view text);

// Reads a delimited text byte by byte, from its start, and tells which bytes
// separate two cells: a separator inside a quoted cell does not. A quote opens
// a cell only at its start (after spaces), "" inside it stands for a quote,
// and each line starts afresh, so a stray quote cannot hide the cells of the
// rest of the file. With FieldSeparator::None no byte separates.
class FieldReader {
public:
  explicit FieldReader(FieldSeparator separator) : separator_(static_cast<char>(separator)) {}

  bool reads_cells() const { return separator_ != 0; }

  // The bytes must be fed in text order; a multi-byte character may be fed
  // by its first byte alone.
  bool separates(char byte) {
    if (separator_ == 0) return false;
    return read(byte);
  }

private:
  bool read(char byte);

  char separator_;
  bool at_cell_start_ = true;
  bool quoted_ = false;
  bool quote_seen_ = false;  // a quote inside a quoted cell: escaped or closing
};

}  // namespace quillet
