// The plain settings file, settings.qcfg: the few settings that must be known
// before any vault is unlocked. It holds short tags, a number and flags only,
// never anything that could name a person, a client or a file.
#pragma once

#include "types/api_error.h"
#include "platform/file_system.h"
#include "vault/write_permit.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct FileSettings {
  std::string ui_language = "en";
  std::string default_privacy_pack = "de";
  std::uint32_t original_pane_percent = 50;  // 20..80 in the file
  bool first_run_completed = false;
  bool columns_in_step = true;
  bool safe_column_open = true;
  bool review_panel_wide = false;
  bool operator==(const FileSettings&) const = default;
};

FileSettings default_file_settings();

// 1 to 16 characters, each a-z, 0-9 or "-".
bool is_settings_tag(std::string_view text);

// The nine lines the writer puts in the file.
std::string settings_file_text(const FileSettings& settings);

// Never fails: a foreign or damaged file gives the defaults, or the defaults
// with whatever valid lines it holds.
FileSettings parse_settings_file(std::string_view content);

// Where a write of settings.qcfg in `dir` stands until it is whole.
std::filesystem::path settings_temporary_path(const std::filesystem::path& dir);

// The store's copy of the settings and the folder they were last read from;
// the writer writes into that folder.
struct SettingsPlace {
  std::optional<std::filesystem::path> folder;
  FileSettings settings;
};

// Makes `dir` the settings folder, then reads settings.qcfg there (defaults
// without a directory or file). Only a file that cannot be read fails, and
// then the settings stay as they were.
Result<void> read_settings_file(FileSystem& fs, SettingsPlace& place,
                                const std::optional<std::filesystem::path>& dir);

// Refuses tags that are not plain; writes the file when there is a settings
// folder (and the permit covers it). On success the given settings (percent
// as given, unclamped) become the store's; on failure nothing changes.
Result<FileSettings> write_settings_file(FileSystem& fs, const WritePermit& permit,
                                         SettingsPlace& place,
                                         const FileSettings& settings);

}  // namespace quillet
