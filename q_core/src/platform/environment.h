// Environment variables come in through this interface so tests can set them
// without touching the process's environment.
#pragma once

#include <optional>
#include <string>

namespace quillet {

class Environment {
public:
  virtual ~Environment() = default;
  // The variable's value as the system holds it; nullopt when unset.
  virtual std::optional<std::string> get(const char* name) const = 0;
};

// The process's environment. Thread-safe as long as nothing sets variables.
const Environment& system_environment();

}  // namespace quillet
