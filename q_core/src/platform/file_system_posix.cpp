// POSIX file layer: O_NOFOLLOW and fstat stand in for opening reparse points
// themselves, mode 0600 for the owner-only access list, fsync for
// FlushFileBuffers and rename for MoveFileExW with MOVEFILE_REPLACE_EXISTING.
#ifndef _WIN32

#include "platform/file_system.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quillet {
namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyDir = 0700;

// Codes without a case of their own, such as ENOTDIR, keep the cause Other and are told apart only
// by their message.
SystemError error_from(int err) {
  SystemError e;
  e.message = std::generic_category().message(err);
  switch (err) {
    case ENOENT: e.cause = SystemError::Cause::NotFound; break;
    case EEXIST: e.cause = SystemError::Cause::AlreadyExists; break;
    case EACCES:
    case EPERM: e.cause = SystemError::Cause::PermissionDenied; break;
    default: break;
  }
  return e;
}

// Reads errno, so it must come before any other call that could overwrite it.
std::unexpected<SystemError> last_error() { return std::unexpected(error_from(errno)); }

std::unexpected<SystemError> refusal(std::string_view message) {
  return std::unexpected(SystemError{SystemError::Cause::Other, std::string(message)});
}

// Closes a descriptor once, also on early returns.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { reset(); }
  int get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1, so that the destructor closes nothing.
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
};

class PosixNewFile final : public NewFile {
public:
  explicit PosixNewFile(int fd) : fd_(fd) {}

  // Each pass drops what the system took: of 10 bytes with 4 accepted, the next write offers the
  // last 6. A write that takes 0 bytes is an error, as repeating it could loop forever. Empty
  // input succeeds without a write.
  SystemResult<void> write_all(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return last_error();
      }
      if (n == 0) return refusal("the system accepted no bytes");
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
  }

  SystemResult<void> sync() override {
    while (::fsync(fd_.get()) != 0) {
      if (errno != EINTR) return last_error();
    }
    return {};
  }

  // To be called once: the first call leaves -1 behind, so a second would report a bad descriptor.
  // An interrupted close counts as done.
  SystemResult<void> close() override {
    // A failed close may mean data never reached the file (network file
    // systems); the descriptor is gone either way and is not closed again.
    if (::close(fd_.release()) != 0 && errno != EINTR) return last_error();
    return {};
  }

private:
  Descriptor fd_;
};

class PosixFiles final : public FileSystem {
public:
  // Works from the root down: for /a/b it tries /, /a and /a/b. Trying mkdir first and looking
  // only on EEXIST also covers another process making the same directory meanwhile. A directory
  // that already exists keeps its mode, and stat follows links, so a link to a directory is
  // accepted as a parent or as the last part.
  SystemResult<void> make_dirs(const std::filesystem::path& dir) override {
    std::filesystem::path prefix;
    for (const auto& part : dir) {
      prefix /= part;
      if (::mkdir(prefix.c_str(), kOwnerOnlyDir) == 0) continue;
      if (errno != EEXIST) return last_error();
      struct stat st {};
      if (::stat(prefix.c_str(), &st) != 0) return last_error();
      if (!S_ISDIR(st.st_mode)) return std::unexpected(error_from(ENOTDIR));
    }
    return {};
  }

  SystemResult<std::optional<std::vector<std::byte>>> safe_open(
      const std::filesystem::path& path) override {
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
      const int err = errno;
      // ENOTDIR means that a parent in the path is no directory, so the file cannot exist and
      // counts as missing.
      if (err == ENOENT || err == ENOTDIR) return std::optional<std::vector<std::byte>>{};
      // ELOOP can also come from links among the parents; only a link at the path itself gets the
      // link message.
      if (err == ELOOP && is_link(path)) return refusal(kLinkInPlaceOfFile);
      return std::unexpected(error_from(err));
    }
    struct stat st {};
    // The checks ask the open descriptor, not the path, so they hold for the very object that is
    // read below even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return last_error();
    if (S_ISDIR(st.st_mode)) return refusal(kDirectoryInPlaceOfFile);
    if (!S_ISREG(st.st_mode)) return refusal("the path is not a regular file");

    std::vector<std::byte> content;
    // The size is only a hint for the allocation. Reading goes on to the end of the file, so one
    // that grew or shrank since fstat is still read correctly.
    content.reserve(static_cast<std::size_t>(st.st_size));
    std::byte chunk[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
      if (n < 0) {
        if (errno == EINTR) continue;
        return last_error();
      }
      if (n == 0) break;
      content.insert(content.end(), chunk, chunk + n);
    }
    return std::optional<std::vector<std::byte>>{std::move(content)};
  }

  SystemResult<std::optional<std::vector<std::string>>> list_names(
      const std::filesystem::path& dir) override {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
      const int err = errno;
      if (err == ENOENT) return std::optional<std::vector<std::string>>{};
      // For a link opened with both O_DIRECTORY and O_NOFOLLOW, systems differ between ELOOP and
      // ENOTDIR. The second also stands for a plain file, so the path is looked at again.
      if (err == ELOOP || (err == ENOTDIR && is_link(dir))) return refusal(kLinkInPlaceOfFile);
      return std::unexpected(error_from(err));
    }
    // The listing takes over the descriptor only on success; on failure the Descriptor still owns
    // it and closes it on return.
    DIR* listing = ::fdopendir(fd.get());
    if (listing == nullptr) return last_error();
    fd.release();  // closedir closes it
    std::vector<std::string> names;
    for (;;) {
      // readdir gives null both at the end and on an error, and only errno tells them apart, so it
      // is cleared before each call.
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (entry == nullptr) break;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    // Saved first, because closedir may change errno. After an error the names read so far are
    // dropped rather than passed off as a full list.
    const int err = errno;
    ::closedir(listing);
    if (err != 0) return std::unexpected(error_from(err));
    return std::optional<std::vector<std::string>>{std::move(names)};
  }

  SystemResult<void> remove_stale_file(const std::filesystem::path& path) override {
    struct stat st {};
    // lstat looks at a link itself, not its target, so a link fails the regular-file check below
    // and stays.
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return {};
      return last_error();
    }
    if (!S_ISREG(st.st_mode)) return std::unexpected(error_from(EEXIST));
    // ENOENT here means that the file went away after lstat, which is the result wanted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return last_error();
    return {};
  }

  SystemResult<std::unique_ptr<NewFile>> create_owner_only(
      const std::filesystem::path& path) override {
    // O_EXCL with O_CREAT never follows a link: a planted link is EEXIST.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kOwnerOnlyFile);
    if (fd < 0) return last_error();
    // The file object owns the descriptor from here on; the plain number is used only for the
    // fchmod below.
    auto file = std::make_unique<PosixNewFile>(fd);
    // The umask may only have narrowed the mode; make it exactly owner-only.
    if (::fchmod(fd, kOwnerOnlyFile) != 0) {
      // The error is taken before the cleanup, whose calls may overwrite errno. The new file is
      // then closed and removed, so a failure leaves nothing that would make the next try
      // AlreadyExists.
      auto failure = last_error();
      file.reset();
      ::unlink(path.c_str());
      return failure;
    }
    return file;
  }

  SystemResult<void> rename_over(const std::filesystem::path& from,
                                 const std::filesystem::path& to) override {
    // Both paths must lie on one file system: rename does not copy, and fails across two.
    if (::rename(from.c_str(), to.c_str()) != 0) return last_error();
    return {};
  }

  SystemResult<void> sync_dir(const std::filesystem::path& dir) override {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return last_error();
    while (::fsync(fd.get()) != 0) {
      if (errno != EINTR) return last_error();
    }
    return {};
  }

private:
  // Also false when lstat itself fails, in which case the callers report the error of their open.
  static bool is_link(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
};

}  // namespace

FileSystem& system_files() {
  // Never destroyed: a worker may still run a step while the process exits.
  static PosixFiles* const files = new PosixFiles;
  return *files;
}

}  // namespace quillet

#endif  // !_WIN32
