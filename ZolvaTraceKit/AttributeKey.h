#pragma once

// The key of an attribute map entry. Attribute keys come from a small vocabulary repeated on every
// span, so each distinct text is kept once per process and entries hold a pointer to it; two
// interned keys are equal exactly when they are the same pointer. The shared table is bounded: a
// key too long for it, or met once the table is full, is owned by its entry instead.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace zolva::tracekit {

// The shared copy of `text`, or nullptr when the table does not take it. The copy lives as long as
// the process. Safe to call from any thread.
const std::string* internAttributeKey(std::string_view text);

class AttributeKey {
 public:
  AttributeKey() noexcept : bits_(reinterpret_cast<std::uintptr_t>(&emptyText())) {}
  explicit AttributeKey(std::string_view text) {
    if (const std::string* shared = internAttributeKey(text)) {
      bits_ = reinterpret_cast<std::uintptr_t>(shared);
    } else {
      bits_ = reinterpret_cast<std::uintptr_t>(new std::string(text)) | kOwned;
    }
  }
  explicit AttributeKey(std::string&& text) {
    if (const std::string* shared = internAttributeKey(text)) {
      bits_ = reinterpret_cast<std::uintptr_t>(shared);
    } else {
      bits_ = reinterpret_cast<std::uintptr_t>(new std::string(std::move(text))) | kOwned;
    }
  }
  explicit AttributeKey(const std::string& text) : AttributeKey(std::string_view(text)) {}
  explicit AttributeKey(const char* text) : AttributeKey(std::string_view(text)) {}

  // An interned key copies as its pointer; only an owned one costs a call.
  AttributeKey(const AttributeKey& other) : bits_(other.owned() ? ownedCopy(other) : other.bits_) {}
  AttributeKey(AttributeKey&& other) noexcept : bits_(std::exchange(other.bits_, emptyBits())) {}
  AttributeKey& operator=(const AttributeKey& other) {
    if (this != &other) *this = AttributeKey(other);
    return *this;
  }
  AttributeKey& operator=(AttributeKey&& other) noexcept {
    std::swap(bits_, other.bits_);
    return *this;
  }
  ~AttributeKey() {
    if (owned()) delete &mutableText();
  }

  const std::string& text() const { return *reinterpret_cast<const std::string*>(bits_ & ~kOwned); }
  bool interned() const { return !owned(); }
  // The interned empty text, which default-constructed keys name.
  static const std::string& emptyText();

  // Same text; by identity when both sides are interned.
  friend bool operator==(const AttributeKey& a, const AttributeKey& b) {
    if (a.bits_ == b.bits_) return true;
    if (a.interned() && b.interned()) return false;
    return a.text() == b.text();
  }

 private:
  static constexpr std::uintptr_t kOwned = 1;
  static std::uintptr_t ownedCopy(const AttributeKey& other);
  static std::uintptr_t emptyBits() { return reinterpret_cast<std::uintptr_t>(&emptyText()); }
  bool owned() const { return (bits_ & kOwned) != 0; }
  std::string& mutableText() const { return *reinterpret_cast<std::string*>(bits_ & ~kOwned); }

  std::uintptr_t bits_;
};

}  // namespace zolva::tracekit
