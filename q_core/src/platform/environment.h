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

// The process's environment. Thread-safe as long as nothing sets variables.
const Environment& system_environment();

}  // namespace quillet
