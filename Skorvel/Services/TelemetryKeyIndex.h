#pragma once

// A fixed set of attribute keys with a slot number each, for analyses that read many key lists from
// every span: one pass over an attribute map places each interesting value in its slot, after which
// every key-list lookup is a few array reads instead of tree searches. Lists registered with a
// presence bit are skipped outright when the map held none of their keys.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

class TelemetryKeyIndex {
public:
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;
  using AttributeMap = zolva::tracekit::TelemetryAttributes;

  /// A key list's slots with its presence bit (all bits set, i.e. always looked up, once 64 lists
  /// have been handed out).
  struct List {
    std::vector<int> slots;
    std::uint64_t presence = ~std::uint64_t{0};
  };

  /// Keys may repeat across lists; each distinct key gets one slot.
  TelemetryKeyIndex() = default;
  /// The slot numbers of a key list, in its order (registering keys not seen yet).
  std::vector<int> addList(std::span<const std::string> keys);
  /// The same with a presence bit of its own, which Values sets whenever one of the keys is filled.
  List addTrackedList(std::span<const std::string> keys);
  /// -1 when the key is not part of the index.
  int slotOf(std::string_view key) const;
  /// Whether two keys hold the same bytes, compared eight at a time: keys are short, and this
  /// beats a call to memcmp.
  static bool sameKey(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (a.data() == b.data()) return true;  // one interned key
    if (n < 8) return std::memcmp(a.data(), b.data(), n) == 0;
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a.data() + n - 8, 8);
    std::memcpy(&y, b.data() + n - 8, 8);
    return x == y;
  }
  std::size_t size() const { return keys_.size(); }

  /// Key layouts of recently filled maps. Spans and events from one instrumentation mostly carry the
  /// same keys in the same order, so a map laid out like a remembered one is filled by comparing its
  /// keys with that one's instead of hashing and probing each. The maps filled through a cache must
  /// outlive it and stay unchanged meanwhile (it keeps views of their keys).
  class Values;
  class Layouts {
  public:
    Layouts() : buckets_(64) {}

  private:
    friend class Values;
    struct Layout {
      AttributeMap::StorageView keys;                 // the first map seen with this layout
      std::vector<std::pair<int, int>> hits;          // (storage position, slot) of indexed keys
      std::uint64_t presence = 0;
      std::uint64_t stamp = 0;
    };
    std::vector<Layout> buckets_;
    std::uint64_t nextStamp_ = 1;
  };

  /// The values of one attribute map by slot. Reuse one instance across maps: fill() clears only the
  /// slots the previous map set.
  class Values {
  public:
    explicit Values(const TelemetryKeyIndex& index) : index_(&index), values_(index.size(), nullptr) {}
    void fill(const AttributeMap& attributes);
    /// The same fill through a layout cache. Returns a stamp for the map's key sequence: two maps
    /// filled through one cache that get the same stamp hold exactly the same keys (0: no keys).
    std::uint64_t fill(const AttributeMap& attributes, Layouts& layouts);
    const AttributeValue* operator[](int slot) const { return values_[static_cast<std::size_t>(slot)]; }
    bool empty() const { return touched_.empty(); }
    /// Whether the last map filled held a key of the list (never a false "no").
    bool mayHave(const List& list) const { return (presence_ & list.presence) != 0; }

    /// The lookups of TraceTelemetryAttributes over a list of slots, same rules.
    std::optional<std::string_view> text(std::span<const int> slots, std::string& scratch) const;
    std::optional<std::int64_t> integer(std::span<const int> slots) const;
    std::optional<double> number(std::span<const int> slots) const;
    /// The same, returning nothing at once when no key of the list was filled.
    std::optional<std::string_view> text(const List& list, std::string& scratch) const {
      if (!mayHave(list)) return std::nullopt;
      return text(list.slots, scratch);
    }
    std::optional<std::int64_t> integer(const List& list) const {
      if (!mayHave(list)) return std::nullopt;
      return integer(list.slots);
    }
    std::optional<double> number(const List& list) const {
      if (!mayHave(list)) return std::nullopt;
      for (int slot : list.slots) {
        const AttributeValue* value = values_[static_cast<std::size_t>(slot)];
        if (!value) continue;
        // Doubles, the usual case, inline; the rest as usableDouble reads them.
        if (const double* d = value->asDouble()) {
          if (!std::isnan(*d) && !(*d < 0)) return *d;
          continue;
        }
        if (auto v = TraceTelemetryAttributes::usableDouble(*value)) return v;
      }
      return std::nullopt;
    }

  private:
    void clear() {
      for (int slot : touched_) values_[static_cast<std::size_t>(slot)] = nullptr;
      touched_.clear();
      presence_ = 0;
    }
    void set(int slot, const AttributeValue* value) {
      values_[static_cast<std::size_t>(slot)] = value;
      touched_.push_back(slot);
    }
    void fillItems(AttributeMap::StorageView items, std::vector<std::pair<int, int>>* hits);

    const TelemetryKeyIndex* index_;
    std::vector<const AttributeValue*> values_;
    std::vector<int> touched_;
    std::uint64_t presence_ = 0;
  };

private:
  struct Entry {
    std::uint64_t hash = 0;
    std::int32_t slot = -1;  // -1: empty
  };

  static std::uint64_t hashKey(std::string_view key);
  void rebuild();
  int slotOf(std::string_view key, std::uint64_t hash) const;

  std::vector<std::string> keys_;
  std::vector<std::uint64_t> presenceBits_;  // by slot: the bits of the tracked lists holding the key
  std::vector<Entry> table_;                 // open addressing by hash
  std::uint64_t mask_ = 0;
  int trackedLists_ = 0;
};

}  // namespace skorvel
