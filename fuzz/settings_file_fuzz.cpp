// settings.qcfg may be edited or damaged by anyone. Whatever it holds, the
// reader gives plain tags and a percent in range, and the writer's text of
// that reads back to the same settings.
#include "vault/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillet;
  const FileSettings read =
      parse_settings_file(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!is_settings_tag(read.ui_language) || !is_settings_tag(read.default_privacy_pack))
    std::abort();
  if (read.original_pane_percent < 20 || read.original_pane_percent > 80) std::abort();
  if (parse_settings_file(settings_file_text(read)) != read) std::abort();
  return 0;
}
