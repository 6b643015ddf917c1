// The few file operations the core's storage needs, each with the guarantees
// safe storage rests on: nothing is opened through a link, new files are
// created exclusively with owner-only access, and data reaches the disk before
// a rename puts it in place.
//
// Storage code takes a FileSystem& so that tests can make any single step fail
// (permission tricks do not fail when the tests run as root).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// A failure of the system, with its description as the platform formats it.
struct SystemError {
  enum class Cause : std::uint8_t { Other, NotFound, AlreadyExists, PermissionDenied };
  Cause cause = Cause::Other;
  std::string message;
};

template <class T>
using SystemResult = std::expected<T, SystemError>;

#ifdef _WIN32
// The access list of every file the core makes: a protected list with one
// entry, full access for OWNER RIGHTS.
inline constexpr const wchar_t* kOwnerOnlySddl = L"D:P(A;;FA;;;OW)";
#endif

// The message texts of the two refusals that are not system errors.
inline constexpr std::string_view kLinkInPlaceOfFile = "the path is a reparse point, not the file";
inline constexpr std::string_view kDirectoryInPlaceOfFile = "the path is a directory, not a file";

// A file created by FileSystem::create_owner_only, open for writing.
// Destroying it closes it if close() was not called.
class NewFile {
public:
  virtual ~NewFile() = default;
  // Writes all bytes, repeating partial and interrupted writes.
  virtual SystemResult<void> write_all(std::span<const std::byte> bytes) = 0;
  // Flushes the file's data to the disk.
  virtual SystemResult<void> sync() = 0;
  virtual SystemResult<void> close() = 0;
};

class FileSystem {
public:
  virtual ~FileSystem() = default;

  // Creates the directory and every missing parent (new ones owner-only);
  // an existing directory is success.
  virtual SystemResult<void> make_dirs(const std::filesystem::path& dir) = 0;

  // Reads a whole regular file without following a link in its place.
  // A missing file is nullopt; a link, a directory or any other non-regular
  // object is an error.
  virtual SystemResult<std::optional<std::vector<std::byte>>> safe_open(
      const std::filesystem::path& path) = 0;

  // The names of the entries of a directory, in no order, without following
  // a link in the directory's place. A missing directory is nullopt.
  virtual SystemResult<std::optional<std::vector<std::string>>> list_names(
      const std::filesystem::path& dir) = 0;

  // Removes a regular file left at `path` (never following a link). Nothing
  // there is success; a link, a directory or anything else is refused as
  // AlreadyExists and left alone.
  virtual SystemResult<void> remove_stale_file(const std::filesystem::path& path) = 0;

  // Creates a new file that only its owner may access; refuses anything that
  // already stands at the path (AlreadyExists), including a dangling link.
  virtual SystemResult<std::unique_ptr<NewFile>> create_owner_only(
      const std::filesystem::path& path) = 0;

  // Renames `from` over `to` in one step, replacing an existing `to`.
  virtual SystemResult<void> rename_over(const std::filesystem::path& from,
                                         const std::filesystem::path& to) = 0;

  // Flushes a directory's entries (a completed rename) to the disk.
  virtual SystemResult<void> sync_dir(const std::filesystem::path& dir) = 0;
};

// The real file system of this machine. Thread-safe.
FileSystem& system_files();

}  // namespace quillet
