/*
 * Exercises the life of a sealed session file: written under a number, read back with its key,
 * replaced, refused when damaged, and deleted along with its temporary. The fixture gives each
 * test a fresh folder, a file layer that can be told to fail at one step, a granted write permit
 * and a fixed key. Damaged files are placed by hand, either as raw bytes or sealed properly around
 * a bad record, which separates refusals by the seal from refusals by the record decoder. The last
 * tests cover the search for the next unused number, which goes by names in the folder.
 */
#include "vault/session_file.h"

#include "support/faulty_files.h"
#include "support/fixed_keys.h"
#include "support/temp_dir.h"
#include "bytes/stored_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using testing::fixed_key;

// Returns equal values on each call, so a test can build the record again for comparison instead
// of keeping the one it wrote.
SessionRecord sample_record() {
  SessionRecord r;
  r.turns.push_back(Turn{"Wer ist __Q_AB12_PERSON_9F3C01D2__?", "Eine Kundin.", 1'700'000'123,
                         {"__Q_AB12_PERSON_9F3C01D2__"}, turn_via::Pasted{},
                         turn_document::Typed{}, 1, 0, false});
  r.current_chat = 2;
  return r;
}

// Copies the bytes, because callers pass temporaries such as file_text(1), which are gone when the
// statement ends.
std::vector<std::byte> bytes_of(std::string_view s) {
  auto b = std::as_bytes(std::span(s.data(), s.size()));
  return {b.begin(), b.end()};
}

class SessionFile : public ::testing::Test {
protected:
  // Goes around write_session_file, so neither permit, key nor record layout has a say in what
  // lands in the file.
  void put_file(std::uint32_t number, std::span<const std::byte> content) {
    std::filesystem::create_directories(dir_ / "sessions");
    testing::write_file(session_file_path(dir_.path(), number),
                        std::string(reinterpret_cast<const char*>(content.data()), content.size()));
  }
  // A file sealed correctly around the given plain bytes.
  void put_sealed(std::uint32_t number, std::span<const std::byte> plain) {
    // Uses the same purpose, SessionSeal, that the reader expects. The seal then opens, and what
    // is wrong with the plain bytes is left for the record decoder to find.
    auto sealed = seal(derive_subkey(key_, KeyPurpose::SessionSeal), plain);
    // A failed ASSERT leaves just this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(sealed.has_value());
    put_file(number, *sealed);
  }
  std::string file_text(std::uint32_t number) {
    return testing::read_file(session_file_path(dir_.path(), number));
  }

  // Must stay above permit_, whose initialiser reads dir_: members are initialised in the order
  // they are declared.
  testing::TempDir dir_;
  testing::FaultyFiles files_;
  WritePermit permit_ = WritePermit::granted(dir_.path());
  SecretKey key_ = fixed_key(7);
};

TEST_F(SessionFile, PathIsTheNumberInTheSessionsFolder) {
  // The number is written in plain decimal without padding, up to the largest 32-bit value.
  EXPECT_EQ(session_file_path("/data", 12), std::filesystem::path("/data/sessions/12.qs"));
  EXPECT_EQ(session_file_path("/data", 4294967295u),
            std::filesystem::path("/data/sessions/4294967295.qs"));
}

TEST_F(SessionFile, NeverWrittenReadsAsAbsentAndDeletesFine) {
  // Not even the sessions folder exists yet. The outer result says that reading went well, the
  // inner optional that there is no file.
  auto read = read_session_file(files_, dir_.path(), 3, key_);
  ASSERT_TRUE(read.has_value()) << read.error().describe();
  EXPECT_FALSE(read->has_value());
  EXPECT_TRUE(delete_session_file(files_, permit_, dir_.path(), 3).has_value());
}

TEST_F(SessionFile, EveryWriteSealsAfreshAndReadsBack) {
  auto first = write_session_file(files_, permit_, dir_.path(), 12, key_, sample_record());
  ASSERT_TRUE(first.has_value()) << first.error().describe();
  // Sealing adds a fixed number of bytes to the encoded record, whatever its content.
  EXPECT_EQ(first->size(), encode_session_record(sample_record()).size() + kSealOverhead);
  auto read = read_session_file(files_, dir_.path(), 12, key_);
  ASSERT_TRUE(read.has_value() && read->has_value());
  EXPECT_EQ((*read)->record, sample_record());
  // The bytes returned by the write are those that stand in the file, so a caller can keep them
  // without reading the file again.
  EXPECT_EQ((*read)->sealed, *first);

  auto second = write_session_file(files_, permit_, dir_.path(), 12, key_, sample_record());
  ASSERT_TRUE(second.has_value());
  // Same number, key and record, yet other bytes: a seal that came out the same twice would fail
  // here.
  EXPECT_NE(*first, *second);
  read = read_session_file(files_, dir_.path(), 12, key_);
  ASSERT_TRUE(read.has_value() && read->has_value());
  EXPECT_EQ((*read)->record, sample_record());
  EXPECT_EQ((*read)->sealed, *second);
  // The second write replaces the file; appending to it would make it longer than the second seal.
  EXPECT_EQ(file_text(12).size(), second->size());
}

TEST_F(SessionFile, DeletedFileReadsAsAbsent) {
  ASSERT_TRUE(
      write_session_file(files_, permit_, dir_.path(), 5, key_, sample_record()).has_value());
  ASSERT_TRUE(delete_session_file(files_, permit_, dir_.path(), 5).has_value());
  EXPECT_FALSE(std::filesystem::exists(session_file_path(dir_.path(), 5)));
  auto read = read_session_file(files_, dir_.path(), 5, key_);
  ASSERT_TRUE(read.has_value());
  EXPECT_FALSE(read->has_value());
}

TEST_F(SessionFile, DamagedFilesAreRefused) {
  ASSERT_TRUE(write_session_file(files_, permit_, dir_.path(), 1, key_, sample_record()).has_value());
  // Kept in memory so that each case can start from the intact file again.
  const auto good = bytes_of(file_text(1));
  const ApiError auth_failed = api_error::VaultAuthenticationFailed{};
  const ApiError truncated = payload_refused("this vault file is truncated");
  struct Case {
    const char* name;
    std::function<void()> make;
    SecretKey key;
    ApiError expected;
  };
  auto flipped = good;
  // Flips the lowest bit of the middle byte. A single changed bit must already fail
  // authentication.
  flipped[flipped.size() / 2] ^= std::byte{0x01};
  StoredWriter newer;
  // Format 9 followed by a count of zero turns: a small record that is whole, so the version is
  // the reason for the refusal.
  newer.u16(9);
  newer.u32(0);
  auto cut_plain = encode_session_record(sample_record());
  // The record ends in a four-byte counter, so taking three bytes off leaves one byte of it.
  cut_plain.resize(cut_plain.size() - 3);
  // The length decides between the first two kinds of refusal. Twelve bytes or none cannot hold a
  // seal and are called truncated; a file short by one byte is long enough to be tried and then
  // fails authentication. The two cases made with put_sealed pass authentication and are refused
  // by the record decoder. For another conversation's key the file stays intact and c.key alone
  // differs.
  const Case cases[] = {
      {"another conversation's key", [] {}, fixed_key(8), auth_failed},
      {"one bit changed", [&] { put_file(1, flipped); }, key_, auth_failed},
      {"twelve bytes", [&] { put_file(1, std::span(good).first(12)); }, key_, truncated},
      {"empty file", [&] { put_file(1, {}); }, key_, truncated},
      {"cut inside the tag", [&] { put_file(1, std::span(good).first(good.size() - 1)); }, key_,
       auth_failed},
      {"newer session format", [&] { put_sealed(1, newer.bytes()); }, key_,
       payload_refused(
           "this session was written by a newer version (session format 9, this build knows 8)")},
      {"record cut short", [&] { put_sealed(1, cut_plain); }, key_,
       payload_refused("a session file ends in the middle of what it promised")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the damage of the case before, so that each case shows its own fault alone.
    put_file(1, good);
    c.make();
    auto read = read_session_file(files_, dir_.path(), 1, c.key);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), c.expected) << read.error().describe();
  }
}

TEST_F(SessionFile, UnreadableFileIsAStorageFailure) {
  // A folder under the file's name exists but cannot be read as a file. That must be reported,
  // since taking it for an absent session would hide it.
  std::filesystem::create_directories(session_file_path(dir_.path(), 2));
  auto read = read_session_file(files_, dir_.path(), 2, key_);
  ASSERT_FALSE(read.has_value());
  ASSERT_TRUE(read.error().is<api_error::StorageRefused>());
  EXPECT_TRUE(read.error().get_if<api_error::StorageRefused>()->reason.starts_with("session: "));
}

TEST_F(SessionFile, FailedWriteLeavesThePreviousFile) {
  ASSERT_TRUE(write_session_file(files_, permit_, dir_.path(), 9, key_, sample_record()).has_value());
  const std::string before = file_text(9);
  // These are the steps of a write at which it can break off. The new bytes reach the session's
  // name with the rename, so a failure at or before it leaves the old file whole.
  for (auto step : {testing::FileStep::MakeDirs, testing::FileStep::Write,
                    testing::FileStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    files_.fail_at(step);
    SessionRecord changed = sample_record();
    // Makes the new record differ from the stored one.
    changed.current_chat = 3;
    auto written = write_session_file(files_, permit_, dir_.path(), 9, key_, changed);
    ASSERT_FALSE(written.has_value());
    ASSERT_TRUE(written.error().is<api_error::StorageRefused>()) << written.error().describe();
    EXPECT_TRUE(written.error().get_if<api_error::StorageRefused>()->reason.starts_with("session: "));
    EXPECT_EQ(file_text(9), before);
    // Lifts the fault, so that the next round fails at its own step and not at this one.
    files_.clear();
  }
}

TEST_F(SessionFile, WithoutTheWritingLockNothingIsWrittenOrDeleted) {
  ASSERT_TRUE(write_session_file(files_, permit_, dir_.path(), 6, key_, sample_record()));
  const std::string before = file_text(6);
  // The permit carries the reason why the lock was not taken, and that reason becomes the end of
  // the refusal below.
  const WritePermit none = WritePermit::refused(std::string(kDirectoryInPlaceOfFile));
  const ApiError refused = storage_refused(
      "session: nothing was written, because writing.lock, which keeps other instances from "
      "writing at the same time, could not be taken: the path is a directory, not a file");

  SessionRecord changed = sample_record();
  changed.current_chat = 3;
  auto written = write_session_file(files_, none, dir_.path(), 6, key_, changed);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), refused);
  auto deleted = delete_session_file(files_, none, dir_.path(), 6);
  ASSERT_FALSE(deleted.has_value());
  // Deleting is held to the same permit as writing and answers with the same words.
  EXPECT_EQ(deleted.error(), refused);
  EXPECT_EQ(file_text(6), before);
}

TEST_F(SessionFile, DeletionThatFailsSaysWhich) {
  std::filesystem::create_directories(session_file_path(dir_.path(), 4));
  auto deleted = delete_session_file(files_, permit_, dir_.path(), 4);
  ASSERT_FALSE(deleted.has_value());
  // This comes as payload_refused with the session's number, unlike the failed read of such a
  // folder above, which is a StorageRefused.
  EXPECT_EQ(deleted.error(),
            payload_refused("session 4 could not be deleted: something other than a file stands "
                            "in its place"));
  EXPECT_TRUE(std::filesystem::is_directory(session_file_path(dir_.path(), 4)));
}

// A vault made again numbers its conversations past whatever stands in the
// folder under a session's name, as the core writes names; other names count
// for nothing.
TEST_F(SessionFile, TheNumberPastTheFolderCountsEverySessionName) {
  enum class What { File, Folder };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, What>> standing;
    // The highest number found plus one, or 1 when no name counts.
    std::uint32_t past;
  };
  // Gaps are not filled: 2 and 9 give 10, not 3. A temporary counts as well, so 1.qs beside
  // 7.qs.new gives 8. Names such as 012.qs, with its leading zero, or 4294967296.qs, one beyond 32
  // bits, are passed over. The largest number gives itself, where adding one would wrap to 0.
  const Case cases[] = {
      {"no folder", {}, 1},
      {"two files", {{"1.qs", What::File}, {"2.qs", What::File}}, 3},
      {"a gap between them", {{"2.qs", What::File}, {"9.qs", What::File}}, 10},
      {"a temporary past the last file", {{"1.qs", What::File}, {"7.qs.new", What::File}}, 8},
      {"a folder under a session's name", {{"3.qs", What::Folder}}, 4},
      {"names the core does not write",
       {{"012.qs", What::File}, {"notes.qs", What::File}, {"5.qs.bak", What::File},
        {"9.QS", What::File}, {"+4.qs", What::File}, {"4294967296.qs", What::File}, {".qs", What::File}},
       1},
      {"the largest number", {{"4294967295.qs", What::File}}, 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that names left by one do not raise the number of the next.
    testing::TempDir dir;
    if (!c.standing.empty()) std::filesystem::create_directories(dir / "sessions");
    for (const auto& [name, what] : c.standing) {
      // The content is no sealed session. The name alone has to count, even for a file that could
      // not be opened.
      if (what == What::File) testing::write_file(dir / "sessions" / name, "x");
      else std::filesystem::create_directories(dir / "sessions" / name);
    }
    auto past = number_past_session_files(files_, dir.path());
    ASSERT_TRUE(past.has_value()) << past.error().describe();
    EXPECT_EQ(*past, c.past);
  }
}

TEST_F(SessionFile, TheFolderIsReadWithoutFollowingALinkInItsPlace) {
  testing::TempDir elsewhere;
  testing::write_file(elsewhere / "5.qs", "x");
  // Followed, this link would lead to 5.qs and the answer 6; the refusal shows that the folder
  // behind it was not read.
  std::filesystem::create_directory_symlink(elsewhere.path(), dir_ / "sessions");
  auto past = number_past_session_files(files_, dir_.path());
  ASSERT_FALSE(past.has_value());
  EXPECT_EQ(past.error(), storage_refused("session: the folder of sessions could not be read: " +
                                          std::string(kLinkInPlaceOfFile)));
}

TEST_F(SessionFile, DeletingAFileTakesItsTemporaryToo) {
  struct Case {
    const char* name;
    bool folder_at_temporary;
  };
  const Case cases[] = {{"a file cut short", false}, {"a folder under its name, left", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_session_file(files_, permit_, dir_.path(), 5, key_, sample_record()));
    const auto temporary = session_temporary_path(dir_.path(), 5);
    EXPECT_EQ(temporary, dir_ / "sessions" / "5.qs.new");
    // A folder under the temporary's name is left standing, and the deletion still succeeds.
    if (c.folder_at_temporary) std::filesystem::create_directories(temporary);
    else testing::write_file(temporary, "cut short");
    ASSERT_TRUE(delete_session_file(files_, permit_, dir_.path(), 5).has_value());
    EXPECT_FALSE(std::filesystem::exists(session_file_path(dir_.path(), 5)));
    EXPECT_EQ(std::filesystem::is_directory(temporary), c.folder_at_temporary);
    // Needed beside the check above, which is also false when a regular file is still there.
    EXPECT_EQ(std::filesystem::exists(temporary), c.folder_at_temporary);
    // Clears a folder that was left, so that it does not stand in the way of a following case.
    std::filesystem::remove_all(temporary);
  }
}

}  // namespace
}  // namespace quillet
