// The built library found, opened by its file name and its exports bound by
// name: the app's way in, and that of the client tests and the benchmarks.
//
// It is looked for in the folder BRIDGE_LIBRARY_DIR names, then in the folder
// it was built into (fixed when the loader is built), each only when the
// file is there, and last by its bare name through the system's search —
// never in the current folder, where a planted library would run beside the
// vault's key. The content hash is bound and compared first, so a library
// from another interface description is refused before anything else of it
// runs; then every other export is bound, so a library that lacks one fails
// here and not in the middle of the work. A library that passes stays open
// for the life of the process.
#pragma once

#include "q_bridge.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillet {

// Where the library is looked for, in this order.
struct LibraryPlaces {
  // BRIDGE_LIBRARY_DIR; absent when it is not set or empty.
  std::optional<std::filesystem::path> chosen_folder;
  // The folder the library was built into; absent when none is known.
  std::optional<std::filesystem::path> build_folder;
  // The library's file name, also the bare name for the system's search.
  std::filesystem::path file_name;

  // From the environment and the build.
  static LibraryPlaces standard();
};

// Why the library could not be had: one English sentence for a person.
struct LoadFailure {
  enum class Kind {
    not_found,       // in no place tried
    not_opened,      // its file is there, but the system would not load it
    export_missing,  // it lacks one of its exports
    hash_mismatch,   // it was built from another interface description
  };
  Kind kind;
  std::string message;
};

struct BridgeLibrary {
  decltype(&::bridge_content_hash) content_hash;
  decltype(&::bridge_store_post_object) store_post_object;
  decltype(&::bridge_init_host_api) init_host_api;
  decltype(&::bridge_shutdown_callback) shutdown_callback;
  decltype(&::bridge_buffer_new) buffer_new;
  decltype(&::bridge_buffer_resize) buffer_resize;
  decltype(&::bridge_buffer_free) buffer_free;
  decltype(&::bridge_call_async) call_async;
  decltype(&::bridge_call_sync) call_sync;
  decltype(&::bridge_free_sync_reply) free_sync_reply;
  decltype(&::bridge_deliver_callback_output) deliver_callback_output;

  // Finds and opens the library, compares its content hash with
  // `expected_hash` and binds its exports. A library refused here is closed
  // again: nothing of it but its content hash has run.
  static std::expected<BridgeLibrary, LoadFailure> load(const LibraryPlaces& places,
                                                        std::int32_t expected_hash);

  // The library of the build folder (else the system's search), loaded once
  // per process; ends the program with the failure's sentence when it cannot
  // be had. For the library's tests and benchmarks.
  static const BridgeLibrary& open();

  // Writes the arguments into a buffer from the library, grown as the app
  // grows it (8 bytes first), and starts the call.
  void call(std::int32_t id, q_bridge_port port, std::span<const std::byte> arguments) const;
  // The synchronous call; the reply's bytes, after the library freed them.
  std::vector<std::byte> call_synchronously(std::int32_t id, std::int32_t used) const;
};

}  // namespace quillet
