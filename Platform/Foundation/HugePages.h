#pragma once

// Large, freshly reserved buffers filled once (a decoded list of a hundred thousand records) cost
// a page fault per 4 KiB touched, which can take longer than filling them. adviseHugePages asks the
// kernel to back such a buffer with huge pages where it can; prefaultForWriting has the kernel map
// all of its pages in one call instead of one fault each. Advisory only: small buffers and systems
// without the advice are left alone, and nothing observable changes.

#include <cstddef>
#include <vector>

namespace platform::foundation {

void adviseHugePages(const void* data, std::size_t bytes);

void prefaultForWriting(const void* data, std::size_t bytes);

// The whole reserved capacity of `buffer`.
template <class T>
void adviseHugePages(const std::vector<T>& buffer) {
  adviseHugePages(buffer.data(), buffer.capacity() * sizeof(T));
}
template <class T>
void prefaultForWriting(const std::vector<T>& buffer) {
  prefaultForWriting(buffer.data(), buffer.capacity() * sizeof(T));
}

}  // namespace platform::foundation
