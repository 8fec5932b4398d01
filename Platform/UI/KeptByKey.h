#pragma once
// Values kept by an exact key, the oldest dropped first once more than `MostKept` are kept or
// their weights (a picture's pixels) pass `MostWeight`: for what a paint makes again and again
// from the same inputs (a gradient's table, a clip's mask). Meant to sit in a ThreadCache.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>

namespace platform::ui {

template <class Key, class Value, std::size_t MostKept, class Hash = std::hash<Key>,
          std::int64_t MostWeight = std::numeric_limits<std::int64_t>::max()>
class KeptByKey {
 public:
  const Value* find(const Key& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second.value;
  }
  // Keeps `value` under `key`, which holds nothing yet; the oldest go first to make room.
  const Value& keep(Key key, Value value, std::int64_t weight = 1) {
    while (!order_.empty() && (order_.size() >= MostKept || weight_ + weight > MostWeight)) {
      if (const auto oldest = values_.find(order_.front()); oldest != values_.end()) {
        weight_ -= oldest->second.weight;
        values_.erase(oldest);
      }
      order_.pop_front();
    }
    order_.push_back(key);
    weight_ += weight;
    return values_.emplace(std::move(key), Kept{std::move(value), weight}).first->second.value;
  }
  std::size_t size() const { return values_.size(); }

 private:
  struct Kept {
    Value value;
    std::int64_t weight;
  };
  std::unordered_map<Key, Kept, Hash> values_;
  std::deque<Key> order_;  // the oldest first
  std::int64_t weight_ = 0;
};

}  // namespace platform::ui
