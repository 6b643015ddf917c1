#include "vault/atomic_write.h"

#include "vault/data_dir.h"

#include <string>

namespace quillet {
namespace {

ApiError temporary_file_refused(std::string_view label, const SystemError& e) {
  switch (e.cause) {
    case SystemError::Cause::PermissionDenied:
      return storage_permissions_kept(
          storage_reason(label, "the folder that holds it refused a write"));
    case SystemError::Cause::AlreadyExists:
      return storage_refused(storage_reason(label, "the temporary file already exists"));
    default:
      return storage_refused(
          storage_reason(label, "the temporary file could not be created safely: ", e.message));
  }
}

// Fills the temporary file and closes it; `file` is closed on every path out.
Result<void> fill(std::unique_ptr<NewFile> file, std::span<const std::byte> content,
                  std::string_view label) {
  if (auto written = file->write_all(content); !written)
    return fail(storage_refused(storage_reason(
        label, "the complete file could not be written: ", written.error().message)));
  if (auto synced = file->sync(); !synced)
    return fail(storage_refused(storage_reason(
        label, "the temporary file could not be synced: ", synced.error().message)));
  if (auto closed = file->close(); !closed)
    return fail(storage_refused(storage_reason(
        label, "the complete file could not be written: ", closed.error().message)));
  return {};
}

}  // namespace

std::filesystem::path temporary_path(const std::filesystem::path& target,
                                     std::string_view temporary_extension) {
  std::filesystem::path temp = target;
  temp.replace_extension(std::string(temporary_extension));
  return temp;
}

Result<void> write_atomic(FileSystem& fs, const WritePermit& permit,
                          const std::filesystem::path& target,
                          std::string_view temporary_extension,
                          std::span<const std::byte> content, std::string_view label) {
  const std::filesystem::path parent = target.parent_path();
  if (parent.empty() || !target.has_filename())
    return fail(storage_refused(storage_reason(label, "the file has no parent directory")));
  if (auto permitted = permit.check(target, label); !permitted) return permitted;
  if (auto made = ensure_data_dir(fs, parent, label); !made) return made;

  const std::filesystem::path temp = temporary_path(target, temporary_extension);
  // A temporary file left by a crash would otherwise block every later write;
  // a link or directory planted there is still refused. Only the holder of
  // writing.lock gets here, so the file is no other instance's write in
  // progress.
  if (auto cleared = fs.remove_stale_file(temp); !cleared)
    return fail(temporary_file_refused(label, cleared.error()));
  auto created = fs.create_owner_only(temp);
  if (!created) return fail(temporary_file_refused(label, created.error()));

  auto filled = fill(std::move(*created), content, label);
  if (filled) {
    auto renamed = fs.rename_over(temp, target);
    if (renamed) {
      // The new content is in place and visible; syncing the directory only
      // makes the rename survive a power cut, so its failure is not a failed
      // write.
      (void)fs.sync_dir(parent);
      return {};
    }
    filled = fail(storage_refused(storage_reason(
        label, "the complete file could not be put in place: ", renamed.error().message)));
  }
  (void)fs.remove_stale_file(temp);
  return filled;
}

}  // namespace quillet
