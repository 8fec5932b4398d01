/*
 * Sums the sizes of the pieces first, so each text lands contiguous in one block, and takes a new
 * block when the current one has too little room left.
 */
#include "Skorvel/Models/TraceWorkspace/TextArena.h"

#include <algorithm>
#include <cstring>

namespace skorvel {

TextArena::TextArena(TextArena&& o) noexcept
    : blocks_(std::move(o.blocks_)), at_(std::exchange(o.at_, nullptr)), left_(std::exchange(o.left_, 0)),
      capacity_(std::exchange(o.capacity_, 0)) {
  o.blocks_.clear();
}

TextArena& TextArena::operator=(TextArena&& o) noexcept {
  if (this != &o) {
    blocks_ = std::move(o.blocks_);
    // A move may leave the source vector in an unspecified state; clearing it matches the zeroed
    // cursor, so the source is an empty arena that can take texts again.
    o.blocks_.clear();
    at_ = std::exchange(o.at_, nullptr);
    left_ = std::exchange(o.left_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
  }
  return *this;
}

std::string_view TextArena::append(std::initializer_list<std::string_view> parts) {
  std::size_t n = 0;
  for (std::string_view p : parts) n += p.size();
  if (n == 0) return {};
  if (n > left_) {
    // A text longer than a block gets a block of its own; the current block keeps its room.
    const std::size_t size = std::max(n, blockSize);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    capacity_ += size;
    if (size > blockSize) {
      char* out = blocks_.back().get();
      char* w = out;
      for (std::string_view p : parts) w = std::copy(p.begin(), p.end(), w);
      return {out, n};
    }
    // Room left in the previous block is given up here: with 100 bytes left, a 200-byte text
    // starts a fresh block.
    at_ = blocks_.back().get();
    left_ = size;
  }
  char* out = at_;
  for (std::string_view p : parts) at_ = std::copy(p.begin(), p.end(), at_);
  left_ -= n;
  return {out, n};
}

}  // namespace skorvel
