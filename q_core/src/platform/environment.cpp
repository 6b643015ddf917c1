#include "platform/environment.h"

#include <cstdlib>

namespace quillet {
namespace {

class ProcessEnvironment final : public Environment {
public:
  std::optional<std::string> get(const char* name) const override {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }
};

}  // namespace

const Environment& system_environment() {
  static const ProcessEnvironment env;
  return env;
}

}  // namespace quillet
