// Windows file layer: links and junctions are opened themselves, never
// followed (FILE_FLAG_OPEN_REPARSE_POINT); new files carry a protected access
// list that lets only their owner in.
#ifdef _WIN32

#include "platform/file_system.h"

#include <windows.h>
#include <sddl.h>

#include <system_error>
#include <utility>

namespace quillet {
namespace {

// At most 1 MiB goes into one WriteFile or ReadFile call. Both take a 32-bit count, so a longer
// span has to go in pieces.
constexpr DWORD kChunk = 1u << 20;

// Takes the code as an argument instead of calling GetLastError, so a caller can save it before a
// cleanup call overwrites it. Codes not listed here keep the cause a new SystemError starts with;
// the system's message is filled in either way.
SystemError error_from(DWORD err) {
  SystemError e;
  e.message = std::system_category().message(static_cast<int>(err));
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: e.cause = SystemError::Cause::NotFound; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: e.cause = SystemError::Cause::AlreadyExists; break;
    case ERROR_ACCESS_DENIED: e.cause = SystemError::Cause::PermissionDenied; break;
    default: break;
  }
  return e;
}

// Call it straight after the call that failed: any system call in between may replace the thread's
// last error.
std::unexpected<SystemError> last_error() { return std::unexpected(error_from(GetLastError())); }

std::unexpected<SystemError> refusal(std::string_view message) {
  return std::unexpected(SystemError{SystemError::Cause::Other, std::string(message)});
}

// Windows gives the first code when the last part of a path is missing and the second when a
// folder on the way to it is. Both mean that there is nothing there.
bool is_missing(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

// Sole owner of a file handle; copying is deleted so that no handle is closed twice.
// INVALID_HANDLE_VALUE, which CreateFileW returns on failure, marks an empty one; a null handle
// would count as valid.
class Handle {
public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { reset(); }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
  void reset() {
    if (valid()) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

private:
  HANDLE h_;
};

// A file dropped without close() is still closed by its Handle, but then nobody learns whether
// that worked. Nothing here deletes a half-written file.
class WinNewFile final : public NewFile {
public:
  explicit WinNewFile(HANDLE h) : h_(h) {}

  // Each round drops the bytes the system took, so a short write goes on where it stopped. 2.5 MiB
  // go out as 1, 1 and 0.5 MiB when each piece is taken whole. An empty span succeeds without a
  // call, and a failure midway leaves the earlier pieces in the file.
  SystemResult<void> write_all(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      // The size is compared before it is cast: a span of 4 GiB cast first would become 0.
      const DWORD want = bytes.size() < kChunk ? static_cast<DWORD>(bytes.size()) : kChunk;
      DWORD wrote = 0;
      if (!WriteFile(h_.get(), bytes.data(), want, &wrote, nullptr)) return last_error();
      // Without this check a successful write of nothing would repeat forever, since the span
      // would never shrink.
      if (wrote == 0) return refusal("the system accepted no bytes");
      bytes = bytes.subspan(wrote);
    }
    return {};
  }

  SystemResult<void> sync() override {
    if (!FlushFileBuffers(h_.get())) return last_error();
    return {};
  }

  SystemResult<void> close() override {
    // The handle is released before the call, so the destructor cannot close it again even when
    // CloseHandle fails; by then its value might belong to another object. After this, write_all
    // and sync have no file to work on.
    if (!CloseHandle(h_.release())) return last_error();
    return {};
  }

private:
  Handle h_;
};

class WinFiles final : public FileSystem {
public:
  // Goes down from the root one part at a time: for C:\a\b it looks at C:\a, then at C:\a\b. A
  // failure leaves the folders already made in place.
  SystemResult<void> make_dirs(const std::filesystem::path& dir) override {
    // The root is never made: a network root such as \\server\ is no folder
    // that GetFileAttributesW or CreateDirectoryW can take on its own.
    std::filesystem::path prefix = dir.root_path();
    for (const auto& part : dir.relative_path()) {
      prefix /= part;
      const DWORD attrs = GetFileAttributesW(prefix.c_str());
      if (attrs != INVALID_FILE_ATTRIBUTES) {
        if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(error_from(ERROR_DIRECTORY));
        continue;
      }
      // Another process may make the folder between the look above and this call, so "already
      // exists" is no failure.
      if (!CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return last_error();
    }
    return {};
  }

  // A missing file is a success holding nullopt, while an empty file is a success holding an empty
  // vector; callers can tell the two apart.
  SystemResult<std::optional<std::vector<std::byte>>> safe_open(
      const std::filesystem::path& path) override {
    // Sharing only reads keeps others from writing to or deleting the file while it is read, and
    // makes the open fail if someone already has it open for writing.
    Handle h(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.valid()) {
      const DWORD err = GetLastError();
      if (is_missing(err)) return std::optional<std::vector<std::byte>>{};
      return std::unexpected(error_from(err));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The attributes come from the open handle, not from the path, so what is checked is the very
    // object that is read, even if the path is replaced meanwhile.
    if (!GetFileInformationByHandle(h.get(), &info)) return last_error();
    // Tested before the directory bit because a junction carries both, and it should be reported
    // as a link.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return refusal(kLinkInPlaceOfFile);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return refusal(kDirectoryInPlaceOfFile);

    std::vector<std::byte> content;
    std::vector<std::byte> chunk(kChunk);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(h.get(), chunk.data(), kChunk, &got, nullptr)) return last_error();
      // Only a successful read of zero bytes means the end of the file; a chunk that is merely
      // short is kept and reading goes on.
      if (got == 0) break;
      content.insert(content.end(), chunk.begin(), chunk.begin() + got);
    }
    return std::optional<std::vector<std::byte>>{std::move(content)};
  }

  // A missing folder gives nullopt and an empty one an empty list. The names are UTF-8, without
  // the folder's path and in whatever order the file system returns them.
  SystemResult<std::optional<std::vector<std::string>>> list_names(
      const std::filesystem::path& dir) override {
    const DWORD attrs = GetFileAttributesW(dir.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
      const DWORD err = GetLastError();
      if (is_missing(err)) return std::optional<std::vector<std::string>>{};
      return std::unexpected(error_from(err));
    }
    if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) return refusal(kLinkInPlaceOfFile);
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(error_from(ERROR_DIRECTORY));
    WIN32_FIND_DATAW found{};
    // FindExInfoBasic spares the system from looking up the short 8.3 names, which are not used
    // here.
    HANDLE search = FindFirstFileExW((dir / L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      const DWORD err = GetLastError();
      // The folder is known to exist by now, so this code means that nothing matched, as in an
      // empty drive root, which has no "." entry. in_place makes a list that is present but empty.
      if (err == ERROR_FILE_NOT_FOUND) return std::optional<std::vector<std::string>>{std::in_place};
      return std::unexpected(error_from(err));
    }
    std::vector<std::string> names;
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::u8string utf8 = std::filesystem::path(name).u8string();
      names.emplace_back(utf8.begin(), utf8.end());
    } while (FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on an error, and only this code tells which.
    // It is saved before FindClose can change it.
    const DWORD err = GetLastError();
    FindClose(search);
    if (err != ERROR_NO_MORE_FILES) return std::unexpected(error_from(err));
    return std::optional<std::vector<std::string>>{std::move(names)};
  }

  // A file that is already gone counts as removed. A link or directory is left alone and reported
  // as AlreadyExists, the cause error_from gives for ERROR_FILE_EXISTS.
  SystemResult<void> remove_stale_file(const std::filesystem::path& path) override {
    const DWORD attrs = GetFileAttributesW(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES) {
      const DWORD err = GetLastError();
      if (is_missing(err)) return {};
      return std::unexpected(error_from(err));
    }
    if (attrs & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
      return std::unexpected(error_from(ERROR_FILE_EXISTS));
    if (!DeleteFileW(path.c_str()) && !is_missing(GetLastError())) return last_error();
    return {};
  }

  // The access list goes in with the creation itself, so the file never exists with wider access.
  // CREATE_NEW turns down a name already taken, which comes back as AlreadyExists.
  SystemResult<std::unique_ptr<NewFile>> create_owner_only(
      const std::filesystem::path& path) override {
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kOwnerOnlySddl, SDDL_REVISION_1,
                                                              &sd, nullptr))
      return last_error();
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
    // Deletion is not shared, so the file must be closed before rename_over can move it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Saved before LocalFree, which may change it; it is looked at only when the open failed.
    const DWORD err = GetLastError();
    LocalFree(sd);
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(error_from(err));
    return std::make_unique<WinNewFile>(h);
  }

  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy
  // and a delete.
  SystemResult<void> rename_over(const std::filesystem::path& from,
                                 const std::filesystem::path& to) override {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return last_error();
    return {};
  }

  // MOVEFILE_WRITE_THROUGH has already flushed the rename.
  SystemResult<void> sync_dir(const std::filesystem::path&) override { return {}; }
};

}  // namespace

FileSystem& system_files() {
  // Never destroyed: a worker may still run a step while the process exits.
  static WinFiles* const files = new WinFiles;
  return *files;
}

}  // namespace quillet

#endif  // _WIN32
