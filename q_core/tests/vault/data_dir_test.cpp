/*
 * Checks how the per-user folders are chosen, how a file is opened without following links, and
 * how the data folder is made. The choice of folders runs against a map of variables instead of
 * the process's own environment, so the paths in it need not exist. The other two tests go through
 * system_files() inside a TempDir, on real links, folders and a fifo. Refusals are compared word
 * for word, except where a test checks just the start of the reason.
 */
#include "vault/data_dir.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace quillet {
namespace {

using testing::TempDir;
using testing::write_file;

class FakeEnvironment final : public Environment {
public:
  explicit FakeEnvironment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
  std::optional<std::string> get(const char* name) const override {
    // A variable set to an empty value is found and comes back as an empty string, not as the
    // nullopt of a name absent from the map; the case "empty profile" needs that difference.
    auto it = vars_.find(name);
    if (it == vars_.end()) return std::nullopt;
    return it->second;
  }

private:
  std::map<std::string, std::string> vars_;
};

const std::string kNoDataDir =
    "data directory: neither LOCALAPPDATA nor USERPROFILE is set, so there is no per-user folder to use";
const std::string kNoDocumentsDir =
    "documents directory: USERPROFILE is not set, so there is no Documents folder to use";

TEST(DataDir, FollowsTheVariablesInOrder) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> vars;
    std::string data_dir;  // empty: refused
    // Refused when empty, like data_dir, but judged apart from it: with LOCALAPPDATA alone there
    // is a data folder and yet no documents folder.
    std::string documents_dir;
  };
  // A variable whose value is blank or not UTF-8 is passed over and the next one is tried:
  // LOCALAPPDATA "  " with USERPROFILE "/u" gives /u/AppData/Local/Quillet. A value that does
  // count is used as it stands, so " /l " keeps its spaces in " /l /Quillet".
  const Case cases[] = {
      {"local app data", {{"LOCALAPPDATA", "/l"}, {"USERPROFILE", "/u"}}, "/l/Quillet", "/u/Documents/Quillet"},
      {"value used untrimmed", {{"LOCALAPPDATA", " /l "}}, " /l /Quillet", ""},
      {"blank local app data falls to profile", {{"LOCALAPPDATA", "  "}, {"USERPROFILE", "/u"}},
       "/u/AppData/Local/Quillet", "/u/Documents/Quillet"},
      {"unicode blank counts as unset", {{"LOCALAPPDATA", "\u00a0\u2003"}, {"USERPROFILE", "/u"}},
       "/u/AppData/Local/Quillet", "/u/Documents/Quillet"},
      {"invalid UTF-8 counts as unset", {{"LOCALAPPDATA", "/l\xff"}, {"USERPROFILE", "/u"}},
       "/u/AppData/Local/Quillet", "/u/Documents/Quillet"},
      {"empty profile", {{"USERPROFILE", ""}}, "", ""},
      {"nothing set", {}, "", ""},
      // Elsewhere than Windows: the XDG folders, else the home folder.
      {"XDG folders", {{"XDG_DATA_HOME", "/x"}, {"XDG_DOCUMENTS_DIR", "/docs"}, {"HOME", "/h"}},
       "/x/Quillet", "/docs/Quillet"},
      {"home only", {{"HOME", "/h"}}, "/h/.local/share/Quillet", "/h/Documents/Quillet"},
      {"relative XDG folders are ignored",
       {{"XDG_DATA_HOME", "data"}, {"XDG_DOCUMENTS_DIR", "docs"}, {"HOME", "/h"}},
       "/h/.local/share/Quillet", "/h/Documents/Quillet"},
      {"profile wins over XDG", {{"USERPROFILE", "/u"}, {"XDG_DATA_HOME", "/x"}},
       "/u/AppData/Local/Quillet", "/u/Documents/Quillet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEnvironment env(c.vars);
    auto data = per_user_data_dir(env);
    auto docs = documents_dir(env);
    if (c.data_dir.empty()) {
      // ASSERT rather than EXPECT, so that the test stops before error() is asked of a result that
      // holds a folder.
      ASSERT_FALSE(data);
      EXPECT_EQ(data.error(), storage_refused(kNoDataDir));
    } else {
      ASSERT_TRUE(data) << data.error().describe();
      EXPECT_EQ(data->string(), c.data_dir);
    }
    if (c.documents_dir.empty()) {
      ASSERT_FALSE(docs);
      EXPECT_EQ(docs.error(), storage_refused(kNoDocumentsDir));
    } else {
      ASSERT_TRUE(docs) << docs.error().describe();
      EXPECT_EQ(docs->string(), c.documents_dir);
    }
  }
}

TEST(OpenNoFollow, ReadsFilesAndRefusesWhatStandsInTheirPlace) {
  TempDir dir;
  write_file(dir / "file", "content");
  std::filesystem::create_directory(dir / "dir");
  std::filesystem::create_symlink(dir / "file", dir / "link-to-file");
  std::filesystem::create_symlink(dir / "dir", dir / "link-to-dir");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
  // Nobody opens the other end. A plain blocking open for reading would wait for a writer, so a
  // change that opens before it knows the file type would hang here instead of failing.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  const std::string prefix = "vault.qv: the file could not be opened without following links: ";
  struct Case {
    const char* name;
    const char* file;
    std::optional<std::string> content;  // when read
    // Three outcomes share these two fields: content set means read, a reason means refused, and
    // neither means success with no file. "file/vault.qv" is of the last kind: a path below a
    // regular file counts as missing, not as an error.
    std::string reason;                  // when refused; empty for a missing file
  };
  const Case cases[] = {
      {"regular file", "file", "content", ""},
      {"missing", "missing", std::nullopt, ""},
      {"below a file", "file/vault.qv", std::nullopt, ""},
      {"directory", "dir", std::nullopt, prefix + "the path is a directory, not a file"},
      {"link to a file", "link-to-file", std::nullopt, prefix + "the path is a reparse point, not the file"},
      {"link to a directory", "link-to-dir", std::nullopt, prefix + "the path is a reparse point, not the file"},
      {"dangling link", "dangling", std::nullopt, prefix + "the path is a reparse point, not the file"},
      {"fifo", "fifo", std::nullopt, prefix + "the path is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument is the label that starts the message. The refusals therefore begin with
    // "vault.qv: " although the files here have other names.
    auto r = open_no_follow(system_files(), dir / c.file, "vault.qv");
    if (!c.reason.empty()) {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), storage_refused(c.reason));
      continue;
    }
    ASSERT_TRUE(r) << r.error().describe();
    if (!c.content) {
      EXPECT_FALSE(r->has_value());
    } else {
      ASSERT_TRUE(r->has_value());
      EXPECT_EQ(std::string(reinterpret_cast<const char*>((*r)->data()), (*r)->size()), *c.content);
    }
  }
}

TEST(EnsureDataDir, MakesMissingParentsAndRefusesAFileInTheWay) {
  TempDir dir;
  ASSERT_TRUE(ensure_data_dir(system_files(), dir / "x" / "y", "writing.lock"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x" / "y"));
  // The folder now exists, and a second call must succeed too, as it would on each later start.
  ASSERT_TRUE(ensure_data_dir(system_files(), dir / "x" / "y", "writing.lock"));

  // A regular file cannot be a parent folder, so making "plain/data" has to fail.
  write_file(dir / "plain", "");
  auto r = ensure_data_dir(system_files(), dir / "plain" / "data", "writing.lock");
  ASSERT_FALSE(r);
  const auto* refused = r.error().get_if<api_error::StorageRefused>();
  ASSERT_NE(refused, nullptr);
  // The check stops at the fixed part of the reason; on failure the whole text is printed.
  EXPECT_TRUE(refused->reason.starts_with("writing.lock: the data directory could not be created: "))
      << refused->reason;
}

}  // namespace
}  // namespace quillet
