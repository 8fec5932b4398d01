#pragma once
// An optional text in 16 bytes. Member and cluster records carry nine such dimensions each, and a
// members answer repeats the same few values across a hundred thousand records: short texts (up to
// 14 bytes, most ids, versions and platforms) live in place, longer ones in one block shared by
// every copy (and by a decoder that reuses the previous record's value). A record stays small, so
// a large list costs less memory to fill, compare and free. Reads like
// `std::optional<std::string>`, except that the value is a `std::string_view`.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace skorvel {

class SharedText {
 public:
  static constexpr std::size_t inlineCapacity = 14;

  SharedText() = default;
  SharedText(std::nullopt_t) {}
  SharedText(std::string_view text);
  SharedText(const char* text) : SharedText(std::string_view(text)) {}
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
  SharedText(const std::optional<std::string>& text) {
    if (text) *this = SharedText(std::string_view(*text));
  }
  SharedText(const SharedText& other) noexcept;
  SharedText(SharedText&& other) noexcept;
  SharedText& operator=(const SharedText& other) noexcept;
  SharedText& operator=(SharedText&& other) noexcept;
  ~SharedText() {
    if (tag_ == kShared) release();
  }

  bool has_value() const { return tag_ != kAbsent; }
  explicit operator bool() const { return has_value(); }
  // Only with a value, as for std::optional.
  std::string_view operator*() const {
    if (tag_ == kShared) return block()->text;
    return std::string_view(bytes_, std::size_t(tag_ - 1));
  }
  std::string_view value() const;
  std::string value_or(std::string_view fallback) const { return std::string(has_value() ? **this : fallback); }
  std::optional<std::string> optional() const {
    return has_value() ? std::optional<std::string>(std::string(**this)) : std::nullopt;
  }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    // One form per text (absent, in place with its length, shared when longer): forms that differ
    // hold different texts.
    if (a.tag_ != b.tag_) return false;
    if (a.tag_ == kAbsent) return true;
    if (a.tag_ == kShared && a.block() == b.block()) return true;
    return *a == *b;
  }
  friend bool operator==(const SharedText& a, std::nullopt_t) { return !a.has_value(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.has_value() && *a == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a == std::string_view(b); }
  friend bool operator==(const SharedText& a, const std::string& b) { return a == std::string_view(b); }
  friend bool operator==(const SharedText& a, const std::optional<std::string>& b) {
    return b ? a == std::string_view(*b) : !a.has_value();
  }
  friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
    return text ? out << '"' << *text << '"' : out << "nullopt";
  }

 private:
  struct Block {
    std::atomic<std::size_t> references{1};
    std::string text;
  };
  static constexpr std::uint8_t kAbsent = 0, kShared = 0xFF;  // else the in-place length plus one

  Block* block() const;
  void setBlock(Block* block);
  void release() noexcept;

  char bytes_[15] = {};
  std::uint8_t tag_ = kAbsent;
};

static_assert(sizeof(SharedText) == 16);

}  // namespace skorvel
