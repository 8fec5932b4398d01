#pragma once

// How the span-record decoders turn one JSON attribute object into a map. Both trace-file decoders
// (the tree walk and the one-pass reader) go through here, so they build maps that are the same
// down to storage order and capacity.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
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
  // keys[0, plain) are non-empty and hold no quote, backslash or control character: each is its
  // own JSON text, so a reader may match it against a document's bytes.
  std::size_t plain = 0;

  void recount() {
    ascending = keys.empty() ? 0 : 1;
    while (ascending < keys.size() && keys[ascending - 1].text() < keys[ascending].text()) ++ascending;
    plain = 0;
    while (plain < keys.size() && isPlainKey(keys[plain].text())) ++plain;
  }

  static bool isPlainKey(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
      return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
  }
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

// Key memos of resource and span attributes; a caller may keep them from one document to the next.
// Spans of one name nearly always carry the same keys, while a trace interleaves spans of several
// names (an agent step, its model call, its tool calls): one memo for them all would be rewritten
// at every change of name, each key looked up again. So each name has a memo of its own.
struct SpanKeyMemos {
  KeyMemo resource;

  // The memo for the attributes of a span named `name`. Names that share a memo (one in sixteen)
  // only guess worse.
  KeyMemo& span(std::string_view name) { return named_[std::hash<std::string_view>{}(name) % named_.size()]; }

 private:
  std::array<KeyMemo, 16> named_;
};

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
    if (!memo_) {
      insert(key, make());
      ++position_;
      return;
    }
    std::vector<AttributeKey>& keys = memo_->keys;
    if (position_ == keys.size()) {
      forget();
      keys.emplace_back(key);
    } else if (!sameKeyText(keys[position_].text(), key)) {
      forget();
      keys[position_] = AttributeKey(key);
    }
    addMemoKey(std::forward<Make>(make));
  }

  // The memo's key for the next member when it is plain (KeyMemo::plain), else empty.
  std::string_view expectedKey() const {
    return memo_ && position_ < memo_->plain ? std::string_view(memo_->keys[position_].text()) : std::string_view();
  }
  // addMade() for a member whose key the caller found to be expectedKey().
  template <typename Make>
  void addExpected(Make&& make) {
    addMemoKey(std::forward<Make>(make));
  }

  // After the last member.
  void finish() {
    const std::size_t members = position_;
    if (!counted_) out_.reserveExactly(members);
    if (!memo_) return;
    memo_->lastCount = members;
    abandon();
  }

  // Instead of finish(), when the object is given up half-way: the memo stays sound for the next.
  void abandon() {
    if (memoChanged_) memo_->recount();
    memoChanged_ = false;
  }

 private:
  // The memo's key at this position is about to change.
  void forget() {
    memo_->ascending = std::min(memo_->ascending, position_);
    memo_->plain = std::min(memo_->plain, position_);
    repeating_ = false;
    memoChanged_ = true;
  }

  // Adds the member whose key is the memo's at this position.
  template <typename Make>
  void addMemoKey(Make&& make) {
    const AttributeKey& key = memo_->keys[position_];
    // Writers emit keys in order, so the map's append path usually takes it.
    if (repeating_ && position_ < memo_->ascending) {
      out_.appendMadeInOrder(key, std::forward<Make>(make));
    } else {
      insert(key, make());
    }
    ++position_;
  }

  template <typename Key>
  void insert(const Key& key, TelemetryAttributeValue&& value) {
    auto [at, inserted] = out_.emplaceKey(key, std::move(value));
    if (!inserted) at->second = std::move(value);
  }

  TelemetryAttributes& out_;
  KeyMemo* memo_;
  bool counted_ = true;  // the count was given up front
  bool repeating_ = true;  // every key so far matched the memo at its position
  bool memoChanged_ = false;
  std::size_t position_ = 0;  // members added so far; with a memo, the index into its keys
};

}  // namespace zolva::tracekit::detail
