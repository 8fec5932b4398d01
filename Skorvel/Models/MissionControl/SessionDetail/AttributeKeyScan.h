#pragma once
// Finds a fixed set of keys in the attributes of many spans, one span after another. The spans of
// one trace mostly carry the same keys in the same order, so a span is first compared with the
// key layout of the one before (equal keys at equal places) and searched afresh only when its
// keys differ: a scan then costs one comparison per attribute instead of a search per key.
//
// The layout refers to the keys of the span that set it, so the spans scanned must stay alive
// while the scan is used.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

class AttributeKeyScan {
 public:
  using Value = zolva::tracekit::TelemetryAttributeValue;

  // Registers a key and returns its slot; a key registered twice keeps its first slot.
  std::size_t add(std::string_view key);
  // The slots of `keys`, in their order.
  std::vector<std::size_t> add(std::span<const std::string> keys);

  // Finds every registered key in `attributes`; afterwards value(slot) is that key's value there.
  void scan(const zolva::tracekit::TelemetryAttributes& attributes);
  // The value of the slot's key in the attributes scanned last, or nullptr.
  const Value* value(std::size_t slot) const { return values_[slot]; }

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);
  void relayout(const zolva::tracekit::TelemetryAttributes& attributes);

  std::vector<std::string> keys_;
  std::unordered_map<std::string_view, std::size_t> slotOf_;
  // The keys of the last layout in order, and the slot each holds (none for other keys).
  std::vector<std::string_view> layout_;
  std::vector<std::size_t> slotAt_;
  std::vector<const Value*> values_;
};

}  // namespace skorvel
