#include "vault/session_file.h"

#include "vault/atomic_write.h"
#include "vault/data_dir.h"

#include <string>
#include <string_view>

namespace quillet {

namespace {
constexpr std::string_view kFolder = "sessions";
constexpr std::string_view kLabel = "session";
constexpr std::string_view kTemporaryExtension = "qs.new";
}  // namespace

std::filesystem::path session_file_path(const std::filesystem::path& data_dir,
                                        std::uint32_t number) {
  return data_dir / kFolder / (std::to_string(number) + ".qs");
}

Result<std::vector<std::byte>> write_session_file(FileSystem& fs, const WritePermit& permit,
                                                  const std::filesystem::path& data_dir,
                                                  std::uint32_t number,
                                                  const SecretKey& session_key,
                                                  const SessionRecord& record,
                                                  RandomSource& random) {
  // write_atomic makes the sessions folder when it is missing.
  const SecretBytes plain = encode_session_record(record);
  auto sealed = seal(derive_subkey(session_key, KeyPurpose::SessionSeal), plain, random);
  if (!sealed) return sealed;
  if (auto written =
          write_atomic(fs, permit, session_file_path(data_dir, number), kTemporaryExtension,
                       *sealed, kLabel);
      !written)
    return fail(std::move(written.error()));
  return sealed;
}

Result<std::optional<SessionFileContent>> read_session_file(FileSystem& fs,
                                                            const std::filesystem::path& data_dir,
                                                            std::uint32_t number,
                                                            const SecretKey& session_key) {
  auto sealed = read_session_bytes(fs, data_dir, number);
  if (!sealed) return fail(std::move(sealed.error()));
  if (!*sealed) return std::nullopt;
  auto plain = open_with_subkey(session_key, KeyPurpose::SessionSeal, **sealed);
  if (!plain) return fail(std::move(plain.error()));
  auto record = decode_session_record(*plain);
  free_secret_bytes(*plain);
  if (!record) return fail(std::move(record.error()));
  return SessionFileContent{std::move(*record), std::move(**sealed)};
}

Result<std::optional<std::vector<std::byte>>> read_session_bytes(
    FileSystem& fs, const std::filesystem::path& data_dir, std::uint32_t number) {
  return open_no_follow(fs, session_file_path(data_dir, number), kLabel);
}

Result<void> delete_session_file(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir, std::uint32_t number) {
  const std::filesystem::path path = session_file_path(data_dir, number);
  if (auto permitted = permit.check(path, kLabel); !permitted) return permitted;
  auto removed = fs.remove_stale_file(path);
  if (removed) return {};
  const std::string why = removed.error().cause == SystemError::Cause::AlreadyExists
                              ? "something other than a file stands in its place"
                              : removed.error().message;
  return fail(payload_refused("session " + std::to_string(number) + " could not be deleted: " + why));
}

}  // namespace quillet
