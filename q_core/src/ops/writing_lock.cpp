#include "ops/writing_lock.h"

#include "vault/data_dir.h"

namespace quillet {

std::optional<FileLock> lock_writer(FileSystem& fs,
                                    const std::optional<std::filesystem::path>& data_dir) {
  if (!data_dir) return std::nullopt;
  if (!ensure_data_dir(fs, *data_dir, "writing.lock")) return std::nullopt;
  return FileLock::acquire(*data_dir / "writing.lock");
}

}  // namespace quillet
