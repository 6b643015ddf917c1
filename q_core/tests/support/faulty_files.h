// A file system that passes every call to the real one, except that a test
// can make one chosen step fail. Writes that fail do so after writing half of
// their bytes, so a torn temporary file really exists on disk.
#pragma once

#include "platform/file_system.h"

#include <optional>
#include <string>
#include <utility>

namespace quillet::testing {

// The calls that can be made to fail. Write, Sync and Close belong to a file already created, the
// others to the file system itself; Read stands for safe_open.
enum class FileStep {
  MakeDirs, Read, List, RemoveStale, Create, Write, Sync, Close, Rename, SyncDir,
};

// Holds at most one fault at a time; setting another replaces it. The real file system is
// referenced, not owned, and must outlive this object.
class FaultyFiles final : public FileSystem {
public:
  explicit FaultyFiles(FileSystem& real = system_files()) : real_(real) {}

  // The next call of `step` (and every later one until cleared) fails.
  void fail_at(FileStep step, SystemError::Cause cause = SystemError::Cause::Other) {
    fault_ = step;
    cause_ = cause;
    only_.reset();
  }
  // The same for one file alone ("vault.qv"), and its temporary file
  // ("vault.qv.new"): the others are written as ever.
  void fail_at(FileStep step, std::string file_name) {
    // Must come before the name is set, because the other overload clears it. The cause becomes
    // Other.
    fail_at(step);
    only_ = std::move(file_name);
  }
  void clear() {
    fault_.reset();
    only_.reset();
  }

  SystemResult<void> make_dirs(const std::filesystem::path& dir) override {
    if (failing(FileStep::MakeDirs, dir)) return injected();
    return real_.make_dirs(dir);
  }
  SystemResult<std::optional<std::vector<std::byte>>> safe_open(
      const std::filesystem::path& path) override {
    if (failing(FileStep::Read, path)) return injected();
    return real_.safe_open(path);
  }
  SystemResult<std::optional<std::vector<std::string>>> list_names(
      const std::filesystem::path& dir) override {
    if (failing(FileStep::List, dir)) return injected();
    return real_.list_names(dir);
  }
  SystemResult<void> remove_stale_file(const std::filesystem::path& path) override {
    if (failing(FileStep::RemoveStale, path)) return injected();
    return real_.remove_stale_file(path);
  }
  SystemResult<std::unique_ptr<NewFile>> create_owner_only(
      const std::filesystem::path& path) override {
    if (failing(FileStep::Create, path)) return injected();
    auto file = real_.create_owner_only(path);
    if (!file) return file;
    // The wrapper refers back to this object, so a fault set after the file was created still hits
    // its later writes, and this object must outlive the file.
    return std::make_unique<FaultyNewFile>(*this, std::move(*file), path);
  }
  SystemResult<void> rename_over(const std::filesystem::path& from,
                                 const std::filesystem::path& to) override {
    // Matched against the destination, so a fault for "vault.qv" also fires when the source has
    // another name.
    if (failing(FileStep::Rename, to)) return injected();
    return real_.rename_over(from, to);
  }
  SystemResult<void> sync_dir(const std::filesystem::path& dir) override {
    if (failing(FileStep::SyncDir, dir)) return injected();
    return real_.sync_dir(dir);
  }

private:
  class FaultyNewFile final : public NewFile {
  public:
    FaultyNewFile(FaultyFiles& owner, std::unique_ptr<NewFile> real, std::filesystem::path path)
        : owner_(owner), real_(std::move(real)), path_(std::move(path)) {}
    SystemResult<void> write_all(std::span<const std::byte> bytes) override {
      // Of 7 bytes, 3 are written before the failure is reported; the result of that partial write
      // is ignored.
      if (owner_.failing(FileStep::Write, path_)) {
        (void)real_->write_all(bytes.first(bytes.size() / 2));
        return owner_.injected();
      }
      return real_->write_all(bytes);
    }
    SystemResult<void> sync() override {
      // The real sync is skipped when the fault fires.
      if (owner_.failing(FileStep::Sync, path_)) return owner_.injected();
      return real_->sync();
    }
    SystemResult<void> close() override {
      // The real file is closed even so, and only the reported result is a failure.
      if (owner_.failing(FileStep::Close, path_)) {
        (void)real_->close();
        return owner_.injected();
      }
      return real_->close();
    }

  private:
    FaultyFiles& owner_;
    std::unique_ptr<NewFile> real_;
    std::filesystem::path path_;
  };

  // With no fault set, the empty optional equals no step. A name "vault.qv" matches itself and
  // "vault.qv.new" but not "vault.qv2", because the dot is part of the prefix. For directory steps
  // the directory's own last name is compared.
  bool failing(FileStep step, const std::filesystem::path& path) const {
    if (fault_ != step) return false;
    if (!only_) return true;
    const std::string name = path.filename().string();
    return name == *only_ || name.starts_with(*only_ + ".");
  }
  std::unexpected<SystemError> injected() const {
    return std::unexpected(SystemError{cause_, "injected failure"});
  }

  FileSystem& real_;
  std::optional<FileStep> fault_;
  SystemError::Cause cause_ = SystemError::Cause::Other;
  std::optional<std::string> only_;
};

}  // namespace quillet::testing
