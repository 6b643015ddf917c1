/*
 * Keeps a few settings in a small text file: a magic first line, then one key=value pair per line.
 * Reading starts from the defaults and lets valid lines replace single fields; writing checks the
 * two tags, builds the whole text and replaces the file atomically. Both work on a SettingsPlace:
 * the read sets the folder that the write uses, and while no folder is set a write changes the
 * settings in memory only.
 */
#include "vault/settings_file.h"

#include "text/trim.h"
#include "text/utf8.h"
#include "vault/atomic_write.h"
#include "vault/data_dir.h"

#include <algorithm>
#include <charconv>

namespace quillet {

namespace {

constexpr std::string_view kMagic = "QCFG1";
constexpr std::string_view kFileName = "settings.qcfg";
constexpr std::string_view kLabel = "settings.qcfg";
constexpr std::string_view kTemporaryExtension = "qcfg.new";
constexpr std::uint32_t kPaneMin = 20;
constexpr std::uint32_t kPaneMax = 80;

std::uint32_t clamp_pane(std::uint32_t percent) { return std::clamp(percent, kPaneMin, kPaneMax); }

std::string_view bool_text(bool v) { return v ? "true" : "false"; }

// An optional "+" and decimal digits that fit 32 bits. from_chars into an
// unsigned type takes digits only, and the whole text must be read.
std::optional<std::uint32_t> parse_percent(std::string_view v) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  std::uint32_t out = 0;
  auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // "+50" gives 50. "50%" stops at the percent sign and 4294967296 does not fit, so both give
  // nothing, as does an empty text.
  if (ec != std::errc{} || ptr != v.data() + v.size()) return std::nullopt;
  return out;
}

void apply_line(FileSettings& s, std::string_view line) {
  auto eq = line.find('=');
  if (eq == std::string_view::npos) return;
  auto key = trim_white_space(line.substr(0, eq));
  auto value = trim_white_space(line.substr(eq + 1));
  if (key == "ui_language" || key == "default_privacy_pack") {
    // A bad tag leaves the field as it was, so of several lines with the same key the last valid
    // one counts.
    if (!is_settings_tag(value)) return;
    (key == "ui_language" ? s.ui_language : s.default_privacy_pack) = std::string(value);
  } else if (key == "original_pane_percent") {
    if (auto p = parse_percent(value)) s.original_pane_percent = clamp_pane(*p);
  } else if (key == "first_run_completed") {
    s.first_run_completed = value == "true";
  } else if (key == "columns_in_step") {
    // Anything but exactly "true" means false, so "columns_in_step=yes" switches off a setting
    // whose default is on.
    s.columns_in_step = value == "true";
  } else if (key == "safe_column_open") {
    s.safe_column_open = value == "true";
  } else if (key == "review_panel_wide") {
    s.review_panel_wide = value == "true";
  }
}

}  // namespace

FileSettings default_file_settings() { return FileSettings{}; }

bool is_settings_tag(std::string_view text) {
  if (text.empty() || text.size() > 16) return false;
  // Leaves out "=" and line breaks, so a tag cannot spill into another line of the file: "de-at"
  // passes, "de_AT" does not.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::string settings_file_text(const FileSettings& s) {
  std::string out;
  auto line = [&out](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\n");
  };
  out.append(kMagic).append("\n");
  // apply_line has no case for this key, so reading skips it.
  line("schema_version", "1");
  line("first_run_completed", bool_text(s.first_run_completed));
  line("ui_language", s.ui_language);
  line("default_privacy_pack", s.default_privacy_pack);
  line("original_pane_percent", std::to_string(clamp_pane(s.original_pane_percent)));
  line("columns_in_step", bool_text(s.columns_in_step));
  line("safe_column_open", bool_text(s.safe_column_open));
  line("review_panel_wide", bool_text(s.review_panel_wide));
  return out;
}

FileSettings parse_settings_file(std::string_view content) {
  FileSettings s = default_file_settings();
  if (!is_valid_utf8(content) || !content.starts_with(kMagic)) return s;
  auto first_end = content.find('\n');
  if (first_end == std::string_view::npos) return s;
  std::string_view rest = content.substr(first_end + 1);
  while (!rest.empty()) {
    auto nl = rest.find('\n');
    // Without another line break nl is npos and substr takes all that is left, so an unterminated
    // last line still counts.
    std::string_view line = rest.substr(0, nl);
    if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    apply_line(s, line);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
  }
  return s;
}

// Uses the extension that write_settings_file passes to write_atomic; the two must stay the same
// for this path to name the file of an unfinished write.
std::filesystem::path settings_temporary_path(const std::filesystem::path& dir) {
  return temporary_path(dir / kFileName, kTemporaryExtension);
}

Result<void> read_settings_file(FileSystem& fs, SettingsPlace& place,
                                const std::optional<std::filesystem::path>& dir) {
  // Set before the read, so this folder is the target of later writes even when the read fails.
  place.folder = dir;
  if (!dir) {
    place.settings = default_file_settings();
    return {};
  }
  auto content = open_no_follow(fs, *dir / kFileName, kLabel);
  if (!content) return fail(std::move(content.error()));
  if (!*content) {
    place.settings = default_file_settings();
    return {};
  }
  const auto& bytes = **content;
  place.settings =
      parse_settings_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return {};
}

Result<FileSettings> write_settings_file(FileSystem& fs, const WritePermit& permit,
                                         SettingsPlace& place,
                                         const FileSettings& settings) {
  constexpr std::string_view kNotPlain =
      " may only be a short plain tag; nothing that could name a person, a client or a file is "
      "written to settings.qcfg";
  // Both tags are checked before anything is written or changed; the refusal names the key, not
  // the rejected value.
  if (!is_settings_tag(settings.ui_language))
    return fail(input_refused("ui_language" + std::string(kNotPlain)));
  if (!is_settings_tag(settings.default_privacy_pack))
    return fail(input_refused("default_privacy_pack" + std::string(kNotPlain)));
  if (place.folder) {
    const std::string text = settings_file_text(settings);
    auto written = write_atomic(fs, permit, *place.folder / kFileName, kTemporaryExtension,
                                std::as_bytes(std::span(text.data(), text.size())), kLabel);
    if (!written) return fail(std::move(written.error()));
  }
  // A percent of 95 stays 95 here while the file says 80, which is what the next read gives.
  place.settings = settings;
  return settings;
}

}  // namespace quillet
