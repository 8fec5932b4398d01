/*
 * Keeps one entry per distinct text in an open-addressing table of pointers, with the entries
 * themselves stored in fixed-size blocks. A find() whose hint or guesses fail goes to lookUp,
 * which probes and, for a new text, calls insert; insert scans the text once and grows the table
 * when it gets over half full. Callers hold entry pointers across later insertions, so entries
 * must stay where they were built.
 */
#include "Skorvel/Models/MissionControl/Fleet/FleetTextTable.h"

#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <algorithm>
#include <cstring>

namespace skorvel::fleet {

namespace {

constexpr std::size_t kInitialBuckets = 1024;  // a power of two
constexpr std::size_t kMostEntries = 1 << 16;  // a computation over unique texts stops adding here
constexpr std::size_t kLongestKeptText = 128;  // longer texts are rare and cost their scan anyway
constexpr std::size_t kBlockSize = 1024;

}  // namespace

[[gnu::always_inline]] inline std::uint64_t FleetTextTable::hashOf(std::string_view text, const Words& words) {
  const std::size_t size = text.size();
  std::uint64_t h = (words.head * 0x9E3779B97F4A7C15ull) ^ (words.middle * 0xD6E8FEB86659FD93ull) ^
                    (words.tail * 0xC2B2AE3D27D4EB4Full) ^ (size * 0x165667B19E3779F9ull);
  // The bytes between the first sixteen and the last eight, in words (the last one may overlap).
  for (std::size_t at = 16; at + 8 < size; at += 8) {
    // Clamped so that the load stays inside the text. For 30 bytes the single pass reads bytes 14
    // to 21, and the tail word has already covered 22 to 29.
    h ^= load8(text.data() + std::min(at, size - 16));
    h *= 0x9FB21C651E98DF25ull;
    h ^= h >> 29;
  }
  // Mixes high bits down, since the bucket index uses only the low bits of the hash.
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

FleetTextTable::FleetTextTable(std::span<const std::string_view> slotKeys)
    : table_(kInitialBuckets, nullptr), mask_(kInitialBuckets - 1) {
  for (std::size_t i = 0; i < slotKeys.size(); ++i) {
    const std::string_view key = slotKeys[i];
    const Words words = wordsOf(key);
    // find() returns null for a key over the length limit, so such a key is inserted directly.
    // Later lookups still reach it, because lookUp probes before it checks the limits.
    Entry* entry = const_cast<Entry*>(find(key));
    if (!entry) entry = insert(key, words, hashOf(key, words));
    // A key listed twice keeps its first position.
    if (entry->slot < 0) entry->slot = static_cast<std::int16_t>(i);
  }
}

const FleetTextTable::Entry* FleetTextTable::lookUp(std::string_view text, const Words& words) {
  const std::uint64_t hash = hashOf(text, words);
  std::size_t at = hash & mask_;
  // Ends at an empty bucket, which exists because the table is kept at most half full.
  while (Entry* entry = table_[at]) {
    if (matches(*entry, words, text)) return entry;
    at = (at + 1) & mask_;
  }
  if (text.size() > kLongestKeptText || count_ >= kMostEntries) return nullptr;
  return insert(text, words, hash);
}

FleetTextTable::Entry* FleetTextTable::insert(std::string_view text, const Words& words, std::uint64_t hash) {
  // The full reserve means a block never reallocates. When blocks_ itself grows, the inner vectors
  // are moved and their buffers stay in place.
  if (blocks_.empty() || blocks_.back().size() == kBlockSize) {
    blocks_.emplace_back();
    blocks_.back().reserve(kBlockSize);
  }
  Entry& entry = blocks_.back().emplace_back();
  entry.head = words.head;
  entry.middle = words.middle;
  entry.tail = words.tail;
  entry.data = text.data();
  entry.size = static_cast<std::uint32_t>(text.size());
  entry.scan = scanPart(text);
  ++count_;
  // With 1024 buckets the 513th entry triggers growth. The new entry is already in its block, so
  // grow() places it too and the other branch must not run as well.
  if (count_ * 2 > table_.size()) {
    grow();
  } else {
    std::size_t at = hash & mask_;
    while (table_[at]) at = (at + 1) & mask_;
    table_[at] = &entry;
  }
  return &entry;
}

void FleetTextTable::grow() {
  // Positions depend on the mask, so every entry is placed afresh. No comparison is needed, as the
  // stored texts are distinct.
  table_.assign(table_.size() * 2, nullptr);
  mask_ = table_.size() - 1;
  for (auto& block : blocks_) {
    for (auto& entry : block) {
      std::size_t at = hashOf(entry.text(), wordsOf(entry.text())) & mask_;
      while (table_[at]) at = (at + 1) & mask_;
      table_[at] = &entry;
    }
  }
}

std::string_view FleetTextTable::trimmed(const Entry& entry) {
  if (!entry.trimKnown) {
    Entry& e = mutableEntry(entry);
    const std::string_view whole = entry.text();
    const std::string_view t = TraceTelemetryAttributes::trimmed(whole);
    // An empty result gets offset 0, so its pointer is not relied on. "  gpu " gives offset 2 and
    // size 3.
    e.trimOffset = static_cast<std::uint32_t>(t.empty() ? 0 : t.data() - whole.data());
    e.trimSize = static_cast<std::uint32_t>(t.size());
    e.trimKnown = true;
  }
  return std::string_view(entry.data + entry.trimOffset, entry.trimSize);
}

}  // namespace skorvel::fleet
