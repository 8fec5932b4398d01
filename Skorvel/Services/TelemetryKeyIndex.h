#pragma once

// A fixed set of attribute keys with a slot number each, for analyses that read many key lists from
// every span: one pass over an attribute map places each interesting value in its slot, after which
// every key-list lookup is a few array reads instead of tree searches.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

class TelemetryKeyIndex {
public:
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;
  using AttributeMap = zolva::tracekit::TelemetryAttributes;

  /// Keys may repeat across lists; each distinct key gets one slot.
  TelemetryKeyIndex() = default;
  /// The slot numbers of a key list, in its order (registering keys not seen yet).
  std::vector<int> addList(std::span<const std::string> keys);
  /// -1 when the key is not part of the index.
  int slotOf(std::string_view key) const;
  std::size_t size() const { return keys_.size(); }

  /// The values of one attribute map by slot. Reuse one instance across maps: fill() clears only the
  /// slots the previous map set.
  class Values {
  public:
    explicit Values(const TelemetryKeyIndex& index) : index_(&index), values_(index.size(), nullptr) {}
    void fill(const AttributeMap& attributes);
    const AttributeValue* operator[](int slot) const { return values_[static_cast<std::size_t>(slot)]; }
    bool empty() const { return touched_.empty(); }

    /// The lookups of TraceTelemetryAttributes over a list of slots, same rules.
    std::optional<std::string_view> text(std::span<const int> slots, std::string& scratch) const;
    std::optional<std::int64_t> integer(std::span<const int> slots) const;
    std::optional<double> number(std::span<const int> slots) const;

  private:
    const TelemetryKeyIndex* index_;
    std::vector<const AttributeValue*> values_;
    std::vector<int> touched_;
  };

private:
  static std::uint64_t hashKey(std::string_view key);
  void rebuild();

  std::vector<std::string> keys_;
  std::vector<std::int32_t> table_;  // open addressing: slot + 1, 0 = empty
  std::uint64_t mask_ = 0;
};

}  // namespace skorvel
