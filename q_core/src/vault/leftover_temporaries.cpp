/*
 * Collects the temporary paths of the vault, the settings and each listed session, then tries to
 * remove them one by one.
 */
#include "vault/leftover_temporaries.h"

#include "vault/session_file.h"
#include "vault/settings_file.h"
#include "vault/vault.h"

#include <string_view>
#include <vector>

namespace quillet {

void remove_leftover_temporaries(FileSystem& fs, const WritePermit& permit,
                                 const std::filesystem::path& data_dir) {
  constexpr std::string_view kLabel = "data directory";
  // The vault file's path stands for the whole directory in this check.
  if (!permit.check(data_dir / kVaultFileName, kLabel)) return;
  std::vector<std::filesystem::path> leftovers{vault_temporary_path(data_dir),
                                               settings_temporary_path(data_dir)};
  // A sessions folder that cannot be read costs only its own entries; the other two are still
  // removed.
  if (auto sessions = read_session_folder(fs, data_dir))
    for (const std::uint32_t n : sessions->temporaries)
      leftovers.push_back(session_temporary_path(data_dir, n));
  for (const auto& path : leftovers) (void)fs.remove_stale_file(path);
}

}  // namespace quillet
