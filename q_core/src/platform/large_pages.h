// A scan of a long text fills lists of tens of megabytes at once, and each
// page of fresh memory costs the system a fault when first touched; on a
// virtual machine that costs more than the work done on the page. Backed by
// large pages, such a list faults a few times instead of thousands.
#pragma once

#include <cstddef>
#include <vector>

namespace quillet {

// Asks the system to back the whole large pages inside [data, data + bytes)
// with large pages when they are first touched. Only advice: where the system
// has none to give, or no such advice, nothing changes.
void advise_large_pages(void* data, std::size_t bytes);

// The same for the room a list has reserved.
template <class T>
void advise_large_pages(std::vector<T>& list) {
  advise_large_pages(list.data(), list.capacity() * sizeof(T));
}

}  // namespace quillet
