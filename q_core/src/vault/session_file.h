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

// A file that does not exist counts as deleted. Without a permit for it
// nothing is removed.
Result<void> delete_session_file(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir,
                                 std::uint32_t number);

}  // namespace quillet
