#pragma once

// The finished-span record that trace files carry and that every Trace holds, with its component
// types. All of them are plain values compared field by field.

#include <bit>
#include <compare>
#include <cstring>
#include <new>
#include <ostream>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ZolvaTraceKit/SortedAttributeMap.h"

namespace zolva::tracekit {

// Seconds since 2001-01-01 00:00:00 UTC (the same count as platform::foundation::Date).
using TelemetryDate = double;

// 128-bit trace id: idHi is the most significant half. Orders as an unsigned 128-bit number.
struct TelemetryTraceId {
  std::uint64_t idHi = 0;
  std::uint64_t idLo = 0;

  friend bool operator==(const TelemetryTraceId&, const TelemetryTraceId&) = default;
  friend auto operator<=>(const TelemetryTraceId&, const TelemetryTraceId&) = default;

  // 32 lower-case hex digits ("%016llx%016llx").
  std::string text() const;
  // The same digits after what `out` holds.
  void appendText(std::string& out) const;
  std::string description() const { return text(); }
  // Reads exactly 32 hex digits (either case); nullopt otherwise.
  static std::optional<TelemetryTraceId> fromText(std::string_view hex);
};

// 64-bit span id.
struct TelemetrySpanId {
  std::uint64_t id = 0;

  friend bool operator==(const TelemetrySpanId&, const TelemetrySpanId&) = default;
  friend auto operator<=>(const TelemetrySpanId&, const TelemetrySpanId&) = default;

  // 16 lower-case hex digits ("%016llx").
  std::string text() const;
  std::string description() const { return text(); }
  // Reads exactly 16 hex digits (either case); nullopt otherwise.
  static std::optional<TelemetrySpanId> fromText(std::string_view hex);
};

struct TelemetryTraceFlags {
  std::uint8_t options = 0;
  friend bool operator==(const TelemetryTraceFlags&, const TelemetryTraceFlags&) = default;
};

struct TelemetryTraceStateEntry {
  std::string key;
  std::string value;
  friend bool operator==(const TelemetryTraceStateEntry&, const TelemetryTraceStateEntry&) = default;
};

struct TelemetryTraceState {
  std::vector<TelemetryTraceStateEntry> entries;
  friend bool operator==(const TelemetryTraceState&, const TelemetryTraceState&) = default;
};

class TelemetryAttributeValue;

// Attribute map. Its order carries no meaning; keeping it sorted gives deterministic encoding and
// heterogeneous lookup by std::string_view. Flat storage keeps walks over many spans cheap.
using TelemetryAttributes = SortedAttributeMap<TelemetryAttributeValue>;

// Payload of the `array` case.
struct TelemetryAttributeArray {
  std::vector<TelemetryAttributeValue> values;
  friend bool operator==(const TelemetryAttributeArray&, const TelemetryAttributeArray&);
};

// Payload of the `set` case.
struct TelemetryAttributeSet {
  TelemetryAttributes labels;
  friend bool operator==(const TelemetryAttributeSet&, const TelemetryAttributeSet&);
};

// The text of a string attribute value. Up to 15 bytes sit in place; a longer one lives on the
// heap (see TelemetryAttributeValue::setText). Reads as a std::string_view, converts to std::string.
// Only reached through TelemetryAttributeValue::asString(), which hands out its own bytes viewed
// this way, so it cannot be copied out of the value it belongs to.
class AttributeValueText {
 public:
  std::string_view view() const {
    const unsigned char control = bytes_[15];
    if (control < kInlineEnd) return std::string_view(reinterpret_cast<const char*>(bytes_), control);
    const char* heap;
    std::memcpy(&heap, bytes_, sizeof heap);
    std::uint64_t word;
    std::memcpy(&word, bytes_ + 8, sizeof word);
    return std::string_view(heap, static_cast<std::size_t>(word & kSizeMask));
  }
  operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(view()); }
  std::string str() const { return std::string(view()); }

  const char* data() const { return view().data(); }
  std::size_t size() const { return view().size(); }
  std::size_t length() const { return size(); }
  bool empty() const { return size() == 0; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size(); }
  char operator[](std::size_t i) const { return view()[i]; }
  char front() const { return view().front(); }
  char back() const { return view().back(); }
  std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
    return view().substr(pos, count);
  }
  std::size_t find(std::string_view text, std::size_t pos = 0) const { return view().find(text, pos); }
  std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
  bool starts_with(std::string_view text) const { return view().starts_with(text); }
  bool ends_with(std::string_view text) const { return view().ends_with(text); }
  bool contains(std::string_view text) const { return view().find(text) != std::string_view::npos; }

  friend bool operator==(const AttributeValueText& a, const AttributeValueText& b) { return a.view() == b.view(); }
  friend bool operator==(const AttributeValueText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const AttributeValueText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const AttributeValueText& a, const char* b) { return a.view() == b; }
  friend auto operator<=>(const AttributeValueText& a, const AttributeValueText& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const AttributeValueText& a, std::string_view b) { return a.view() <=> b; }
  friend auto operator<=>(const AttributeValueText& a, const std::string& b) { return a.view() <=> std::string_view(b); }
  friend auto operator<=>(const AttributeValueText& a, const char* b) { return a.view() <=> std::string_view(b); }
  friend std::string operator+(const AttributeValueText& a, std::string_view b) {
    std::string out(a.view());
    out += b;
    return out;
  }
  friend std::string operator+(std::string_view a, const AttributeValueText& b) {
    std::string out(a);
    out += b.view();
    return out;
  }
  friend std::ostream& operator<<(std::ostream& out, const AttributeValueText& text) { return out << text.view(); }

 private:
  friend class TelemetryAttributeValue;
  AttributeValueText() = default;
  AttributeValueText(const AttributeValueText&) = default;
  AttributeValueText& operator=(const AttributeValueText&) = default;

  // bytes_[15] says what the 16 bytes hold: below kInlineEnd, a text of that length in place;
  // otherwise one of TelemetryAttributeValue's other layouts (a heap text keeps its pointer in
  // bytes 0-7 and its length in bytes 8-14).
  static constexpr unsigned char kInlineEnd = 16;
  static constexpr std::uint64_t kSizeMask = 0x00ff'ffff'ffff'ffffull;
  alignas(8) unsigned char bytes_[16] = {};
};

// Attribute value: ten cases. Build with the make* functions; read with kind() and the as* accessors
// (nullptr when the value holds another case). Sixteen bytes: numbers, booleans and texts of up to
// 15 bytes need no heap; longer texts and the list and set cases keep their payload on the heap.
class TelemetryAttributeValue {
 public:
  enum class Kind {
    string,
    boolValue,
    intValue,
    doubleValue,
    stringArray,
    boolArray,
    intArray,
    doubleArray,
    array,
    set,
  };

  TelemetryAttributeValue() noexcept = default;  // the empty text
  TelemetryAttributeValue(const TelemetryAttributeValue& other) {
    if (other.byteCopyable()) {
      text_ = other.text_;
    } else {
      copyFrom(other);
    }
  }
  TelemetryAttributeValue(TelemetryAttributeValue&& other) noexcept : text_(other.text_) {
    other.text_ = AttributeValueText();
  }
  TelemetryAttributeValue& operator=(const TelemetryAttributeValue& other) {
    if (this != &other) {
      TelemetryAttributeValue copy(other);
      swap(copy);
    }
    return *this;
  }
  TelemetryAttributeValue& operator=(TelemetryAttributeValue&& other) noexcept {
    TelemetryAttributeValue moved(std::move(other));
    swap(moved);
    return *this;
  }
  ~TelemetryAttributeValue() {
    if (!byteCopyable()) release();
  }
  void swap(TelemetryAttributeValue& other) noexcept {
    const AttributeValueText mine = text_;
    text_ = other.text_;
    other.text_ = mine;
  }
  friend void swap(TelemetryAttributeValue& a, TelemetryAttributeValue& b) noexcept { a.swap(b); }

  static TelemetryAttributeValue makeString(std::string_view v);
  // Inline: decoders make millions of these, each in its final place.
  static TelemetryAttributeValue makeBool(bool v) { return makeScalar(v, Kind::boolValue); }
  static TelemetryAttributeValue makeInt(std::int64_t v) { return makeScalar(v, Kind::intValue); }
  static TelemetryAttributeValue makeDouble(double v) { return makeScalar(v, Kind::doubleValue); }
  static TelemetryAttributeValue makeStringArray(std::vector<std::string> v);
  static TelemetryAttributeValue makeBoolArray(std::vector<bool> v);
  static TelemetryAttributeValue makeIntArray(std::vector<std::int64_t> v);
  static TelemetryAttributeValue makeDoubleArray(std::vector<double> v);
  static TelemetryAttributeValue makeArray(std::vector<TelemetryAttributeValue> values);
  static TelemetryAttributeValue makeSet(TelemetryAttributes labels);

  Kind kind() const {
    const unsigned char c = control();
    if (c < AttributeValueText::kInlineEnd || c == kSharedText) return Kind::string;
    return static_cast<Kind>(c - kHeapText);
  }
  // The case's key in the JSON form: "string", "bool", "int", "double", "stringArray", "boolArray",
  // "intArray", "doubleArray", "array", "set".
  std::string_view caseName() const { return caseName(kind()); }
  static std::string_view caseName(Kind kind);

  const AttributeValueText* asString() const {
    const unsigned char c = control();
    return c <= kHeapText || c == kSharedText ? &text_ : nullptr;
  }
  const bool* asBool() const { return holds(Kind::boolValue) ? scalar<bool>() : nullptr; }
  const std::int64_t* asInt() const { return holds(Kind::intValue) ? scalar<std::int64_t>() : nullptr; }
  const double* asDouble() const { return holds(Kind::doubleValue) ? scalar<double>() : nullptr; }
  const std::vector<std::string>* asStringArray() const { return payload<std::vector<std::string>>(Kind::stringArray); }
  const std::vector<bool>* asBoolArray() const { return payload<std::vector<bool>>(Kind::boolArray); }
  const std::vector<std::int64_t>* asIntArray() const { return payload<std::vector<std::int64_t>>(Kind::intArray); }
  const std::vector<double>* asDoubleArray() const { return payload<std::vector<double>>(Kind::doubleArray); }
  const TelemetryAttributeArray* asArray() const { return payload<TelemetryAttributeArray>(Kind::array); }
  const TelemetryAttributeSet* asSet() const { return payload<TelemetryAttributeSet>(Kind::set); }

  // The text form used wherever a value is shown or matched as text: strings unquoted, doubles in
  // the shortest round-trip spelling ("1.0", "0.25"), lists as "[a, b]", string lists with each
  // element quoted and escaped, sets as "[\"k\": v]" in canonical key order, an empty set "[:]".
  std::string text() const;
  std::string description() const { return text(); }

  std::size_t hashValue() const;

  friend bool operator==(const TelemetryAttributeValue&, const TelemetryAttributeValue&);

 private:
  // The control byte of every case but the in-place text is kHeapText + the case's Kind, so a
  // text in a block of its own is 16, a boolean 17, an integer 18, a double 19 and the heap
  // payloads 20-25. 26 is a text in a shared slab (see setText).
  static constexpr unsigned char kHeapText = AttributeValueText::kInlineEnd;
  static constexpr unsigned char kSharedText = kHeapText + 10;
  static constexpr unsigned char controlOf(Kind kind) {
    return static_cast<unsigned char>(kHeapText + static_cast<unsigned char>(kind));
  }
  unsigned char control() const { return text_.bytes_[15]; }
  bool holds(Kind kind) const { return control() == controlOf(kind); }
  // In-place texts, booleans and numbers: the 16 bytes are the whole value.
  bool byteCopyable() const {
    const unsigned char c = control();
    return c < kHeapText || (c > kHeapText && c <= controlOf(Kind::doubleValue));
  }
  template <typename T>
  const T* scalar() const {
    return std::launder(reinterpret_cast<const T*>(text_.bytes_));
  }
  template <typename T>
  void setScalar(T v, Kind kind) {
    ::new (static_cast<void*>(text_.bytes_)) T(v);
    text_.bytes_[15] = controlOf(kind);
  }
  template <typename T>
  static TelemetryAttributeValue makeScalar(T v, Kind kind) {
    TelemetryAttributeValue value;
    value.setScalar(v, kind);
    return value;
  }
  void* heap() const {
    void* p;
    std::memcpy(&p, text_.bytes_, sizeof p);
    return p;
  }
  template <typename T>
  const T* payload(Kind kind) const {
    return holds(kind) ? static_cast<const T*>(heap()) : nullptr;
  }
  void setHeap(void* p, Kind kind) {
    std::memcpy(text_.bytes_, &p, sizeof p);
    text_.bytes_[15] = controlOf(kind);
  }
  void setText(std::string_view text);
  void copyFrom(const TelemetryAttributeValue& other);
  void release() noexcept;

  AttributeValueText text_;
};

static_assert(sizeof(TelemetryAttributeValue) == 16);
static_assert(std::endian::native == std::endian::little, "the value layout reads lengths as little-endian words");

// Text form of an attribute map as the set case prints it ("[:]" when empty).
std::string attributesText(const TelemetryAttributes& attributes);

// Whether two maps hold the same entries in the same storage order with values of the same
// representation (doubles bit for bit, so -0.0 and 0.0 differ and NaN matches itself): one may
// stand in for the other anywhere, down to the JSON written for it.
bool identicalAttributes(const TelemetryAttributes& a, const TelemetryAttributes& b);

struct TelemetryResource {
  TelemetryAttributes attributes;
  friend bool operator==(const TelemetryResource&, const TelemetryResource&) = default;
};

struct TelemetryScope {
  std::string name;
  std::optional<std::string> version;
  std::optional<std::string> schemaUrl;
  std::optional<TelemetryAttributes> attributes;
  friend bool operator==(const TelemetryScope&, const TelemetryScope&) = default;
};

// Whether two scopes may stand in for each other down to the JSON written for them (their
// attributes compared as identicalAttributes does).
bool identicalScopes(const TelemetryScope& a, const TelemetryScope& b);

// A span's instrumentation scope, held once for all the spans that name it: a trace's spans come
// from a handful of scopes, and a copy of its own in each span would cost more than a hundred bytes
// a span. A plain value that cannot change in place; copies share one immutable scope, and equality
// compares the scopes.
class SharedTelemetryScope {
 public:
  SharedTelemetryScope() = default;  // the empty scope, without allocating
  SharedTelemetryScope(TelemetryScope scope);

  const TelemetryScope& get() const { return scope_ ? *scope_ : empty(); }
  const TelemetryScope& operator*() const { return get(); }
  const TelemetryScope* operator->() const { return &get(); }

  // `scope` as a shared value: this one when it holds an identical scope, else a copy, which this
  // becomes. Decoders keep one of these for the spans they decode one after another.
  SharedTelemetryScope share(const TelemetryScope& scope);
  // Whether both hold the very same stored scope.
  bool sharesStorageWith(const SharedTelemetryScope& other) const { return scope_ == other.scope_; }

  friend bool operator==(const SharedTelemetryScope& a, const SharedTelemetryScope& b) {
    return a.scope_ == b.scope_ || a.get() == b.get();
  }

 private:
  static const TelemetryScope& empty();

  std::shared_ptr<const TelemetryScope> scope_;
};

enum class TelemetrySpanKind { internal, server, client, producer, consumer };

// "internal", "server", "client", "producer", "consumer".
std::string_view spanKindText(TelemetrySpanKind kind);
// Exact, lower-case match only.
std::optional<TelemetrySpanKind> spanKindFromText(std::string_view text);

// ok, unset, or error with a description (empty for the other two cases). One pointer: to a
// shared constant for each case without a text, and to a block of its own only for an error that
// has a description, which few spans carry.
class TelemetryStatus {
 public:
  enum class Code : std::uint8_t { ok, unset, error };

  TelemetryStatus() noexcept = default;  // unset
  TelemetryStatus(const TelemetryStatus& other) : block_(other.owned() ? new Text(other.text()) : other.block_) {}
  TelemetryStatus(TelemetryStatus&& other) noexcept : block_(std::exchange(other.block_, &kUnset)) {}
  TelemetryStatus& operator=(const TelemetryStatus& other) {
    if (this != &other) {
      TelemetryStatus copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  TelemetryStatus& operator=(TelemetryStatus&& other) noexcept {
    TelemetryStatus moved(std::move(other));
    std::swap(block_, moved.block_);
    return *this;
  }
  ~TelemetryStatus() {
    if (owned()) delete &text();
  }

  static TelemetryStatus ok() noexcept { return TelemetryStatus(&kOk); }
  static TelemetryStatus unset() noexcept { return TelemetryStatus(&kUnset); }
  static TelemetryStatus error(std::string description) {
    if (description.empty()) return TelemetryStatus(&kError);
    return TelemetryStatus(new Text{{Code::error}, std::move(description)});
  }

  Code code() const { return block_->code; }
  bool isError() const { return code() == Code::error; }
  // The error's text; empty for ok and unset.
  const std::string& description() const { return owned() ? text().description : noText(); }
  // "ok", "unset" or "error"; the case key of the JSON form.
  std::string_view caseName() const;

  friend bool operator==(const TelemetryStatus& a, const TelemetryStatus& b) {
    return a.code() == b.code() && a.description() == b.description();
  }

 private:
  struct Case {
    Code code;
  };
  struct Text : Case {
    std::string description;
  };
  static const Case kOk;
  static const Case kUnset;
  static const Case kError;
  static const std::string& noText();

  explicit TelemetryStatus(const Case* block) noexcept : block_(block) {}
  bool owned() const { return block_ != &kOk && block_ != &kUnset && block_ != &kError; }
  const Text& text() const { return *static_cast<const Text*>(block_); }

  const Case* block_ = &kUnset;
};

static_assert(sizeof(TelemetryStatus) == sizeof(void*));

struct TelemetrySpanContext {
  TelemetryTraceId traceId;
  TelemetrySpanId spanId;
  TelemetryTraceFlags traceFlags;
  TelemetryTraceState traceState;
  bool isRemote = false;
  friend bool operator==(const TelemetrySpanContext&, const TelemetrySpanContext&) = default;
};

struct TelemetrySpan {
  struct Event {
    TelemetryDate timestamp = 0;
    std::string name;
    TelemetryAttributes attributes;
    friend bool operator==(const Event&, const Event&) = default;
  };

  struct Link {
    TelemetrySpanContext context;
    TelemetryAttributes attributes;
    friend bool operator==(const Link&, const Link&) = default;
  };

  TelemetryTraceId traceId;
  TelemetrySpanId spanId;
  // The small members sit together in one word rather than each padded to eight bytes: a loaded
  // trace holds one of these per span.
  TelemetryTraceFlags traceFlags;
  bool hasRemoteParent = false;
  bool hasEnded = false;
  TelemetrySpanKind kind = TelemetrySpanKind::internal;
  TelemetryTraceState traceState;
  std::optional<TelemetrySpanId> parentSpanId;
  TelemetryResource resource;
  SharedTelemetryScope instrumentationScope;
  std::string name;
  TelemetryDate startTime = 0;
  TelemetryAttributes attributes;
  std::vector<Event> events;
  std::vector<Link> links;
  TelemetryStatus status;
  TelemetryDate endTime = 0;
  std::int64_t totalRecordedEvents = 0;
  std::int64_t totalRecordedLinks = 0;
  std::int64_t totalAttributeCount = 0;

  friend bool operator==(const TelemetrySpan&, const TelemetrySpan&) = default;
};

}  // namespace zolva::tracekit

template <>
struct std::hash<zolva::tracekit::TelemetryTraceId> {
  std::size_t operator()(const zolva::tracekit::TelemetryTraceId& id) const noexcept {
    std::uint64_t h = id.idHi * 0x9E3779B97F4A7C15ull;
    h ^= id.idLo + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

template <>
struct std::hash<zolva::tracekit::TelemetrySpanId> {
  std::size_t operator()(const zolva::tracekit::TelemetrySpanId& id) const noexcept {
    std::uint64_t h = id.id;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
  }
};

template <>
struct std::hash<zolva::tracekit::TelemetryAttributeValue> {
  std::size_t operator()(const zolva::tracekit::TelemetryAttributeValue& v) const noexcept {
    return v.hashValue();
  }
};
