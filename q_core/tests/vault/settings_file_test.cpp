/*
 * Covers the settings file from its text to its place on disk. The first tests work on strings:
 * the exact default text, what the writer changes on the way out, and how the reader treats each
 * kind of bad line. The later ones share a SettingsPlace, which holds the folder and the settings
 * in memory. A read fills in the folder and a write goes to the folder found there, so the tests
 * read before they write. What they check is when memory and file change together and when they
 * may differ.
 */
#include "vault/settings_file.h"

#include "support/faulty_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillet {
namespace {

TEST(SettingsFile, DefaultFileHasExactlyTheNineLines) {
  // The magic and eight keys, in this order, each line ended by a line feed. A changed default or
  // a new key shows up here first.
  EXPECT_EQ(settings_file_text(default_file_settings()),
            "QCFG1\n"
            "schema_version=1\n"
            "first_run_completed=false\n"
            "ui_language=en\n"
            "default_privacy_pack=de\n"
            "original_pane_percent=50\n"
            "columns_in_step=true\n"
            "safe_column_open=true\n"
            "review_panel_wide=false\n");
}

TEST(SettingsFile, WrittenTextReadsBackAndClampsThePercent) {
  FileSettings s;
  s.ui_language = "pt-br";
  s.default_privacy_pack = "sv";
  s.original_pane_percent = 95;
  // All four flags are the opposite of their defaults, so one that is not written or not read back
  // makes the comparison fail.
  s.first_run_completed = true;
  s.columns_in_step = false;
  s.safe_column_open = false;
  s.review_panel_wide = true;
  auto text = settings_file_text(s);
  // The line feeds at both ends make this match the whole line, so 800 would not pass for 80.
  EXPECT_NE(text.find("\noriginal_pane_percent=80\n"), std::string::npos);
  FileSettings expected = s;
  // The writer clamps the number in the text and leaves s at 95, so the expected value has to be
  // set by hand.
  expected.original_pane_percent = 80;
  EXPECT_EQ(parse_settings_file(text), expected);
}

// Two levels of failure: a wrong first line or bytes that are not UTF-8 give up the whole file and
// yield the defaults, while a bad value loses its own line and the others still count.
TEST(SettingsFile, ReaderTableOfGoodAndBadLines) {
  using Change = std::function<void(FileSettings&)>;
  struct Case {
    const char* name;
    std::string content;
    Change expect;  // applied to the defaults
  };
  // Numbers out of range are clamped to 20 to 80, so 7 gives 20 and 4294967295 gives 80. What does
  // not parse as an unsigned 32-bit number leaves the default: 4294967296, and -5 too, which is
  // not raised to 20. A flag is true for the exact word "true" and false for other words, which
  // shows with columns_in_step because its default is true. "ui_language==de" has the value "=de",
  // which is no tag. The string split before "es" keeps the e from being read as part of the hex
  // escape.
  const Case cases[] = {
      {"magic alone", "QCFG1", {}},
      {"empty file", "", {}},
      {"newer magic", "QCFG2\nui_language=sv\n", {}},
      {"byte-order mark before magic", "\xEF\xBB\xBFQCFG1\nui_language=sv\n", {}},
      {"not UTF-8", "QCFG1\nui_language=sv\n\xFF\n", {}},
      {"rest of first line ignored", "QCFG1 whatever=1\nui_language=sv\n",
       [](FileSettings& s) { s.ui_language = "sv"; }},
      {"percent spaced and high", "QCFG1\noriginal_pane_percent = 95\n",
       [](FileSettings& s) { s.original_pane_percent = 80; }},
      {"percent low", "QCFG1\noriginal_pane_percent=7\n",
       [](FileSettings& s) { s.original_pane_percent = 20; }},
      {"percent with plus", "QCFG1\noriginal_pane_percent=+60\n",
       [](FileSettings& s) { s.original_pane_percent = 60; }},
      {"percent negative", "QCFG1\noriginal_pane_percent=-5\n", {}},
      {"percent not a number", "QCFG1\noriginal_pane_percent=abc\n", {}},
      {"percent plus alone", "QCFG1\noriginal_pane_percent=+\n", {}},
      {"percent with two pluses", "QCFG1\noriginal_pane_percent=++60\n", {}},
      {"percent with a sign after it", "QCFG1\noriginal_pane_percent=60%\n", {}},
      {"percent beyond 32 bits", "QCFG1\noriginal_pane_percent=4294967296\n", {}},
      {"percent at 32-bit max", "QCFG1\noriginal_pane_percent=4294967295\n",
       [](FileSettings& s) { s.original_pane_percent = 80; }},
      {"flag yes is false", "QCFG1\ncolumns_in_step=yes\n",
       [](FileSettings& s) { s.columns_in_step = false; }},
      {"flag True is false", "QCFG1\ncolumns_in_step=True\n",
       [](FileSettings& s) { s.columns_in_step = false; }},
      {"flag true", "QCFG1\nfirst_run_completed=true\nreview_panel_wide=true\n",
       [](FileSettings& s) { s.first_run_completed = s.review_panel_wide = true; }},
      {"upper-case tag ignored", "QCFG1\nui_language=EN\n", {}},
      {"empty tag ignored", "QCFG1\nui_language=\n", {}},
      {"tag with hyphen taken", "QCFG1\nui_language=pt-br\n",
       [](FileSettings& s) { s.ui_language = "pt-br"; }},
      {"tag of 17 characters ignored", "QCFG1\ndefault_privacy_pack=abcdefghijklmnopq\n", {}},
      {"tag of 16 characters taken", "QCFG1\ndefault_privacy_pack=abcdefghijklmnop\n",
       [](FileSettings& s) { s.default_privacy_pack = "abcdefghijklmnop"; }},
      {"CRLF lines", "QCFG1\r\nui_language=fr\r\nsafe_column_open=false\r\n",
       [](FileSettings& s) {
         // The carriage return is trimmed with the other white space. Left in place, it would make
         // "fr" an invalid tag.
         s.ui_language = "fr";
         s.safe_column_open = false;
       }},
      {"last line without line feed", "QCFG1\nui_language=ar",
       [](FileSettings& s) { s.ui_language = "ar"; }},
      {"Unicode white space trimmed", "QCFG1\n\xE2\x80\x83ui_language\xC2\xA0=\xE3\x80\x80" "es\n",
       [](FileSettings& s) { s.ui_language = "es"; }},
      {"line without equals skipped", "QCFG1\nui_language\nui_language es\n", {}},
      {"value after first equals", "QCFG1\nui_language==de\n", {}},
      {"unknown keys and schema ignored", "QCFG1\nschema_version=9\ncolour=red\n", {}},
      {"key compared exactly", "QCFG1\nUI_language=sv\n", {}},
      {"later line wins", "QCFG1\nui_language=sv\nui_language=de\n",
       [](FileSettings& s) { s.ui_language = "de"; }},
      {"bad later line keeps earlier", "QCFG1\nui_language=sv\nui_language=S V\n",
       [](FileSettings& s) { s.ui_language = "sv"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileSettings expected = default_file_settings();
    // An empty change means that the defaults are expected; calling an empty std::function would
    // throw.
    if (c.expect) c.expect(expected);
    EXPECT_EQ(parse_settings_file(c.content), expected);
  }
}

TEST(SettingsFile, TagsArePlainAndShort) {
  struct Case {
    const char* text;
    bool tag;
  };
  // Lower-case letters, digits and hyphens pass; capitals, underscores, spaces, slashes and
  // letters beyond ASCII do not. The limit of 16 characters is tested with the reader above.
  const Case cases[] = {{"en", true},     {"zz-03", true},  {"de_DE", false}, {"", false},
                        {"Anna", false},  {"a b", false},   {"a/b", false},   {"é", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_settings_tag(c.text), c.tag);
  }
}

class SettingsFileOnDisk : public ::testing::Test {
protected:
  // Differs from the defaults in language and first-run flag, so a test can tell whether the new
  // settings or the old ones are in force.
  FileSettings custom() const {
    FileSettings s;
    s.ui_language = "sv";
    s.first_run_completed = true;
    return s;
  }
  // Declared before permit_, which is built from its path.
  testing::TempDir dir_;
  testing::FaultyFiles files_;
  WritePermit permit_ = WritePermit::granted(dir_.path());
  SettingsPlace place_;
};

TEST_F(SettingsFileOnDisk, WritesTheFileAndReadsItBack) {
  // No file yet is a success: the folder is taken and the defaults apply. The write below needs
  // that folder.
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  EXPECT_EQ(place_.folder, dir_.path());
  EXPECT_EQ(place_.settings, default_file_settings());  // no file yet

  ASSERT_EQ(write_settings_file(files_, permit_, place_, default_file_settings()), default_file_settings());
  EXPECT_EQ(testing::read_file(dir_ / "settings.qcfg"), settings_file_text(default_file_settings()));

  ASSERT_TRUE(write_settings_file(files_, permit_, place_, custom()).has_value());
  // Wipes what the write left in memory, so that custom() can come back from nowhere but the file.
  place_.settings = default_file_settings();
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  EXPECT_EQ(place_.settings, custom());
}

TEST_F(SettingsFileOnDisk, ClampedPercentIsSeenOnlyAfterTheNextRead) {
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  FileSettings wide;
  wide.original_pane_percent = 95;
  auto saved = write_settings_file(files_, permit_, place_, wide);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->original_pane_percent, 95u);
  // Memory keeps 95 as it was given while the file says 80. The two agree again after the next
  // read.
  EXPECT_EQ(place_.settings.original_pane_percent, 95u);
  EXPECT_NE(testing::read_file(dir_ / "settings.qcfg").find("\noriginal_pane_percent=80\n"),
            std::string::npos);
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  EXPECT_EQ(place_.settings.original_pane_percent, 80u);
}

TEST_F(SettingsFileOnDisk, RefusedTagChangesNothing) {
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*spoil)(FileSettings&);
    std::string reason;
  };
  // Both keys share this ending. The refused value is not repeated in the message.
  const std::string rest =
      " may only be a short plain tag; nothing that could name a person, a client or a file is "
      "written to settings.qcfg";
  // In the last case both tags are empty and the message names ui_language, which fixes the order
  // of the checks.
  const Case cases[] = {
      {"language with underscore", [](FileSettings& s) { s.ui_language = "de_DE"; },
       "ui_language" + rest},
      {"pack naming a file", [](FileSettings& s) { s.default_privacy_pack = "C:/clients.txt"; },
       "default_privacy_pack" + rest},
      {"both bad: language first",
       [](FileSettings& s) { s.ui_language = s.default_privacy_pack = ""; }, "ui_language" + rest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from custom settings, so that a write which stored the good fields before refusing
    // would show in place_.settings.
    FileSettings bad = custom();
    c.spoil(bad);
    auto saved = write_settings_file(files_, permit_, place_, bad);
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), input_refused(c.reason));
    EXPECT_EQ(place_.settings, default_file_settings());
    // The tags are checked before the disk is touched, so not even a file with defaults appears.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.qcfg"));
  }
}

TEST_F(SettingsFileOnDisk, WithoutFolderNothingIsWritten) {
  // Put there so that the return to defaults can be seen; a read without a folder does not keep
  // what was in memory.
  place_.settings = custom();
  ASSERT_TRUE(read_settings_file(files_, place_, std::nullopt).has_value());
  EXPECT_FALSE(place_.folder.has_value());
  EXPECT_EQ(place_.settings, default_file_settings());

  // Without a folder the write still succeeds, but in memory alone: the settings hold until the
  // next read.
  ASSERT_TRUE(write_settings_file(files_, permit_, place_, custom()).has_value());
  EXPECT_EQ(place_.settings, custom());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(SettingsFileOnDisk, WithoutTheWritingLockNothingIsWritten) {
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  auto saved = write_settings_file(
      files_, WritePermit::refused(std::string(kDirectoryInPlaceOfFile)), place_, custom());
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(),
            storage_refused("settings.qcfg: nothing was written, because writing.lock, which keeps "
                            "other instances from writing at the same time, could not be taken: "
                            "the path is a directory, not a file"));
  // A refused permit leaves memory untouched as well, unlike the case without a folder, where the
  // new settings are taken.
  EXPECT_EQ(place_.settings, default_file_settings());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.qcfg"));
}

TEST_F(SettingsFileOnDisk, FailedReadKeepsSettingsButTakesTheFolder) {
  // A folder in place of the file makes the read fail, where a file that is absent would give the
  // defaults.
  std::filesystem::create_directory(dir_ / "settings.qcfg");
  place_.settings = custom();
  auto read = read_settings_file(files_, place_, dir_.path());
  ASSERT_FALSE(read.has_value());
  ASSERT_TRUE(read.error().is<api_error::StorageRefused>());
  EXPECT_TRUE(read.error().get_if<api_error::StorageRefused>()->reason.starts_with("settings.qcfg: "));
  // The settings in memory survive the failure although the folder is taken, so a later write has
  // somewhere to go.
  EXPECT_EQ(place_.settings, custom());
  EXPECT_EQ(place_.folder, dir_.path());
}

TEST_F(SettingsFileOnDisk, FailedWriteKeepsFileAndSettings) {
  ASSERT_TRUE(read_settings_file(files_, place_, dir_.path()).has_value());
  // Goes through and leaves an old file, without which the last check would have nothing to
  // compare.
  ASSERT_TRUE(write_settings_file(files_, permit_, place_, default_file_settings()).has_value());
  // The rename is the step that puts the new text in place, so a failure there must leave the old
  // file readable and the settings in memory matching it.
  files_.fail_at(testing::FileStep::Rename);
  auto saved = write_settings_file(files_, permit_, place_, custom());
  ASSERT_FALSE(saved.has_value());
  EXPECT_TRUE(saved.error().is<api_error::StorageRefused>());
  EXPECT_EQ(place_.settings, default_file_settings());
  EXPECT_EQ(testing::read_file(dir_ / "settings.qcfg"), settings_file_text(default_file_settings()));
}

}  // namespace
}  // namespace quillet
