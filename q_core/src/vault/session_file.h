// One sealed file per stored conversation, in the folder "sessions" of the data
// directory, named by the conversation's number ("12.qs"). Only the holder of
// the conversation's session key can open it.
#pragma once

#include "types/api_error.h"
#include "platform/file_system.h"
#include "platform/random_source.h"
#include "crypto/keys.h"
#include "vault/session_record.h"
#include "vault/write_permit.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quillet {

std::filesystem::path session_file_path(const std::filesystem::path& data_dir,
                                        std::uint32_t number);
// Where a write of that file stands until it is whole ("12.qs.new").
std::filesystem::path session_temporary_path(const std::filesystem::path& data_dir,
                                             std::uint32_t number);

// The numbers the folder of session files holds, whatever stands under them:
// the files ("12.qs") and the temporary files of writes cut short
// ("12.qs.new"). A name that is no number as the core writes it ("012.qs",
// "notes.qs") is no session's. Nothing when there is no folder; a link in
// its place is refused, never followed.
struct SessionFolder {
  std::vector<std::uint32_t> files;
  std::vector<std::uint32_t> temporaries;
};
Result<SessionFolder> read_session_folder(FileSystem& fs, const std::filesystem::path& data_dir);

// The first number past every one the folder holds, 1 for none: an earlier
// vault's conversations keep their files, which no other vault can open or
// may overwrite. Saturates at the largest number.
Result<std::uint32_t> number_past_session_files(FileSystem& fs,
                                                const std::filesystem::path& data_dir);

// Seals the record under the session key's session-seal sub-key and replaces
// the file atomically. Returns the sealed bytes written: the caller keeps them
// to notice a change by another instance. Every write draws a fresh nonce.
Result<std::vector<std::byte>> write_session_file(FileSystem& fs, const WritePermit& permit,
                                                  const std::filesystem::path& data_dir,
                                                  std::uint32_t number,
                                                  const SecretKey& session_key,
                                                  const SessionRecord& record,
                                                  RandomSource& random = system_random());

struct SessionFileContent {
  SessionRecord record;
  std::vector<std::byte> sealed;  // the file's bytes as read
};

// Nothing when the conversation has no file yet.
Result<std::optional<SessionFileContent>> read_session_file(FileSystem& fs,
                                                            const std::filesystem::path& data_dir,
                                                            std::uint32_t number,
                                                            const SecretKey& session_key);

// The file's bytes as they stand, unopened; nothing when there is no file.
Result<std::optional<std::vector<std::byte>>> read_session_bytes(
    FileSystem& fs, const std::filesystem::path& data_dir, std::uint32_t number);

// A file that does not exist counts as deleted; the temporary file of a
// write of it cut short goes with it. Without a permit for it nothing is
// removed.
Result<void> delete_session_file(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir,
                                 std::uint32_t number);

}  // namespace quillet
