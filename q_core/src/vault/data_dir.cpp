#include "vault/data_dir.h"

#include "text/trim.h"
#include "text/utf8.h"

namespace quillet {
namespace {

// A variable counts only when it is set, valid UTF-8 and not blank; its value
// is used untrimmed.
std::optional<std::filesystem::path> usable(const Environment& env, const char* name) {
  auto value = env.get(name);
  if (!value || !is_valid_utf8(*value) || is_blank(*value)) return std::nullopt;
  return std::filesystem::path(std::u8string(value->begin(), value->end()));
}

#ifndef _WIN32
// The XDG folder named by `variable`, else `fallback` under HOME. A relative
// XDG folder is invalid and ignored, as the XDG rules say: it would put the
// vault wherever the program happened to start.
std::optional<std::filesystem::path> xdg_dir(const Environment& env, const char* variable,
                                             const std::filesystem::path& fallback) {
  if (auto dir = usable(env, variable); dir && dir->is_absolute()) return dir;
  if (auto home = usable(env, "HOME")) return *home / fallback;
  return std::nullopt;
}
#endif

}  // namespace

std::string storage_reason(std::string_view label, std::string_view sentence,
                           std::string_view detail) {
  std::string out;
  out.reserve(label.size() + 2 + sentence.size() + detail.size());
  out.append(label).append(": ").append(sentence).append(detail);
  return out;
}

Result<std::filesystem::path> per_user_data_dir(const Environment& env) {
  if (auto local = usable(env, "LOCALAPPDATA")) return *local / "Quillet";
  if (auto profile = usable(env, "USERPROFILE")) return *profile / "AppData" / "Local" / "Quillet";
#ifndef _WIN32
  if (auto data = xdg_dir(env, "XDG_DATA_HOME", std::filesystem::path(".local") / "share"))
    return *data / "Quillet";
#endif
  return fail(storage_refused(storage_reason(
      "data directory",
      "neither LOCALAPPDATA nor USERPROFILE is set, so there is no per-user folder to use")));
}

Result<std::filesystem::path> documents_dir(const Environment& env) {
  if (auto profile = usable(env, "USERPROFILE")) return *profile / "Documents" / "Quillet";
#ifndef _WIN32
  if (auto docs = xdg_dir(env, "XDG_DOCUMENTS_DIR", "Documents")) return *docs / "Quillet";
#endif
  return fail(storage_refused(storage_reason(
      "documents directory", "USERPROFILE is not set, so there is no Documents folder to use")));
}

Result<void> ensure_data_dir(FileSystem& fs, const std::filesystem::path& dir,
                             std::string_view label) {
  auto made = fs.make_dirs(dir);
  if (!made)
    return fail(storage_refused(
        storage_reason(label, "the data directory could not be created: ", made.error().message)));
  return {};
}

Result<std::optional<std::vector<std::byte>>> open_no_follow(
    FileSystem& fs, const std::filesystem::path& path, std::string_view label) {
  auto read = fs.safe_open(path);
  if (!read)
    return fail(storage_refused(storage_reason(
        label, "the file could not be opened without following links: ", read.error().message)));
  return std::move(*read);
}

}  // namespace quillet
