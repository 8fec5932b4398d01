#pragma once

// How the span-record decoders turn one JSON attribute object into a map. Both trace-file decoders
// (the tree walk and the one-pass reader) go through here, so they build maps that are the same
// down to storage order and capacity.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/AttributeKey.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit::detail {

// The keys of the last attribute object decoded at one place of a span, in document order. Spans
// nearly always repeat the same keys in the same order, so a key that matches its predecessor at the
// same position is taken as made, without hashing it to look up its interned copy; and while an
// object repeats a strictly ascending run of them, each is appended without comparing.
struct KeyMemo {
  std::vector<AttributeKey> keys;
  std::size_t ascending = 0;  // keys[0, ascending) are strictly ascending
  std::size_t lastCount = 0;  // members of the last object, which the next one likely has too

  void recountAscending() {
    ascending = keys.empty() ? 0 : 1;
    while (ascending < keys.size() && keys[ascending - 1].text() < keys[ascending].text()) ++ascending;
  }
};

// Key memos of resource and span attributes; a caller may keep them from one document to the next.
struct SpanKeyMemos {
  KeyMemo resource;
  KeyMemo span;
};

// Equal texts, compared inline: keys are short and compared on every member, where a library
// memcmp call costs more than the compare itself.
inline bool sameKeyText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Fills `out` from an object's `count` members, given in document order. The map gets exactly
// `count` slots (a loaded trace keeps it, so growth slack would stay). A repeated key keeps its
// first place and its last value.
class AttributeMapBuilder {
 public:
  AttributeMapBuilder(TelemetryAttributes& out, std::size_t count, KeyMemo* memo) : out_(out), memo_(memo) {
    out_.reserve(count);
  }
  // For an object whose members are counted only as they come: room for as many as the memo's last
  // object had, and at finish() exactly as much as a builder told the count would have given.
  AttributeMapBuilder(TelemetryAttributes& out, KeyMemo& memo) : out_(out), memo_(&memo), counted_(false) {
    out_.reserve(memo.lastCount);
  }
  AttributeMapBuilder(const AttributeMapBuilder&) = delete;
  AttributeMapBuilder& operator=(const AttributeMapBuilder&) = delete;

  void add(std::string_view key, TelemetryAttributeValue&& value) {
    addMade(key, [&] { return std::move(value); });
  }

  // add() with the value made by `make()`, in its place in the map where the key goes at the end.
  template <typename Make>
  void addMade(std::string_view key, Make&& make) {
    ++members_;
    if (!memo_) {
      insert(key, make());
      return;
    }
    std::vector<AttributeKey>& keys = memo_->keys;
    if (position_ == keys.size()) {
      memo_->ascending = std::min(memo_->ascending, position_);
      keys.emplace_back(key);
      repeating_ = false;
      memoChanged_ = true;
    } else if (!sameKeyText(keys[position_].text(), key)) {
      memo_->ascending = std::min(memo_->ascending, position_);
      keys[position_] = AttributeKey(key);
      repeating_ = false;
      memoChanged_ = true;
    }
    // Writers emit keys in order, so the map's append path usually takes it.
    if (repeating_ && position_ < memo_->ascending) {
      out_.appendMadeInOrder(keys[position_], std::forward<Make>(make));
    } else {
      insert(keys[position_], make());
    }
    ++position_;
  }

  // After the last member.
  void finish() {
    if (!counted_) out_.reserveExactly(members_);
    if (!memo_) return;
    memo_->lastCount = members_;
    abandon();
  }

  // Instead of finish(), when the object is given up half-way: the memo stays sound for the next.
  void abandon() {
    if (memoChanged_) memo_->recountAscending();
    memoChanged_ = false;
  }

 private:
  template <typename Key>
  void insert(const Key& key, TelemetryAttributeValue&& value) {
    auto [at, inserted] = out_.emplaceKey(key, std::move(value));
    if (!inserted) at->second = std::move(value);
  }

  TelemetryAttributes& out_;
  KeyMemo* memo_;
  bool counted_ = true;  // the count was given up front
  std::size_t members_ = 0;
  std::size_t position_ = 0;
  bool repeating_ = true;  // every key so far matched the memo at its position
  bool memoChanged_ = false;
};

}  // namespace zolva::tracekit::detail
