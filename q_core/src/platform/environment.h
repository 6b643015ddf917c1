// Environment variables come in through this interface so tests can set them
// without touching the process's environment.
#pragma once

#include <optional>
#include <string>

namespace quillet {

class Environment {
public:
  virtual ~Environment() = default;
  // The variable's value: on Windows converted to UTF-8 (nullopt when it is
  // not valid Unicode), elsewhere the bytes as the system holds them.
  // nullopt when unset.
  virtual std::optional<std::string> get(const char* name) const = 0;
};

// The process's environment. Reads through it never overlap a change made by
// set_environment_variable_if_unset.
const Environment& system_environment();

// Sets the process's variable to `value` unless it exists, whatever its
// value; true when it was set.
bool set_environment_variable_if_unset(const char* name, const char* value);

// Runs `body` while the process's variable is unset, then puts it back as it
// was, so that a library which reads it only as it starts never sees it.
void without_environment_variable(const char* name, void (*body)());

}  // namespace quillet
