/*
 * Gives attribute keys small integer slots and collects an attribute map's values by slot, so
 * several key lists can be read without further string lookups. Lists are registered with addList
 * or addTrackedList; Values::fill then records pointers to the matching values, and text, integer
 * and number try a list's slots in order. Those pointers lead into the attribute map, so it must
 * stay alive and unchanged while they are read.
 */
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
  // The tail never overlaps the head for keys below 16 bytes. A 12-byte key puts bytes 0 to 7 in
  // the head and 8 to 11 in the tail; a 20-byte key puts 12 to 19 in the tail and skips 8 to 11,
  // so keys that differ only there share a hash.
  if (n > 8) std::memcpy(&tail, key.data() + (n >= 16 ? n - 8 : 8), n >= 16 ? 8 : n - 8);
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (n * 0x165667B19E3779F9ull);
  // Folds the high bits down, because the table index is taken from the low bits alone.
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

void TelemetryKeyIndex::rebuild() {
  // A power of two, so the mask can replace a modulo, and at least four times the key count, so
  // probing always meets an empty entry. Five keys need 20 and get 32.
  std::size_t capacity = 16;
  while (capacity < keys_.size() * 4) capacity *= 2;
  table_.assign(capacity, Entry{});
  mask_ = capacity - 1;
  // A slot is the key's position in keys_, which only grows at its end here, so slots already
  // handed out stay valid after a rebuild.
  for (std::size_t slot = 0; slot < keys_.size(); ++slot) {
    const std::uint64_t hash = hashKey(keys_[slot]);
    std::uint64_t at = hash & mask_;
    while (table_[at].slot >= 0) at = (at + 1) & mask_;
    table_[at] = Entry{hash, static_cast<std::int32_t>(slot)};
  }
}

std::vector<int> TelemetryKeyIndex::addList(std::span<const std::string> keys) {
  std::vector<int> slots;
  slots.reserve(keys.size());
  for (const std::string& key : keys) {
    int slot = slotOf(key);
    if (slot < 0) {
      keys_.push_back(key);
      presenceBits_.push_back(0);
      // Rebuilt after every new key, so a repeat later in the same list finds it: a, b, a on an
      // empty index gives slots 0, 1, 0.
      rebuild();
      slot = static_cast<int>(keys_.size() - 1);
    }
    slots.push_back(slot);
  }
  return slots;
}

TelemetryKeyIndex::List TelemetryKeyIndex::addTrackedList(std::span<const std::string> keys) {
  List list;
  list.slots = addList(keys);
  if (trackedLists_ < 64) {
    list.presence = std::uint64_t{1} << trackedLists_++;
    // Combined with the bits already there, so a key shared by several lists marks each of them.
    // The third tracked list has the bit 1 << 2 = 4.
    for (int slot : list.slots) presenceBits_[static_cast<std::size_t>(slot)] |= list.presence;
  } else {
    // Out of bits: the list is always looked up, and its keys mark every list as present.
    for (int slot : list.slots) presenceBits_[static_cast<std::size_t>(slot)] = ~std::uint64_t{0};
  }
  return list;
}

int TelemetryKeyIndex::slotOf(std::string_view key) const { return slotOf(key, hashKey(key)); }

int TelemetryKeyIndex::slotOf(std::string_view key, std::uint64_t hash) const {
  if (table_.empty()) return -1;
  std::uint64_t at = hash & mask_;
  while (true) {
    const Entry& entry = table_[at];
    if (entry.slot < 0) return -1;
    // The full hash is compared first, so key texts are only read when all 64 bits agree.
    if (entry.hash == hash) {
      const std::string& candidate = keys_[static_cast<std::size_t>(entry.slot)];
      if (sameKey(candidate, key)) {
        return entry.slot;
      }
    }
    at = (at + 1) & mask_;
  }
}

void TelemetryKeyIndex::Values::fill(const AttributeMap& attributes) {
  clear();
  fillItems(attributes.storage(), nullptr);
}

void TelemetryKeyIndex::Values::fillItems(AttributeMap::StorageView items,
                                          std::vector<std::pair<int, int>>* hits) {
  // Slots do not care about key order, so walk the storage as it lies. Key texts live on the heap;
  // asking for a few of them ahead overlaps their cache misses.
  constexpr std::size_t ahead = 4;
  for (std::size_t i = 0; i < items.size() && i < ahead; ++i) __builtin_prefetch(items[i].first.data());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + ahead < items.size()) __builtin_prefetch(items[i + ahead].first.data());
    const std::string& key = items[i].first;
    const int slot = index_->slotOf(key, hashKey(key));
    if (slot < 0) continue;
    set(slot, &items[i].second);
    // Gathers the bits of every key found; a tracked list whose own bit stays clear has no key in
    // this map.
    presence_ |= index_->presenceBits_[static_cast<std::size_t>(slot)];
    if (hits) hits->emplace_back(static_cast<int>(i), slot);
  }
}

std::uint64_t TelemetryKeyIndex::Values::fill(const AttributeMap& attributes, Layouts& layouts) {
  clear();
  const auto items = attributes.storage();
  const std::size_t n = items.size();
  if (n == 0) return 0;

  // The bucket depends only on lengths, which sit beside the key pointers: no key text is read.
  std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
  h ^= items.front().first.size() * 0xC2B2AE3D27D4EB4Full;
  h ^= items[n / 2].first.size() * 0x165667B19E3779F9ull;
  h ^= items.back().first.size() * 0xD6E8FEB86659FD93ull;
  h ^= h >> 29;
  Layouts::Layout& layout = layouts.buckets_[h % layouts.buckets_.size()];

  // Different key sequences can fall into one bucket, so the count and every key in order must
  // match before the stored hits are reused.
  bool same = layout.stamp != 0 && layout.keys.size() == n;
  for (std::size_t i = 0; same && i < n; ++i) {
    // Interned keys compare by identity.
    same = items.key(i) == layout.keys.key(i);
  }
  if (same) {
    // The same keys in the same order mean the same positions, so only the value pointers are new
    // and no key is hashed.
    for (const auto& [position, slot] : layout.hits) set(slot, &items[static_cast<std::size_t>(position)].second);
    presence_ = layout.presence;
    return layout.stamp;
  }

  layout.keys = items;
  layout.hits.clear();
  fillItems(items, &layout.hits);
  layout.presence = presence_;
  // Each refill takes a new stamp, so a stamp returned again means the key sequence is unchanged
  // since that refill.
  layout.stamp = layouts.nextStamp_++;
  return layout.stamp;
}

std::optional<std::string_view> TelemetryKeyIndex::Values::text(std::span<const int> slots, std::string& scratch) const {
  for (int slot : slots) {
    if (const AttributeValue* value = values_[static_cast<std::size_t>(slot)]) {
      // A value that is present but not usable does not end the search; the next slot is tried, so
      // list order is priority.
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
