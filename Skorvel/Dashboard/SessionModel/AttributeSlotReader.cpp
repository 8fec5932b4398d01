/*
 * Lays the attributes of one map out by slot number, so that later reads index an array instead of
 * hashing keys. fill must run first for each map; textOf, integerOf and numberOf then try the
 * given slots in order and return the first usable value. For maps of up to 64 entries, fill
 * remembers which key stood at each position and its slot, per map size, so a similar map needs
 * only text comparisons.
 */
#include "Skorvel/Dashboard/SessionModel/AttributeSlotReader.h"

#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <cstring>

namespace skorvel {

namespace {

constexpr std::size_t kLargestShape = 64;  // larger maps are rare and take the hash lookups

std::uint64_t load8(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Word by word: keys are short, and a call to memcmp costs more than comparing them.
bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) return std::memcmp(a.data(), b.data(), n) == 0;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    if (load8(a.data() + i) != load8(b.data() + i)) return false;
  }
  // The last eight bytes are compared even where they overlap the loop: for 11 bytes the loop
  // covers 0 to 7 and this covers 3 to 10. Shorter texts were handled above, as n - 8 would wrap
  // around.
  return load8(a.data() + n - 8) == load8(b.data() + n - 8);
}

}  // namespace

// The extra entry makes a size of exactly kLargestShape a valid index.
AttributeSlotReader::AttributeSlotReader(const TelemetryKeyIndex& index)
    : index_(&index), values_(index.size(), nullptr), shapes_(kLargestShape + 1) {}

void AttributeSlotReader::fill(const zolva::tracekit::TelemetryAttributes& attributes) {
  // Only slots set by the previous fill are cleared, so the cost follows that map's size and not
  // the index's.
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
      // A different key at this position is looked up and replaces the remembered one. Keys
      // without a slot are remembered too, sparing them a repeated lookup.
      if (!sameText(known.key, text)) known = Known{text, index_->slotOf(text)};
      slot = known.slot;
    } else {
      slot = index_->slotOf(text);
    }
    ++position;
    if (slot < 0) continue;
    // A slot is listed once even if two keys share it; the later value wins.
    if (!values_[static_cast<std::size_t>(slot)]) touched_.push_back(slot);
    // This points into the map, which must stay alive and unchanged while the slots are read.
    values_[static_cast<std::size_t>(slot)] = &value;
  }
}

std::optional<std::string_view> AttributeSlotReader::textOf(std::span<const int> slots, std::string& scratch) const {
  for (int slot : slots) {
    if (const AttributeValue* value = (*this)[slot]) {
      // An unusable value does not end the search; the next slot is tried. The view returned may
      // rest on scratch, so leave that alone while using it.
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
