# Every dependency is a Debian package installed by scripts/setup.

find_package(PkgConfig REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# libcurl's TLS, reached only to keep it from writing session secrets.
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

if(QUILLET_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUILLET_BENCH)
  find_package(benchmark REQUIRED)
endif()
