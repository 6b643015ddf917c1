// Feeds every file of the given folders to the fuzz target once. The worst a
// target may do with any input is return; the sanitizers catch the rest.
// A folder that is missing or holds no file fails the run, naming it, so a
// corpus that was moved or renamed cannot leave its test passing on nothing.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The files of one folder and its sub-folders, or why there are none.
std::expected<std::vector<std::filesystem::path>, const char*> files_under(
    const std::filesystem::path& folder) {
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return std::unexpected("does not exist");
  if (!std::filesystem::is_directory(folder, ec)) return std::unexpected("is not a folder");
  std::vector<std::filesystem::path> files;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) return std::unexpected("cannot be read");
  if (files.empty()) return std::unexpected("holds no input file");
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER...\n", argv[0]);
    return 2;
  }
  std::size_t runs = 0;
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const auto files = files_under(argv[i]);
    if (!files) {
      std::fprintf(stderr, "The corpus folder %s %s.\n", argv[i], files.error());
      ++failures;
      continue;
    }
    for (const auto& file : *files) {
      std::ifstream in(file, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++runs;
    }
  }
  // An empty input is always a case.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("%zu inputs run\n", runs + 1);
  return failures == 0 ? 0 : 1;
}
