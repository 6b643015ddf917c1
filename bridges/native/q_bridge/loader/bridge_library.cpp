/*
 * Tries the chosen folder, the build folder and the system's search in turn, and makes typed
 * function pointers of the exports it finds. The load path runs through open_first for a handle,
 * then a guard object that holds this handle while the content hash and the remaining exports are
 * checked, and lets go of it only once they have passed. Failures come back as values with a
 * sentence, which the once-per-process accessor prints before it aborts. The two platform branches
 * define the same set of names, so the code after them is shared.
 */
#include "bridge_library.h"

#include "q_bridge_content_hash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quillet {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32

constexpr const wchar_t* kFileName = L"q_bridge.dll";

// Its own folder first for what it needs in turn.
void* open_file(const fs::path& file) {
  // The load-folder flag needs a full path, which is why file_in makes its result absolute before
  // it gets here.
  return LoadLibraryExW(file.c_str(), nullptr,
                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

// The default folders leave out the current one and PATH.
void* open_by_search(const fs::path& name) {
  return LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}

void* find_export(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

// Must run straight after the failed call. Trailing line ends, dots and spaces are cut so that the
// text fits into a longer sentence: "Access is denied.\r\n" becomes "Access is denied".
std::string last_error() {
  // Read first, because a later system call may replace the thread's error code.
  const DWORD code = GetLastError();
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = text != nullptr ? text : "error " + std::to_string(code);
  // The system allocated the text, so it goes back through LocalFree, which accepts the null left
  // when no text was found.
  LocalFree(text);
  while (!message.empty() && std::strchr("\r\n. ", message.back()) != nullptr) message.pop_back();
  return message;
}

std::optional<fs::path> folder_from_environment() {
  const wchar_t* value = _wgetenv(L"BRIDGE_LIBRARY_DIR");
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return fs::path(value);
}

#else

constexpr const char* kFileName = "libq_bridge.so";

// RTLD_NOW resolves every undefined function at once, so a missing dependency symbol fails here
// and not at a later call; RTLD_LOCAL keeps the library's symbols from being used to resolve
// others.
void* open_file(const fs::path& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); }

// A name without a slash goes through the loader's search: the program's
// run paths, LD_LIBRARY_PATH and the system's folders, not the current one.
void* open_by_search(const fs::path& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* find_export(void* library, const char* name) { return dlsym(library, name); }

void close_library(void* library) { dlclose(library); }

std::string last_error() {
  // dlerror also clears the message it returns, so a second call for the same failure would give
  // null and end as "unknown error".
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

std::optional<fs::path> folder_from_environment() {
  const char* value = std::getenv("BRIDGE_LIBRARY_DIR");
  // An empty value would make the bare file name a path in the current folder.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

#endif

// UTF-8 on both platforms; the copy is needed because u8string yields char8_t, which std::string
// does not take directly.
std::string text_of(const fs::path& path) {
  const auto utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

LoadFailure failure(LoadFailure::Kind kind, std::string message) {
  return {kind, std::move(message)};
}

struct Opened {
  void* handle;
  std::string where;  // for the sentences of the checks that follow
};

// The library's file in `folder`, when it is there; otherwise why not, for
// the list of places tried.
std::expected<fs::path, std::string> file_in(const fs::path& folder, const fs::path& name,
                                             const char* label) {
  std::error_code error;
  // With /w as the current folder, "build/../out" becomes /w/out/libq_bridge.so. The ".." is
  // removed in the text alone, without looking at links on disk.
  fs::path file = fs::absolute(folder / name, error).lexically_normal();
  if (error) file = folder / name;
  const std::string place = std::string(label) + " (" + text_of(folder.lexically_normal()) + ")";
  // The overload with an error code does not throw; a missing file shows in the status, and a link
  // is followed to its target.
  const auto status = fs::status(file, error);
  if (fs::is_regular_file(status)) return file;
  if (fs::exists(status)) return std::unexpected(place + ": " + text_of(file) + " is not a file");
  return std::unexpected(place + ": there is no file " + text_of(file));
}

std::expected<Opened, LoadFailure> open_first(const LibraryPlaces& places) {
  struct Folder {
    const char* label;
    const std::optional<fs::path>& folder;
    const char* absent;
  };
  const Folder folders[] = {
      {"BRIDGE_LIBRARY_DIR", places.chosen_folder, "BRIDGE_LIBRARY_DIR is not set"},
      {"the build folder", places.build_folder, "no build folder is known"},
  };
  std::string tried;
  // Collects one reason per place, joined by "; ", so that the final sentence of a failed search
  // explains each step and not just the last.
  const auto note = [&tried](const std::string& why) {
    if (!tried.empty()) tried += "; ";
    tried += why;
  };
  for (const Folder& f : folders) {
    if (!f.folder) {
      note(f.absent);
      continue;
    }
    const auto file = file_in(*f.folder, places.file_name, f.label);
    if (!file) {
      note(file.error());
      continue;
    }
    // A library that is there but will not load is not passed over for
    // another one further down the list.
    void* handle = open_file(*file);
    if (handle == nullptr)
      return std::unexpected(failure(LoadFailure::Kind::not_opened,
                                     "the core library " + text_of(*file) +
                                         " could not be opened: " + last_error()));
    return Opened{handle, text_of(*file)};
  }
  const std::string name = text_of(places.file_name);
  if (void* handle = open_by_search(places.file_name))
    return Opened{handle, name + ", found by the system's search"};
  note("by the name " + name + " through the system's search: " + last_error());
  return std::unexpected(
      failure(LoadFailure::Kind::not_found, "the core library was not found: " + tried));
}

// Fn is deduced from the slot, so the cast takes its type from the member being filled. The slot
// is left alone when the export is missing.
template <class Fn>
bool bind(void* library, const char* name, Fn& slot) {
  void* symbol = find_export(library, name);
  if (symbol == nullptr) return false;
  slot = reinterpret_cast<Fn>(symbol);
  return true;
}

// Closes a library that did not pass, unless it is handed on.
class OpenLibrary {
public:
  explicit OpenLibrary(void* handle) : handle_(handle) {}
  OpenLibrary(const OpenLibrary&) = delete;
  OpenLibrary& operator=(const OpenLibrary&) = delete;
  ~OpenLibrary() {
    if (handle_ != nullptr) close_library(handle_);
  }
  void* get() const { return handle_; }
  // After this the destructor does nothing, and whoever copied the function pointers relies on the
  // library staying open.
  void keep() { handle_ = nullptr; }

private:
  void* handle_;
};

}  // namespace

LibraryPlaces LibraryPlaces::standard() {
  LibraryPlaces places{folder_from_environment(), std::nullopt, kFileName};
#ifdef Q_BRIDGE_LIBRARY_DIR
  // The macro's bytes are taken as UTF-8; a path made from plain char would be read in the active
  // code page on Windows.
  const std::string_view folder = Q_BRIDGE_LIBRARY_DIR;
  places.build_folder = fs::path(std::u8string(folder.begin(), folder.end()));
#endif
  return places;
}

std::expected<BridgeLibrary, LoadFailure> BridgeLibrary::load(const LibraryPlaces& places,
                                                              std::int32_t expected_hash) {
  auto opened = open_first(places);
  if (!opened) return std::unexpected(std::move(opened.error()));
  // From here each early return closes the library; the failure's message is already a string of
  // its own by then.
  OpenLibrary library(opened->handle);
  const std::string& where = opened->where;
  const auto missing = [&where](const char* name) {
    return std::unexpected(failure(LoadFailure::Kind::export_missing,
                                   "the core library " + where + " has no export " + name));
  };

  BridgeLibrary b{};
  if (!bind(library.get(), "bridge_content_hash", b.content_hash))
    return missing("bridge_content_hash");
  // The one call into the library before the comparison, so this export must keep its name and
  // signature across interface changes for a mismatch to be reported as such.
  const std::int32_t theirs = b.content_hash();
  if (theirs != expected_hash)
    return std::unexpected(failure(
        LoadFailure::Kind::hash_mismatch,
        "the core library " + where +
            " was built from another interface description: the app carries content hash " +
            std::to_string(expected_hash) + ", the library " + std::to_string(theirs) +
            ". The two halves are out of sync, as happens when one is rebuilt without the "
            "other; equal hashes are only a check of that, not of where a library came from"));

  // Holds the first missing name; once it is set, the remaining lookups are skipped and that name
  // is the one reported.
  const char* lacking = nullptr;
  const auto need = [&](const char* name, auto& slot) {
    if (lacking == nullptr && !bind(library.get(), name, slot)) lacking = name;
  };
  need("bridge_store_post_object", b.store_post_object);
  need("bridge_init_host_api", b.init_host_api);
  need("bridge_shutdown_callback", b.shutdown_callback);
  need("bridge_buffer_new", b.buffer_new);
  need("bridge_buffer_resize", b.buffer_resize);
  need("bridge_buffer_free", b.buffer_free);
  need("bridge_call_async", b.call_async);
  need("bridge_call_sync", b.call_sync);
  need("bridge_free_sync_reply", b.free_sync_reply);
  need("bridge_deliver_callback_output", b.deliver_callback_output);
  if (lacking != nullptr) return missing(lacking);
  // The pointers in the result are valid only while the library is loaded, so closing is called
  // off just before they are handed out.
  library.keep();
  return b;
}

const BridgeLibrary& BridgeLibrary::open() {
  // A function-local static: concurrent first callers wait until one of them has finished the
  // lambda.
  static const BridgeLibrary library = [] {
    LibraryPlaces places = LibraryPlaces::standard();
    // With the chosen folder dropped, BRIDGE_LIBRARY_DIR has no influence on which library is
    // opened here.
    places.chosen_folder.reset();
    auto loaded = load(places, Q_BRIDGE_CONTENT_HASH);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loaded.error().message.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return library;
}

void BridgeLibrary::call(std::int32_t id, q_bridge_port port,
                         std::span<const std::byte> arguments) const {
  std::int32_t capacity = 8;
  std::uint8_t* buffer = buffer_new(capacity);
  const auto used = static_cast<std::int32_t>(arguments.size());
  // Doubles until the arguments fit: 20 bytes take the capacity from 8 to 16 to 32, and the call
  // is sent with capacity 32 and used length 20.
  while (capacity < used) {
    buffer = buffer_resize(buffer, capacity, capacity * 2);
    capacity *= 2;
  }
  // An empty span may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!arguments.empty()) std::memcpy(buffer, arguments.data(), arguments.size());
  // The library owns the buffer from this call on, so it is neither freed nor touched here
  // afterwards.
  call_async(id, port, buffer, capacity, used);
}

std::vector<std::byte> BridgeLibrary::call_synchronously(std::int32_t id, std::int32_t used) const {
  // No arguments are written: the message is a fresh 8-byte buffer, and the used length is passed
  // on as given, even where it does not match.
  const q_bridge_sync_reply reply = call_sync(id, buffer_new(8), 8, used);
  const auto* data = reinterpret_cast<const std::byte*>(reply.data);
  // Copied before the reply is freed, since its data belongs to the library.
  std::vector<std::byte> bytes(data, data + reply.length);
  free_sync_reply(reply);
  return bytes;
}

}  // namespace quillet
