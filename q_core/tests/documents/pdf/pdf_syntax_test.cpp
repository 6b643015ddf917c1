/*
 * Pins down the text-level helpers that PDF reading rests on: finding keywords, collapsing white
 * space, repairing UTF-8, parsing numbers and following references between dictionaries. The first
 * tests work on bare strings. The dictionary tests take text in the collapsed form, and the last
 * one adds a map of objects through which /Resources, /Parent and /Font references are followed.
 */
#include "documents/pdf/pdf_syntax.h"

#include <gtest/gtest.h>

#include "documents/pdf/pdf_dictionary.h"

namespace quillet::pdf {
namespace {

TEST(PdfSyntax, FindKeywordNeedsSeparatorsAroundIt) {
  struct Case {
    const char* name;
    std::string_view bytes;
    // Whether a delimiter such as ">" may stand directly before the keyword; white space may in
    // either case.
    bool delimiter_before;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {"white space around", "1 0 obj <<", false, 4},
      {"delimiter after", "1 0 obj<<", false, 4},
      {"at the end of the bytes", "1 0 obj", false, 4},
      {"directly after a digit", "10obj ", false, std::nullopt},
      {"directly before a letter", "1 0 objx", false, std::nullopt},
      {"at offset 0", "obj 1 0 obj", false, 8},
      {"after a delimiter, not allowed", ">obj ", false, std::nullopt},
      {"after a delimiter, allowed", ">obj ", true, 1},
      {"a slash never counts before", "/obj ", true, std::nullopt},
  };
  // A match needs a byte before it, so in "obj 1 0 obj" the word at offset 0 is passed over and
  // the one at 8 is found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_keyword(c.bytes, 0, "obj", c.delimiter_before), c.found);
  }
  // The byte before may lie before the start of the search.
  EXPECT_EQ(find_keyword("a obj", 2, "obj", false), 2u);
}

TEST(PdfSyntax, NormalizeDictionaryCollapsesSpaceOutsideStrings) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view normalised;
  };
  // Space inside literal and hex strings is content and must survive, which means tracking nested
  // and escaped parentheses to know where a literal ends. The NUL case needs an explicit length,
  // as a string_view made from a plain literal stops at the first NUL. Its 11 bytes include the
  // literal's own closing NUL, which is dropped as trailing space.
  const Case cases[] = {
      {"spaces around keys", "<< /Type /Page\n/Parent 2 0 R >>", "<</Type/Page/Parent 2 0 R>>"},
      {"leading and trailing", " \r\n<</A 1>>  \n", "<</A 1>>"},
      {"literal kept", "<</T (a  b\n(c )) /X  1>>", "<</T(a  b\n(c ))/X 1>>"},
      {"escaped paren in literal", "<</T (a\\) b)  /X 1>>", "<</T(a\\) b)/X 1>>"},
      {"hex string kept", "<</ID < 41 42 > /X 1>>", "<</ID< 41 42 >/X 1>>"},
      {"unicode white space collapses", "<</A\u00a0\u2003 1>>", "<</A 1>>"},
      {"unclosed literal runs to the end", "<</T (open  end", "<</T(open  end"},
      {"NUL collapses like white space", std::string_view("<</A\0\0 1>>", 11), "<</A 1>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_dictionary(c.text), c.normalised);
  }
}

TEST(PdfSyntax, LenientTextReplacesBrokenSequences) {
  EXPECT_EQ(lenient_text("ok \xC3\xA9"), "ok \u00e9");
  // The literal is split because a hex escape takes in every hex digit that follows: "\xFFb" would
  // be read as one escape.
  EXPECT_EQ(lenient_text("a\xFF" "b"), "a\uFFFDb");
  EXPECT_EQ(lenient_text("\xE2\x82" "A"), "\uFFFD" "A");  // one replacement for the broken prefix
  EXPECT_EQ(lenient_text("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // surrogates are not UTF-8
}

TEST(PdfSyntax, Numbers) {
  EXPECT_EQ(number_after("  12 0 R"), 12u);
  EXPECT_EQ(number_after("\u00a0" "7"), 7u);
  EXPECT_EQ(number_after("x1"), std::nullopt);
  // This is 2^32, one more than 32 bits can hold; it gives no number rather than wrapping round to
  // 0.
  EXPECT_EQ(number_after("4294967296"), std::nullopt);
  EXPECT_EQ(token_number("+5"), 5u);
  // token_number wants the whole token to be a number, with at most a plus sign before it, whereas
  // number_after stops reading at the first space after the digits.
  EXPECT_EQ(token_number("5a"), std::nullopt);
  EXPECT_EQ(token_number("-5"), std::nullopt);
  EXPECT_EQ(token_number("+"), std::nullopt);
  // Outside dictionaries only Unicode white space separates; NUL does not.
  EXPECT_EQ(number_after(std::string_view("\0" "5", 2)), std::nullopt);
  // The NUL stays inside the first token, which is therefore three bytes long, while the space and
  // the em space together make one gap.
  EXPECT_EQ(split_text_space(std::string_view("1\0" "0 \u2003obj", 10)),
            (std::vector<std::string_view>{std::string_view("1\0" "0", 3), "obj"}));
}

TEST(PdfDictionary, ArrayReferencesReadOnlyTheKeysOwnArray) {
  struct Case {
    const char* name;
    std::string_view dictionary;
    std::string_view key;
    std::vector<std::uint32_t> numbers;
  };
  const Case cases[] = {
      {"single reference is no array", "<</Contents 4 0 R/Annots[9 0 R]>>", "/Contents", {}},
      {"array of two", "<</Contents[4 0 R 5 0 R]>>", "/Contents", {4, 5}},
      {"junk between references", "<</Kids[x 4 0 R 7 R 5 0 R]>>", "/Kids", {4, 5}},
      {"unclosed array", "<</Kids[4 0 R", "/Kids", {4}},
      {"key absent", "<</Type/Page>>", "/Kids", {}},
  };
  // For a key with a single reference the search must not run on into the next array, or /Contents
  // would return object 9 from /Annots. A fragment such as "7 R" is skipped and reading goes on
  // after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(array_references(c.dictionary, c.key), c.numbers);
  }
}

TEST(PdfDictionary, NamedReferencesPairNamesWithNumbers) {
  using Pairs = std::vector<std::pair<std::string, std::uint32_t>>;
  EXPECT_EQ(named_references("<</F1 5 0 R/F2 6 0 R>>"), (Pairs{{"F1", 5}, {"F2", 6}}));
  // A name counts only when a reference follows it directly, so /Font, /ProcSet and the names in
  // the array give no pairs.
  EXPECT_EQ(named_references("/Font<</F1 5 0 R>>/ProcSet[/PDF/Text]>>"), (Pairs{{"F1", 5}}));
  EXPECT_EQ(named_references("no slash 5 0 R"), Pairs{});
}

TEST(PdfDictionary, EntryDictionaryAndResources) {
  PdfObjects objects;
  objects[5] = {"<</Font<</F1 9 0 R>>>>", std::nullopt};
  objects[6] = {"<</Type/Pages/Resources 5 0 R/Kids[7 0 R]>>", std::nullopt};
  objects[7] = {"<</Type/Page/Parent 6 0 R>>", std::nullopt};
  // The climb through /Parent has to end here; with no resources found, the page's own dictionary
  // comes back.
  objects[8] = {"<</Type/Page/Parent 8 0 R>>", std::nullopt};  // its own parent

  EXPECT_EQ(resources_of(objects, "<</Resources 5 0 R>>").text, objects[5].dictionary);
  // A reference to an object that is not in the map gives empty text, not an error.
  EXPECT_EQ(resources_of(objects, "<</Resources 99 0 R>>").text, "");
  EXPECT_EQ(resources_of(objects, "<</Resources<</Font 3 0 R>>>>").text, "<</Resources<</Font 3 0 R>>>>");
  // A page without resources of its own inherits those of its ancestor.
  EXPECT_EQ(resources_of(objects, objects[7].dictionary).text, objects[5].dictionary);
  EXPECT_EQ(resources_of(objects, objects[8].dictionary).text, objects[8].dictionary);

  EXPECT_EQ(entry_dictionary(objects, "<</Font 5 0 R>>", "/Font").text, objects[5].dictionary);
  EXPECT_EQ(entry_dictionary(objects, "<</Font 77 0 R>>", "/Font").text, "");
  // For an entry written in place, the text runs from the key to the end of the outer dictionary,
  // so the closing brackets do not balance.
  EXPECT_EQ(entry_dictionary(objects, "<</X 1/Font<</F1 9 0 R>>>>", "/Font").text, "/Font<</F1 9 0 R>>>>");
  EXPECT_EQ(entry_dictionary(objects, "<</X 1>>", "/Font").text, "");

  // What is read stays where it is stored, and says which object holds it.
  const DictionaryText inherited = resources_of(objects, DictionaryText(objects[7].dictionary, 7));
  // Comparing data pointers proves that the text is a view into the map, not a copy. Such a view
  // must not be used after that object's dictionary is changed.
  EXPECT_EQ(inherited.text.data(), objects[5].dictionary.data());
  EXPECT_EQ(inherited.object, 5u);
  // The ancestor now holds its resources in place, so the lookup is repeated and must name object
  // 6, the holder, instead of object 5.
  objects[6].dictionary = "<</Type/Pages/Resources<</Font 5 0 R>>/Kids[7 0 R]>>";
  const DictionaryText from_ancestor = resources_of(objects, DictionaryText(objects[7].dictionary, 7));
  EXPECT_EQ(from_ancestor.text.data(), objects[6].dictionary.data());
  EXPECT_EQ(from_ancestor.object, 6u);
  // The holder changes with each reference followed: the text came from object 6, but its /Font
  // points to object 5.
  EXPECT_EQ(entry_dictionary(objects, from_ancestor, "/Font").object, 5u);
  EXPECT_EQ(resources_of(objects, "<</Resources<</Font 3 0 R>>>>").object, std::nullopt);
}

}  // namespace
}  // namespace quillet::pdf
