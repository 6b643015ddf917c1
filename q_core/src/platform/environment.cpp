/*
 * Reads and changes the process's environment under one shared mutex. Reads hold it shared and the
 * functions that change a variable hold it exclusively, so a read made here never meets a change
 * made here. On Windows names are widened and values come back as UTF-8; elsewhere the bytes pass
 * unchanged.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <mutex>
#include <shared_mutex>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace quillet {
namespace {

// The C library's environment is not safe to read while it changes.
std::shared_mutex& environment_lock() {
  static std::shared_mutex lock;
  return lock;
}

#ifdef _WIN32
std::optional<std::string> read_variable(const char* name) {
  std::wstring wide_name;
  for (const char* c = name; *c != '\0'; ++c) wide_name.push_back(static_cast<wchar_t>(*c));
  // Without a buffer the call gives the size including the terminator, and with one the length
  // excluding it: "abc" gives 4, then 3. An empty value gives 1, then 0, so it comes back as an
  // empty string and not as unset.
  const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> wide(size);
  const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), wide.data(), size);
  if (length == 0 || length >= size) return std::string();
  const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                                        static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(length),
                      out.data(), bytes, nullptr, nullptr);
  return out;
}
#else
std::optional<std::string> read_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied while the caller holds the lock, since a later change may invalidate getenv's pointer.
  return std::string(value);
}
#endif

class ProcessEnvironment final : public Environment {
public:
  std::optional<std::string> get(const char* name) const override {
    std::shared_lock lock(environment_lock());
    return read_variable(name);
  }
};

}  // namespace

const Environment& system_environment() {
  static const ProcessEnvironment env;
  return env;
}

bool set_environment_variable_if_unset(const char* name, const char* value) {
  std::unique_lock lock(environment_lock());
#ifdef _WIN32
  SetLastError(ERROR_SUCCESS);
  if (GetEnvironmentVariableA(name, nullptr, 0) != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND)
    return false;
  return SetEnvironmentVariableA(name, value) != 0;
#else
  return std::getenv(name) == nullptr && setenv(name, value, 0) == 0;
#endif
}

// The lock stays exclusive while the body runs, so the body must not use this file's other
// functions on the environment: the mutex is not recursive.
void without_environment_variable(const char* name, void (*body)()) {
  std::unique_lock lock(environment_lock());
#ifdef _WIN32
  std::wstring wide_name;
  for (const char* c = name; *c != '\0'; ++c) wide_name.push_back(static_cast<wchar_t>(*c));
  std::optional<std::vector<wchar_t>> saved;
  if (const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0); size != 0) {
    saved.emplace(size);
    GetEnvironmentVariableW(wide_name.c_str(), saved->data(), size);
    SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  }
  body();
  if (saved) SetEnvironmentVariableW(wide_name.c_str(), saved->data());
#else
  const std::optional<std::string> saved = read_variable(name);
  if (saved) unsetenv(name);
  body();
  if (saved) setenv(name, saved->c_str(), 1);
#endif
}

}  // namespace quillet
