#pragma once

// A text value for the session records' ids and labels. A session holds hundreds of thousands of
// them (span-hex ids such as "0123456789abcdef-memory-span", 32-digit trace ids, fixed source
// labels), nearly all longer than std::string keeps inline, so as std::string each one cost a heap
// block to make and to free. CompactText keeps up to `kInlineCapacity` characters in the value itself
// and only longer texts on the heap. Reads are std::string_view; compares equal to any text of the
// same characters.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace skorvel {

class CompactText {
 public:
  static constexpr std::size_t kInlineCapacity = 39;

  CompactText() noexcept { bytes_[kTagIndex] = 0; }
  CompactText(std::string_view text) { assign(text); }
  CompactText(const std::string& text) { assign(text); }
  CompactText(const char* text) { assign(std::string_view(text)); }
  // Two pieces joined, without a temporary.
  CompactText(std::string_view head, std::string_view tail);

  CompactText(const CompactText& other) {
    if (other.isInline()) {
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    } else {
      assign(other.view());
    }
  }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTagIndex] = 0;
  }
  CompactText& operator=(const CompactText& other) {
    // Copied first: a failed allocation leaves this text as it was.
    if (this != &other) *this = CompactText(other);
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.bytes_[kTagIndex] = 0;
    }
    return *this;
  }
  ~CompactText() { release(); }

  std::string_view view() const noexcept {
    if (isInline()) return {bytes_, static_cast<std::size_t>(bytes_[kTagIndex])};
    const Heap heap = heapBlock();
    return {heap.data, heap.size};
  }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(view()); }
  explicit operator std::string() const { return str(); }

  const char* data() const noexcept { return view().data(); }
  std::size_t size() const noexcept { return view().size(); }
  bool empty() const noexcept { return size() == 0; }

  friend bool operator==(const CompactText& a, const CompactText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const CompactText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const CompactText& a, std::string_view b) noexcept { return a.view() <=> b; }

  friend std::string operator+(const CompactText& a, std::string_view b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out += a.view();
    out += b;
    return out;
  }
  friend std::string operator+(std::string_view a, const CompactText& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out += a;
    out += b.view();
    return out;
  }

  friend std::ostream& operator<<(std::ostream& out, const CompactText& text);

 private:
  static constexpr std::size_t kTagIndex = kInlineCapacity;
  static constexpr unsigned char kHeapTag = 0xFF;
  struct Heap {
    char* data;
    std::size_t size;
  };

  bool isInline() const noexcept { return static_cast<unsigned char>(bytes_[kTagIndex]) != kHeapTag; }
  Heap heapBlock() const noexcept {
    Heap heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    return heap;
  }
  // Space for `size` characters, inline or on the heap; the tag says which.
  char* reserve(std::size_t size);
  void assign(std::string_view text) {
    char* out = reserve(text.size());
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
  }
  void release() noexcept {
    if (!isInline()) delete[] heapBlock().data;
  }

  // Inline: the characters, then (at kTagIndex) their count. Heap: a Heap block, then kHeapTag.
  char bytes_[kInlineCapacity + 1];
};

}  // namespace skorvel

template <>
struct std::hash<skorvel::CompactText> {
  std::size_t operator()(const skorvel::CompactText& text) const noexcept {
    return std::hash<std::string_view>{}(text.view());
  }
};
