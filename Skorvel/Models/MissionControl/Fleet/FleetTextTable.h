#pragma once

// The distinct texts of one fleet computation (attribute keys and string values), each with what
// the engine works out of it once: its error-word and thermal scan, the slot of a key the engine
// reads, its trimmed form and which name sets already hold it. A fleet repeats the same keys and
// values in every span, so one hash probe replaces the key lookup, the scan and the trimming
// (private to this folder).

#include "Skorvel/Models/MissionControl/Fleet/FleetTextScan.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace skorvel::fleet {

class FleetTextTable {
 public:
  struct Entry;

  // The few entries last seen in one place (after a key, as a key's value, as a span name...),
  // most recent first: a fleet cycles through a handful of texts in each place.
  struct Guesses {
    static constexpr std::size_t kCount = 4;
    const Entry* entries[kCount] = {};

    void remember(const Entry* entry) {
      static_assert(kCount == 4);
      if (entries[0] == entry) return;
      if (entries[1] != entry) {
        if (entries[2] != entry) entries[3] = entries[2];
        entries[2] = entries[1];
      }
      entries[1] = entries[0];
      entries[0] = entry;
    }
  };

  struct Entry {
    std::uint64_t head = 0;  // content words: the hash and most comparisons need nothing else
    std::uint64_t middle = 0;
    std::uint64_t tail = 0;
    const char* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t trimOffset = 0;  // the trimmed text, worked out on first use
    std::uint32_t trimSize = 0;
    std::int16_t slot = -1;  // the position of the key in the seed list; -1 for other texts
    bool trimKnown = false;
    std::uint8_t names = 0;  // caller's bits: the name sets that already hold the trimmed text
    PartScan scan;
    // Guesses for the caller: the key that followed this one last time and the value it last had.
    // Spans of one fleet repeat their keys in the same order, and many values too.
    mutable Guesses nextKey;
    mutable Guesses lastValue;

    std::string_view text() const { return {data, size}; }
  };

  // Seeds the table with the keys the engine reads; their slot is their position. The keys are
  // viewed, not copied, as are all texts looked up later: they must outlive the table.
  explicit FleetTextTable(std::span<const std::string_view> slotKeys);

  // The entry of a text, added on first sight. Nothing for a text the table does not keep (too long,
  // or the table is full); such a text is never one of the seeded keys.
  const Entry* find(std::string_view text) { return find(text, nullptr); }
  // The same, trying `hint` (when there is one) before the hash table.
  const Entry* find(std::string_view text, const Entry* hint) {
    const Words words = wordsOf(text);
    if (hint && matches(*hint, words, text)) return hint;
    return lookUp(text, words);
  }
  // The same, trying the guesses before the hash table.
  [[gnu::always_inline]] const Entry* find(std::string_view text, const Guesses& guesses) {
    const Words words = wordsOf(text);
    for (const Entry* guess : guesses.entries) {
      if (!guess) break;
      if (matches(*guess, words, text)) return guess;
    }
    return lookUp(text, words);
  }
  // The scan of a text, from its entry when there is one.
  PartScan scan(std::string_view text) {
    const Entry* entry = find(text);
    return entry ? entry->scan : scanPart(text);
  }
  // The trimmed text of an entry.
  std::string_view trimmed(const Entry& entry);
  // The same entry, writable for the caller's name bits.
  Entry& mutableEntry(const Entry& entry) { return const_cast<Entry&>(entry); }

 private:
  struct Words {
    std::uint64_t head, middle, tail;
  };

  static std::uint64_t load8(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static std::uint32_t load4(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }

  // Three words that, with the size, stand for the text's first sixteen and last eight bytes (all
  // of a text up to 24 bytes). They depend only on the content, so equal texts give equal words.
  static Words wordsOf(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 16) return {load8(p), load8(p + 8), load8(p + n - 8)};
    if (n >= 8) return {load8(p), load8(p + n - 8), 0};
    if (n >= 4) return {static_cast<std::uint64_t>(load4(p)) | (static_cast<std::uint64_t>(load4(p + n - 4)) << 32), 0, 0};
    if (n == 0) return {0, 0, 0};
    const auto byte = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c)); };
    return {byte(p[0]) | (byte(p[n / 2]) << 8) | (byte(p[n - 1]) << 16), 0, 0};
  }

  // Whether an entry holds the text whose words are given. The words cover texts up to 24 bytes;
  // one more covers up to 32, the common key length.
  static bool matches(const Entry& entry, const Words& words, std::string_view text) {
    const std::size_t n = text.size();
    return entry.size == n && entry.head == words.head && entry.middle == words.middle &&
           entry.tail == words.tail &&
           (n <= 24 || (n <= 32 ? load8(entry.data + 16) == load8(text.data() + 16)
                                : std::memcmp(entry.data + 16, text.data() + 16, n - 24) == 0));
  }

  // Of the whole text: the words alone would give texts alike at both ends (a path, a templated
  // message) one hash, and a table of many of them one long probe.
  static std::uint64_t hashOf(std::string_view text, const Words& words);
  // The hash table's part of find(): the probe, and the insertion of a text seen for the first time.
  const Entry* lookUp(std::string_view text, const Words& words);
  Entry* insert(std::string_view text, const Words& words, std::uint64_t hash);
  void grow();

  std::vector<Entry*> table_;  // open addressing over entries_
  std::vector<std::vector<Entry>> blocks_;  // entries never move, so pointers stay valid
  std::size_t count_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace skorvel::fleet
