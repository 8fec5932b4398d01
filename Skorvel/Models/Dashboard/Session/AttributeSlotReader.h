#pragma once

// The values of one attribute map by the slots of a TelemetryKeyIndex, for the session builder's
// pass over every span. The spans of a session repeat the same keys in the same order, so the key
// order of the last map of each size is remembered: a key that sits where it sat before costs one
// comparison instead of a hash lookup (private to this folder).

#include "Skorvel/Services/TelemetryKeyIndex.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace skorvel {

class AttributeSlotReader {
 public:
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;

  // The index must outlive the reader, and so must the maps it reads (their keys are remembered by
  // view).
  explicit AttributeSlotReader(const TelemetryKeyIndex& index);

  void fill(const zolva::tracekit::TelemetryAttributes& attributes);
  const AttributeValue* operator[](int slot) const { return values_[static_cast<std::size_t>(slot)]; }
  bool empty() const { return touched_.empty(); }
  // Whether any of the slots holds a value.
  bool any(std::span<const int> slots) const {
    for (int slot : slots) {
      if (values_[static_cast<std::size_t>(slot)]) return true;
    }
    return false;
  }

  // The lookups of TraceTelemetryAttributes over a list of slots, same rules.
  std::optional<std::string_view> text(std::span<const int> slots, std::string& scratch) const {
    return any(slots) ? textOf(slots, scratch) : std::nullopt;
  }
  std::optional<std::int64_t> integer(std::span<const int> slots) const {
    return any(slots) ? integerOf(slots) : std::nullopt;
  }
  std::optional<double> number(std::span<const int> slots) const {
    return any(slots) ? numberOf(slots) : std::nullopt;
  }

 private:
  std::optional<std::string_view> textOf(std::span<const int> slots, std::string& scratch) const;
  std::optional<std::int64_t> integerOf(std::span<const int> slots) const;
  std::optional<double> numberOf(std::span<const int> slots) const;

  struct Known {
    std::string_view key;
    int slot = -1;
  };

  const TelemetryKeyIndex* index_;
  std::vector<const AttributeValue*> values_;
  std::vector<int> touched_;
  std::vector<std::vector<Known>> shapes_;  // by map size
};

}  // namespace skorvel
