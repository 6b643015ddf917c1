// A file-system path as text to show: the path is whatever the system
// stores, which need not be valid Unicode.
#pragma once

#include <filesystem>
#include <string>

namespace quillet {

// UTF-8 with every byte (on Windows, every unpaired surrogate) that is no
// character replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace quillet
