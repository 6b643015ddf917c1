# Warnings, and the "Sanitize" build type that the test run uses.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Line tables only, and the debug sections compressed when linked: every
# test program links the whole instrumented app, and with full debug
# information the test build took 34 GB of disk. A sanitizer's report still
# names the file and line of every frame.
set(QUILLET_SANITIZE_FLAGS
    "-O1 -g1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
set(QUILLET_SANITIZE_LINK_FLAGS "-fsanitize=address,undefined -Wl,--compress-debug-sections=zlib")
set(CMAKE_C_FLAGS_SANITIZE "${QUILLET_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_SANITIZE "${QUILLET_SANITIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "${QUILLET_SANITIZE_LINK_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "${QUILLET_SANITIZE_LINK_FLAGS}" CACHE STRING "" FORCE)

# Every target of the project (not the dependencies) builds warning-free.
function(quillet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(QUILLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# libFuzzer builds instrument the whole core, not only the targets.
if(QUILLET_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
