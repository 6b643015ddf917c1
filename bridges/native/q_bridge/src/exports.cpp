// The library's exported C entry points. The call path to the operations is
// not wired yet; only the content hash export stands, so the library loads.
#include <cstdint>

#define Q_BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))

Q_BRIDGE_EXPORT const char* bridge_content_hash() { return ""; }
