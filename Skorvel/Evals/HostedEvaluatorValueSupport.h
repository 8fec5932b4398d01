#pragma once
// What the hosted evaluator values share: the text-value table of an enumeration and one running
// hash over a record's fields in order (an optional adds a presence mark, an enumeration its text
// value).
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace skorvel::hostedevaluator {

template <class E, std::size_t N>
using RawTable = std::array<std::pair<std::string_view, E>, N>;

template <class E, std::size_t N>
constexpr std::string_view rawOf(const RawTable<E, N>& table, E value) {
  for (const auto& [raw, each] : table)
    if (each == value) return raw;
  return table.front().first;
}

// Boost's mixing step, on 64 bits. Enumerations are hashed through `rawValue`, found by lookup
// in their own namespace.
class Hasher {
 public:
  template <class T>
  Hasher& add(const T& value) {
    mix(std::hash<T>{}(value));
    return *this;
  }
  template <class T>
  Hasher& add(const std::optional<T>& value) {
    mix(value.has_value() ? 1 : 0);
    if (value) add(*value);
    return *this;
  }
  template <class E>
    requires std::is_enum_v<E>
  Hasher& addEnum(E value) {
    return add(rawValue(value));
  }
  template <class E>
    requires std::is_enum_v<E>
  Hasher& addEnum(const std::optional<E>& value) {
    mix(value.has_value() ? 1 : 0);
    if (value) addEnum(*value);
    return *this;
  }
  std::size_t value() const { return seed_; }

 private:
  void mix(std::size_t h) { seed_ ^= h + 0x9e3779b97f4a7c15ull + (seed_ << 12) + (seed_ >> 4); }
  std::size_t seed_ = 0;
};

}  // namespace skorvel::hostedevaluator
