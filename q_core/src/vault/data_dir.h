// Where the core keeps its files, and reading one of them safely.
//
// Every storage failure reads "<label>: <sentence>", the label naming the file
// the user knows ("vault.qv", "settings.qcfg", ...).
#pragma once

#include "types/api_error.h"
#include "platform/environment.h"
#include "platform/file_system.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The folder "Quillet" in LOCALAPPDATA, else in USERPROFILE\AppData\Local; on
// other systems, when neither is set, in $XDG_DATA_HOME or ~/.local/share.
// Nothing is created or tested.
Result<std::filesystem::path> per_user_data_dir(const Environment& env);

// The folder Documents\Quillet under USERPROFILE; on other systems, when it is
// not set, Quillet in $XDG_DOCUMENTS_DIR or ~/Documents. Nothing is created.
Result<std::filesystem::path> documents_dir(const Environment& env);

// Creates the directory and its missing parents; an existing one is success.
Result<void> ensure_data_dir(FileSystem& fs, const std::filesystem::path& dir,
                             std::string_view label);

// A whole file read without following a link in its place; nullopt when the
// file is missing.
Result<std::optional<std::vector<std::byte>>> open_no_follow(
    FileSystem& fs, const std::filesystem::path& path, std::string_view label);

// "<label>: <sentence><detail>", the reason of every storage failure.
std::string storage_reason(std::string_view label, std::string_view sentence,
                           std::string_view detail = {});

}  // namespace quillet
