#pragma once
// Texts copied into a few large blocks that never move, so a model of thousands of rows holds
// views instead of one allocation per text. Views stay valid while the arena (or whatever it was
// moved into) lives.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace skorvel {

class TextArena {
 public:
  TextArena() = default;
  TextArena(TextArena&& o) noexcept;
  TextArena& operator=(TextArena&& o) noexcept;
  TextArena(const TextArena&) = delete;
  TextArena& operator=(const TextArena&) = delete;

  // The pieces, one after the other, as one text.
  std::string_view append(std::initializer_list<std::string_view> parts);
  std::string_view copy(std::string_view text) { return append({text}); }
  // Bytes held in blocks, used or not.
  std::size_t capacity() const { return capacity_; }

  static constexpr std::size_t blockSize = 64 * 1024;

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  std::size_t left_ = 0, capacity_ = 0;
};

}  // namespace skorvel
