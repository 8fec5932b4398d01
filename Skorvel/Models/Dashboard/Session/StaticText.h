#pragma once

// A fixed label of the session records ("mach_absolute_time", a thermal key...): a view of text that
// lives as long as the program, so every record can share it instead of holding a copy. It is made
// implicitly only from string literals; `StaticText::of` takes any other lasting text, and the caller
// vouches for its lifetime.

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace skorvel {

class StaticText {
 public:
  constexpr StaticText() noexcept = default;
  template <std::size_t N>
  constexpr StaticText(const char (&literal)[N]) noexcept : text_(literal, N - 1) {}
  // A text that outlives every record holding it (a constant, an entry of a static table).
  static constexpr StaticText of(std::string_view lasting) noexcept { return StaticText(lasting); }

  constexpr std::string_view view() const noexcept { return text_; }
  constexpr operator std::string_view() const noexcept { return text_; }
  std::string str() const { return std::string(text_); }
  explicit operator std::string() const { return str(); }
  constexpr std::size_t size() const noexcept { return text_.size(); }
  constexpr bool empty() const noexcept { return text_.empty(); }

  friend constexpr bool operator==(StaticText a, StaticText b) noexcept { return a.text_ == b.text_; }
  friend constexpr bool operator==(StaticText a, std::string_view b) noexcept { return a.text_ == b; }
  friend bool operator==(StaticText a, const std::string& b) noexcept { return a.text_ == b; }
  friend constexpr bool operator==(StaticText a, const char* b) noexcept { return a.text_ == std::string_view(b); }
  friend constexpr std::strong_ordering operator<=>(StaticText a, StaticText b) noexcept { return a.text_ <=> b.text_; }

  friend std::ostream& operator<<(std::ostream& out, StaticText text);

 private:
  constexpr explicit StaticText(std::string_view text) noexcept : text_(text) {}
  std::string_view text_;
};

}  // namespace skorvel
