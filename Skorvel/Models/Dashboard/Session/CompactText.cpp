#include "Skorvel/Models/Dashboard/Session/CompactText.h"
#include "Skorvel/Models/Dashboard/Session/StaticText.h"

#include <ostream>

namespace skorvel {

static_assert(sizeof(CompactText) == 40);

CompactText::CompactText(std::string_view head, std::string_view tail) {
  char* out = reserve(head.size() + tail.size());
  if (!head.empty()) std::memcpy(out, head.data(), head.size());
  if (!tail.empty()) std::memcpy(out + head.size(), tail.data(), tail.size());
}

char* CompactText::reserve(std::size_t size) {
  if (size <= kInlineCapacity) {
    bytes_[kTagIndex] = static_cast<char>(size);
    return bytes_;
  }
  const Heap heap{new char[size], size};
  std::memcpy(bytes_, &heap, sizeof heap);
  bytes_[kTagIndex] = static_cast<char>(kHeapTag);
  return heap.data;
}

std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }
std::ostream& operator<<(std::ostream& out, StaticText text) { return out << text.view(); }

}  // namespace skorvel
