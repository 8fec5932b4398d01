#include "Skorvel/Models/MissionControl/SessionDetail/AttributeKeyScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace skorvel {

namespace {

// Byte equality of two short texts, compared a word at a time in place: attribute keys are a few
// words long, and a call per key would cost more than the comparison.
bool sameKey(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

}  // namespace

std::size_t AttributeKeyScan::add(std::string_view key) {
  if (auto it = slotOf_.find(key); it != slotOf_.end()) return it->second;
  const std::size_t slot = keys_.size();
  keys_.emplace_back(key);
  // The map's views point at the strings of keys_, which must not move: rebuild it.
  slotOf_.clear();
  for (std::size_t k = 0; k < keys_.size(); ++k) slotOf_.emplace(keys_[k], k);
  values_.assign(keys_.size(), nullptr);
  layout_.clear();
  slotAt_.clear();
  return slot;
}

std::vector<std::size_t> AttributeKeyScan::add(std::span<const std::string> keys) {
  std::vector<std::size_t> slots;
  slots.reserve(keys.size());
  for (const auto& key : keys) slots.push_back(add(key));
  return slots;
}

void AttributeKeyScan::relayout(const zolva::tracekit::TelemetryAttributes& attributes) {
  std::fill(values_.begin(), values_.end(), nullptr);
  layout_.clear();
  slotAt_.clear();
  for (const auto& [key, value] : attributes) {
    layout_.push_back(key);
    auto it = slotOf_.find(std::string_view(key));
    // With a repeated key the first occurrence counts, as a search would find it.
    const std::size_t slot = it != slotOf_.end() && !values_[it->second] ? it->second : none;
    slotAt_.push_back(slot);
    if (slot != none) values_[slot] = &value;
  }
}

void AttributeKeyScan::scan(const zolva::tracekit::TelemetryAttributes& attributes) {
  if (attributes.size() == layout_.size()) {
    std::size_t p = 0;
    bool same = true;
    for (const auto& [key, value] : attributes) {
      if (!sameKey(key, layout_[p])) {
        same = false;
        break;
      }
      if (slotAt_[p] != none) values_[slotAt_[p]] = &value;
      ++p;
    }
    if (same) return;
  }
  relayout(attributes);
}

}  // namespace skorvel
