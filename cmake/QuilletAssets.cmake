# Compiles a data file into a target as a read-only byte array, so the product
# never depends on files beside the library at run time.
#
#   quillet_embed_asset(TARGET q_core FILE path/to/file.txt SYMBOL de_given_names)
#
# declares in C++:  std::span<const std::byte> asset_<SYMBOL>();
# (include "platform/embedded_asset.h" and use QUILLET_DECLARE_ASSET(SYMBOL)).
function(quillet_embed_asset)
  cmake_parse_arguments(EA "" "TARGET;FILE;SYMBOL" "" ${ARGN})
  get_filename_component(abs "${EA_FILE}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/assets/asset_${EA_SYMBOL}.cpp")
  set(ASSET_PATH "${abs}")
  set(ASSET_SYMBOL "${EA_SYMBOL}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/asset.cpp.in" "${out}" @ONLY)
  target_sources(${EA_TARGET} PRIVATE "${out}")
  set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${abs}")
endfunction()
