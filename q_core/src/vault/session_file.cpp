/*
 * Keeps each session as a numbered, sealed file in one folder under the data directory. Writing
 * encodes the record, seals it under a subkey of the session key and hands the bytes to
 * write_atomic; reading runs the same steps backwards. The folder listing turns file names back
 * into numbers, from which the next free number and the leftover temporaries are found. Writing
 * and deleting need a permit, while listing and reading do not.
 */
#include "vault/session_file.h"

#include "platform/checked_math.h"
#include "vault/atomic_write.h"
#include "vault/data_dir.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace quillet {

namespace {
constexpr std::string_view kFolder = "sessions";
constexpr std::string_view kLabel = "session";
constexpr std::string_view kExtension = ".qs";
// Without a leading dot, because it goes to replace_extension, which adds one: "7.qs" becomes
// "7.qs.new". kTemporarySuffix is the same ending with the dot, for matching names, and the two
// must change together.
constexpr std::string_view kTemporaryExtension = "qs.new";
constexpr std::string_view kTemporarySuffix = ".qs.new";

// The number a name ending in `suffix` stands for, when it is written as
// std::to_string writes it: digits only, no leading zero, within 32 bits.
std::optional<std::uint32_t> number_named(std::string_view name, std::string_view suffix) {
  if (!name.ends_with(suffix)) return std::nullopt;
  const std::string_view digits = name.substr(0, name.size() - suffix.size());
  // "07.qs" is refused because session 7 is always looked up as "7.qs"; a lone "0" passes.
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Two checks are needed: 4294967296 sets the error because it exceeds 32 bits, while "12a"
  // parses as 12 without an error and shows only by stopping before the end.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}
}  // namespace

std::filesystem::path session_file_path(const std::filesystem::path& data_dir,
                                        std::uint32_t number) {
  return data_dir / kFolder / (std::to_string(number) + std::string(kExtension));
}

std::filesystem::path session_temporary_path(const std::filesystem::path& data_dir,
                                             std::uint32_t number) {
  // Uses the same extension as write_session_file, so this is the very file that write_atomic
  // creates.
  return temporary_path(session_file_path(data_dir, number), kTemporaryExtension);
}

Result<SessionFolder> read_session_folder(FileSystem& fs, const std::filesystem::path& data_dir) {
  auto names = fs.list_names(data_dir / kFolder);
  if (!names)
    return fail(storage_refused(
        storage_reason(kLabel, "the folder of sessions could not be read: ", names.error().message)));
  SessionFolder folder;
  // No listing means no sessions yet, which is an empty result and not a failure.
  if (!*names) return folder;
  for (const std::string& name : **names) {
    // "7.qs.new" does not end in ".qs", so it falls through to the second test; names that fit
    // neither are skipped.
    if (const auto n = number_named(name, kExtension)) folder.files.push_back(*n);
    else if (const auto t = number_named(name, kTemporarySuffix)) folder.temporaries.push_back(*t);
  }
  return folder;
}

// One more than the highest number in use, at least 1. Temporaries count too: files 1 and 4 with a
// temporary 6 give 7.
Result<std::uint32_t> number_past_session_files(FileSystem& fs,
                                                const std::filesystem::path& data_dir) {
  auto folder = read_session_folder(fs, data_dir);
  if (!folder) return fail(std::move(folder.error()));
  std::uint32_t past = 1;
  // A plain addition would wrap 4294967295 to 0, and the highest number would drop out of the
  // maximum.
  for (const auto* numbers : {&folder->files, &folder->temporaries})
    for (const std::uint32_t n : *numbers) past = std::max(past, saturating_add<std::uint32_t>(n, 1));
  return past;
}

// Returns the sealed bytes exactly as written, the same form read_session_file hands back beside
// the record.
Result<std::vector<std::byte>> write_session_file(FileSystem& fs, const WritePermit& permit,
                                                  const std::filesystem::path& data_dir,
                                                  std::uint32_t number,
                                                  const SecretKey& session_key,
                                                  const SessionRecord& record,
                                                  RandomSource& random) {
  // write_atomic makes the sessions folder when it is missing.
  const SecretBytes plain = encode_session_record(record);
  auto sealed = seal(derive_subkey(session_key, KeyPurpose::SessionSeal), plain, random);
  // A failed seal ends here, before the file system is touched.
  if (!sealed) return sealed;
  if (auto written =
          write_atomic(fs, permit, session_file_path(data_dir, number), kTemporaryExtension,
                       *sealed, kLabel);
      !written)
    return fail(std::move(written.error()));
  return sealed;
}

// A missing file gives nullopt; a file that cannot be read, opened with the key or decoded gives
// an error.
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
  // Released before the record is tested, so a failed decode does not leave the plain text behind
  // either.
  free_secret_bytes(*plain);
  if (!record) return fail(std::move(record.error()));
  return SessionFileContent{std::move(*record), std::move(**sealed)};
}

// Needs no key: the bytes come back still sealed.
Result<std::optional<std::vector<std::byte>>> read_session_bytes(
    FileSystem& fs, const std::filesystem::path& data_dir, std::uint32_t number) {
  return open_no_follow(fs, session_file_path(data_dir, number), kLabel);
}

Result<void> delete_session_file(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir, std::uint32_t number) {
  const std::filesystem::path path = session_file_path(data_dir, number);
  // Must come before the removal, so that without a permit nothing is deleted.
  if (auto permitted = permit.check(path, kLabel); !permitted) return permitted;
  auto removed = fs.remove_stale_file(path);
  if (removed) {
    // What a write cut short left goes too; it is no part of the conversation
    // anyone could open, and anything but a plain file there is left alone.
    (void)fs.remove_stale_file(session_temporary_path(data_dir, number));
    return {};
  }
  // Here AlreadyExists means that the name is taken by something that is not a plain file, so it
  // gets a sentence of its own.
  const std::string why = removed.error().cause == SystemError::Cause::AlreadyExists
                              ? "something other than a file stands in its place"
                              : removed.error().message;
  return fail(payload_refused("session " + std::to_string(number) + " could not be deleted: " + why));
}

}  // namespace quillet
