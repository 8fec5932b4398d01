#include "Skorvel/Models/Dashboard/Session/AttributeSlotReader.h"

#include "Skorvel/Services/TraceTelemetryAttributes.h"


namespace skorvel {

namespace {

constexpr std::size_t kLargestShape = 64;  // larger maps are rare and take the hash lookups

}  // namespace

AttributeSlotReader::AttributeSlotReader(const TelemetryKeyIndex& index)
    : index_(&index), values_(index.size(), nullptr), shapes_(kLargestShape + 1) {}

void AttributeSlotReader::fill(const zolva::tracekit::TelemetryAttributes& attributes) {
  for (int slot : touched_) values_[static_cast<std::size_t>(slot)] = nullptr;
  touched_.clear();
  const std::size_t size = attributes.size();
  std::vector<Known>* shape = size <= kLargestShape ? &shapes_[size] : nullptr;
  if (shape && shape->size() != size) shape->assign(size, Known{});
  std::size_t position = 0;
  // Storage order: each key fills its own slot, so order does not matter, and maps built alike
  // store their keys alike.
  for (const auto& [key, value] : attributes.storage()) {
    const std::string_view text = key;
    int slot;
    if (shape) {
      Known& known = (*shape)[position];
      if (!TelemetryKeyIndex::sameKey(known.key, text)) known = Known{text, index_->slotOf(text)};
      slot = known.slot;
    } else {
      slot = index_->slotOf(text);
    }
    ++position;
    if (slot < 0) continue;
    if (!values_[static_cast<std::size_t>(slot)]) touched_.push_back(slot);
    values_[static_cast<std::size_t>(slot)] = &value;
  }
}

std::optional<std::string_view> AttributeSlotReader::textOf(std::span<const int> slots, std::string& scratch) const {
  for (int slot : slots) {
    if (const AttributeValue* value = (*this)[slot]) {
      if (auto t = TraceTelemetryAttributes::usableText(*value, scratch)) return t;
    }
  }
  return std::nullopt;
}

std::optional<std::int64_t> AttributeSlotReader::integerOf(std::span<const int> slots) const {
  for (int slot : slots) {
    if (const AttributeValue* value = (*this)[slot]) {
      if (auto v = TraceTelemetryAttributes::usableInt(*value)) return v;
    }
  }
  return std::nullopt;
}

std::optional<double> AttributeSlotReader::numberOf(std::span<const int> slots) const {
  for (int slot : slots) {
    if (const AttributeValue* value = (*this)[slot]) {
      if (auto v = TraceTelemetryAttributes::usableDouble(*value)) return v;
    }
  }
  return std::nullopt;
}

}  // namespace skorvel
