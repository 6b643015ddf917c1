/* A stand-in for the core library that exports its content hash and nothing
 * else, built once with the app's hash and once with another: start-up must
 * refuse the one for its hash and the other for the exports it lacks, and
 * a folder holding it must never be searched unasked. */
#include "q_bridge_content_hash.h"

#include <stdint.h>

__attribute__((visibility("default"))) int32_t bridge_content_hash(void) {
  return (int32_t)(Q_BRIDGE_CONTENT_HASH ^ STUB_HASH_FLIP);
}
