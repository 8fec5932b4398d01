/*
 * Manages the life of a text whose bytes_ hold either its characters or a pointer to a counted
 * block, as tag_ tells. Copying a shared text adds a reference, moving hands it over, and release
 * gives it back.
 */
#include "Skorvel/Models/Intelligence/SharedText.h"

#include <cstring>

namespace skorvel {

SharedText::SharedText(std::string_view text) {
  if (text.size() <= inlineCapacity) {
    if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
    // The plus one keeps an empty text (tag 1) apart from an absent one (tag 0).
    tag_ = std::uint8_t(text.size() + 1);
  } else {
    setBlock(new Block{{1}, std::string(text)});
  }
}

SharedText::SharedText(const SharedText& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  tag_ = other.tag_;
  if (tag_ == kShared) block()->references.fetch_add(1, std::memory_order_relaxed);
}

SharedText::SharedText(SharedText&& other) noexcept {
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  tag_ = other.tag_;
  // The reference went along with the bytes; a source still tagged shared would release it a
  // second time.
  other.tag_ = kAbsent;
}

SharedText& SharedText::operator=(const SharedText& other) noexcept {
  if (this == &other) return *this;
  if (other.tag_ == kShared) other.block()->references.fetch_add(1, std::memory_order_relaxed);
  if (tag_ == kShared) release();
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  tag_ = other.tag_;
  return *this;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
  if (this == &other) return *this;
  if (tag_ == kShared) release();
  std::memcpy(bytes_, other.bytes_, sizeof bytes_);
  tag_ = other.tag_;
  other.tag_ = kAbsent;
  return *this;
}

std::string_view SharedText::value() const {
  if (!has_value()) throw std::bad_optional_access();
  return **this;
}

SharedText::Block* SharedText::block() const {
  Block* b;
  // The byte array need not be aligned for a pointer, so the pointer is copied out.
  std::memcpy(&b, bytes_, sizeof b);
  return b;
}

void SharedText::setBlock(Block* b) {
  std::memcpy(bytes_, &b, sizeof b);
  tag_ = kShared;
}

void SharedText::release() noexcept {
  Block* b = block();
  // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
  if (b->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete b;
  tag_ = kAbsent;
}

}  // namespace skorvel
