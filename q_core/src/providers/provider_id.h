// The name by which the UI picks a provider preset: its preset id, such as
// "openai". Whether it names a preset is the provider operations' to say.
#pragma once

#include <string>

namespace quillet {

struct ProviderId {
  std::string id;
  bool operator==(const ProviderId&) const = default;
};

}  // namespace quillet
