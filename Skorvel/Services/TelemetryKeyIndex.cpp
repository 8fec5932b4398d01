#include "Skorvel/Services/TelemetryKeyIndex.h"

#include <cstring>

namespace skorvel {

std::uint64_t TelemetryKeyIndex::hashKey(std::string_view key) {
  // Length and the first and last eight bytes: constant time, and the keys of one vocabulary
  // differ there. Collisions only cost a comparison.
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  const std::size_t n = key.size();
  std::memcpy(&head, key.data(), n < 8 ? n : 8);
  if (n > 8) std::memcpy(&tail, key.data() + (n >= 16 ? n - 8 : 8), n >= 16 ? 8 : n - 8);
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

void TelemetryKeyIndex::rebuild() {
  std::size_t capacity = 16;
  while (capacity < keys_.size() * 4) capacity *= 2;
  table_.assign(capacity, 0);
  mask_ = capacity - 1;
  for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
    std::uint64_t at = hashKey(keys_[slot]) & mask_;
    while (table_[at] != 0) at = (at + 1) & mask_;
    table_[at] = static_cast<std::int32_t>(slot + 1);
  }
}

std::vector<int> TelemetryKeyIndex::addList(std::span<const std::string> keys) {
  std::vector<int> slots;
  slots.reserve(keys.size());
  for (const std::string& key : keys) {
    int slot = slotOf(key);
    if (slot < 0) {
      keys_.push_back(key);
      rebuild();
      slot = static_cast<int>(keys_.size() - 1);
    }
    slots.push_back(slot);
  }
  return slots;
}

int TelemetryKeyIndex::slotOf(std::string_view key) const {
  if (table_.empty()) return -1;
  std::uint64_t at = hashKey(key) & mask_;
  while (const std::int32_t entry = table_[at]) {
    const std::string& candidate = keys_[static_cast<std::size_t>(entry - 1)];
    if (candidate.size() == key.size() && std::memcmp(candidate.data(), key.data(), key.size()) == 0) return entry - 1;
    at = (at + 1) & mask_;
  }
  return -1;
}

void TelemetryKeyIndex::Values::fill(const AttributeMap& attributes) {
  for (int slot : touched_) values_[static_cast<std::size_t>(slot)] = nullptr;
  touched_.clear();
  for (const auto& [key, value] : attributes) {
    const int slot = index_->slotOf(key);
    if (slot < 0) continue;
    values_[static_cast<std::size_t>(slot)] = &value;
    touched_.push_back(slot);
  }
}

std::optional<std::string_view> TelemetryKeyIndex::Values::text(std::span<const int> slots, std::string& scratch) const {
  for (int slot : slots) {
    if (const AttributeValue* value = values_[static_cast<std::size_t>(slot)]) {
      if (auto t = TraceTelemetryAttributes::usableText(*value, scratch)) return t;
    }
  }
  return std::nullopt;
}

std::optional<std::int64_t> TelemetryKeyIndex::Values::integer(std::span<const int> slots) const {
  for (int slot : slots) {
    if (const AttributeValue* value = values_[static_cast<std::size_t>(slot)]) {
      if (auto v = TraceTelemetryAttributes::usableInt(*value)) return v;
    }
  }
  return std::nullopt;
}

std::optional<double> TelemetryKeyIndex::Values::number(std::span<const int> slots) const {
  for (int slot : slots) {
    if (const AttributeValue* value = values_[static_cast<std::size_t>(slot)]) {
      if (auto v = TraceTelemetryAttributes::usableDouble(*value)) return v;
    }
  }
  return std::nullopt;
}

}  // namespace skorvel
