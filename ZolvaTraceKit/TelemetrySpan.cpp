/*
 * Stores, prints, parses, compares and hashes the span types. A string value goes in place, into a
 * slab filled by the current thread, or into a block of its own; lists and sets become typed heap
 * objects. The control byte records the form chosen, and copyFrom and release must read it just as
 * setText and setHeap wrote it. Printing, hashing and both kinds of comparison recurse through
 * nested values. Scopes are shared as immutable objects, with the empty scope held as a null
 * pointer.
 */
#include "ZolvaTraceKit/TelemetrySpan.h"

#include "ZolvaTraceKit/AttributeTextSlabs.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>
#include <bit>
#include <cstring>
#include <fmt/format.h>

#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

namespace zolva::tracekit {

namespace {

// Exactly 16 digits fill the 64 bits, so the shift never loses a digit. No sign, space or "0x"
// prefix is accepted: "000000000000001f" gives 31, while "1f" gives nullopt.
std::optional<std::uint64_t> parseHex64(std::string_view hex) {
  if (hex.size() != 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : hex) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

// A string the way a list prints it: in double quotes, with quotes, backslashes and control
// characters escaped.
void appendQuotedForList(std::string& out, std::string_view s) {
  out.push_back('"');
  // Read as unsigned, so bytes from 0x80 up (the parts of UTF-8 sequences) don't test as below
  // 0x20 and pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      // Single quotes are escaped too, although the text stands in double quotes.
      case '\'': out += "\\'"; break;
      case '\\': out += "\\\\"; break;
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:02x}}}", static_cast<unsigned>(c));
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

// Declared ahead because sets and values print each other recursively.
void appendText(std::string& out, const TelemetryAttributeValue& value);

void appendAttributesText(std::string& out, const TelemetryAttributes& attributes) {
  if (attributes.empty()) {
    // Distinguishes an empty map from an empty list, which prints as "[]".
    out += "[:]";
    return;
  }
  // Sorts pointers, leaving the map and its storage order untouched. Keys that compareCanonical
  // treats as equal keep the map's own order, so the output stays deterministic.
  std::vector<std::pair<const std::string*, const TelemetryAttributeValue*>> entries;
  entries.reserve(attributes.size());
  for (const auto& [key, value] : attributes) entries.emplace_back(&key, &value);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return platform::foundation::compareCanonical(*a.first, *b.first) < 0;
  });
  out.push_back('[');
  bool first = true;
  for (const auto& [key, value] : entries) {
    if (!first) out += ", ";
    first = false;
    appendQuotedForList(out, *key);
    out += ": ";
    appendText(out, *value);
  }
  out.push_back(']');
}

template <typename T, typename F>
void appendList(std::string& out, const std::vector<T>& items, F&& each) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    each(item);
  }
  out.push_back(']');
}

// Strings are quoted according to their container. A stringArray of a and b prints ["a", "b"], but
// an array holding two string values prints [a, b], because its elements come back through this
// function, where a string is written bare.
void appendText(std::string& out, const TelemetryAttributeValue& value) {
  using Kind = TelemetryAttributeValue::Kind;
  switch (value.kind()) {
    case Kind::string: out += value.asString()->view(); break;
    case Kind::boolValue: out += *value.asBool() ? "true" : "false"; break;
    case Kind::intValue: out += fmt::format("{}", *value.asInt()); break;
    case Kind::doubleValue: out += platform::foundation::shortestDoubleText(*value.asDouble()); break;
    case Kind::stringArray:
      appendList(out, *value.asStringArray(), [&](const std::string& e) { appendQuotedForList(out, e); });
      break;
    case Kind::boolArray: {
      const auto& items = *value.asBoolArray();
      out.push_back('[');
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i] ? "true" : "false";
      }
      out.push_back(']');
      break;
    }
    case Kind::intArray:
      appendList(out, *value.asIntArray(), [&](std::int64_t e) { out += fmt::format("{}", e); });
      break;
    case Kind::doubleArray:
      appendList(out, *value.asDoubleArray(),
                 [&](double e) { out += platform::foundation::shortestDoubleText(e); });
      break;
    case Kind::array:
      appendList(out, value.asArray()->values, [&](const TelemetryAttributeValue& e) { appendText(out, e); });
      break;
    case Kind::set: appendAttributesText(out, value.asSet()->labels); break;
  }
}

// Depends on order: mixing x then y generally gives a different result from y then x, so callers
// must feed equal values in the same sequence.
inline std::size_t mix(std::size_t seed, std::size_t v) {
  return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Starts from the entry count and follows the map's walk order, relying on the map being kept
// sorted for equal maps to hash alike.
std::size_t hashAttributes(const TelemetryAttributes& attributes) {
  std::size_t h = attributes.size();
  for (const auto& [key, value] : attributes) {
    h = mix(h, std::hash<std::string>{}(key));
    h = mix(h, value.hashValue());
  }
  return h;
}

}  // namespace

std::string TelemetryTraceId::text() const {
  std::string out;
  appendText(out);
  return out;
}

void TelemetryTraceId::appendText(std::string& out) const {
  char hi[16];
  char lo[16];
  platform::foundation::hex016(idHi, hi);
  platform::foundation::hex016(idLo, lo);
  // The buffers hold exactly 16 digits with no terminator, so the lengths are passed explicitly.
  out.append(hi, sizeof hi).append(lo, sizeof lo);
}

std::optional<TelemetryTraceId> TelemetryTraceId::fromText(std::string_view hex) {
  // Checked before splitting, so both halves have 16 digits. The first half becomes idHi, the most
  // significant part.
  if (hex.size() != 32) return std::nullopt;
  auto hi = parseHex64(hex.substr(0, 16));
  auto lo = parseHex64(hex.substr(16));
  if (!hi || !lo) return std::nullopt;
  return TelemetryTraceId{*hi, *lo};
}

std::string TelemetrySpanId::text() const { return platform::foundation::hex016(id); }

std::optional<TelemetrySpanId> TelemetrySpanId::fromText(std::string_view hex) {
  auto v = parseHex64(hex);
  if (!v) return std::nullopt;
  return TelemetrySpanId{*v};
}

bool operator==(const TelemetryAttributeArray& a, const TelemetryAttributeArray& b) {
  return a.values == b.values;
}

bool operator==(const TelemetryAttributeSet& a, const TelemetryAttributeSet& b) {
  return a.labels == b.labels;
}

// Values of different kinds are never equal, so int 1 differs from double 1.0. Where a text is
// stored doesn't matter: slab and own-block texts both report Kind::string and compare by their
// bytes. Doubles follow ==, so 0.0 equals -0.0 and NaN differs from itself; identicalValues is the
// bitwise test.
bool operator==(const TelemetryAttributeValue& a, const TelemetryAttributeValue& b) {
  using Kind = TelemetryAttributeValue::Kind;
  const Kind kind = a.kind();
  if (kind != b.kind()) return false;
  switch (kind) {
    case Kind::string: return a.asString()->view() == b.asString()->view();
    case Kind::boolValue: return *a.asBool() == *b.asBool();
    case Kind::intValue: return *a.asInt() == *b.asInt();
    case Kind::doubleValue: return *a.asDouble() == *b.asDouble();
    case Kind::stringArray: return *a.asStringArray() == *b.asStringArray();
    case Kind::boolArray: return *a.asBoolArray() == *b.asBoolArray();
    case Kind::intArray: return *a.asIntArray() == *b.asIntArray();
    case Kind::doubleArray: return *a.asDoubleArray() == *b.asDoubleArray();
    case Kind::array: return *a.asArray() == *b.asArray();
    case Kind::set: return *a.asSet() == *b.asSet();
  }
  return false;
}

namespace {

// Texts too long to sit in a value but short enough to be common (ids, model names, paths) are
// packed into shared slabs instead of one heap block each: a loaded trace holds millions of them,
// and a block of its own costs 8 to 23 bytes more than the text. A slab is aligned to its size, so
// a text finds its slab from its own address; the slab counts the texts in it (plus one while a
// thread still fills it) and goes away with the last. Slab space is never reused, so a slab lives
// as long as its longest-lived text.
constexpr std::size_t kSlabBytes = 32 * 1024;
// Longer texts get their own block. The limit also bounds waste: a slab is left for a new one when
// it has less room than the text needs, so at most 511 bytes at its end go unused.
constexpr std::size_t kSlabTextLimit = 512;

// Header at the start of each slab, with the text bytes right after it. `refs` may change from any
// thread, while `used` is touched just by the thread filling the slab and needs no atomic.
struct TextSlab {
  std::atomic<std::uint32_t> refs;
  std::uint32_t used;
};

// Clears the low 15 bits: a text at 0x1234a0c0 lies in the slab at 0x12348000. Valid only for a
// pointer that SlabCursor::take returned; an own-block text would yield a meaningless address.
TextSlab* slabOf(const void* text) {
  return reinterpret_cast<TextSlab*>(reinterpret_cast<std::uintptr_t>(text) & ~std::uintptr_t{kSlabBytes - 1});
}

// A statistic that guards no other data, hence the relaxed ordering wherever it is used.
std::atomic<std::size_t> liveSlabs{0};

void dropSlab(TextSlab* slab) noexcept {
  // fetch_sub returns the count before the drop, so 1 means this was the last reference.
  // Acquire-release ordering makes other threads' earlier use of the slab happen before it is
  // freed.
  if (slab->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    slab->~TextSlab();
    std::free(slab);
    liveSlabs.fetch_sub(1, std::memory_order_relaxed);
  }
}

// The slab this thread fills.
struct SlabCursor {
  TextSlab* current = nullptr;
  SlabCursor() = default;
  // A copy would drop the same reference twice.
  SlabCursor(const SlabCursor&) = delete;
  SlabCursor& operator=(const SlabCursor&) = delete;
  // Runs at thread exit and gives up just the thread's own reference; texts still held elsewhere
  // keep the slab alive.
  ~SlabCursor() { release(); }
  void release() {
    if (current) dropSlab(std::exchange(current, nullptr));
  }
  // Hands out `size` bytes and counts one reference for them, which the caller must pair with a
  // dropSlab. Texts are packed without padding, since bytes need no alignment. `size` must fit in
  // a fresh slab after its header; setText ensures this by sending at most kSlabTextLimit bytes.
  char* take(std::size_t size) {
    if (!current || kSlabBytes - current->used < size) {
      // Aligning the block to its own size is what lets slabOf find the header by masking.
      void* raw = std::aligned_alloc(kSlabBytes, kSlabBytes);
      if (!raw) throw std::bad_alloc();
      liveSlabs.fetch_add(1, std::memory_order_relaxed);
      // The old slab is let go after the new allocation succeeds, so a bad_alloc leaves the cursor
      // as it was.
      release();
      current = ::new (raw) TextSlab{};
      // The thread's own reference. Without it, dropping the last text would free a slab that
      // `current` still points to.
      current->refs.store(1, std::memory_order_relaxed);
      current->used = sizeof(TextSlab);
    }
    char* text = reinterpret_cast<char*>(current) + current->used;
    current->used += static_cast<std::uint32_t>(size);
    // Relaxed is enough, because the cursor's reference already keeps the slab alive.
    current->refs.fetch_add(1, std::memory_order_relaxed);
    return text;
  }
};

// One per thread, so filling a slab takes no lock. A text may still be copied or dropped on
// another thread, since that touches just the atomic count.
thread_local SlabCursor slabCursor;

}  // namespace

// Texts already in the slab stay valid. The next text that needs a slab on this thread starts a
// new one, leaving the rest of the old one unused.
void releaseThreadTextSlab() { slabCursor.release(); }

std::size_t liveTextSlabCount() { return liveSlabs.load(std::memory_order_relaxed); }

// Overwrites the bytes without freeing what they held, so it may be called only on a value that
// owns nothing. 15 bytes stay in place, 16 to 512 go to a slab and 513 or more to their own block.
// The control byte is written after the allocation, so if that throws the value is still the empty
// text and owns nothing.
void TelemetryAttributeValue::setText(std::string_view text) {
  if (text.size() < AttributeValueText::kInlineEnd) {
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!text.empty()) std::memcpy(text_.bytes_, text.data(), text.size());
    text_.bytes_[15] = static_cast<unsigned char>(text.size());
    return;
  }
  const bool shared = text.size() <= kSlabTextLimit;
  char* heap = shared ? slabCursor.take(text.size()) : static_cast<char*>(::operator new(text.size()));
  std::memcpy(heap, text.data(), text.size());
  std::memcpy(text_.bytes_, &heap, sizeof heap);
  const std::uint64_t size = text.size() & AttributeValueText::kSizeMask;
  std::memcpy(text_.bytes_ + 8, &size, sizeof size);
  // Must follow the length: that write covers bytes 8 to 15, and its top byte would wipe the
  // control byte.
  text_.bytes_[15] = shared ? kSharedText : kHeapText;
}

// Expects `this` to own nothing, as in the copy constructor. Lists and sets are copied deeply, so
// the two values share no payload object.
void TelemetryAttributeValue::copyFrom(const TelemetryAttributeValue& other) {
  switch (other.kind()) {
    case Kind::string:
      if (other.control() == kSharedText) {
        // The copy points at the same bytes and counts as one more text in the slab. `other` holds
        // a reference throughout, so a relaxed increment suffices.
        slabOf(other.heap())->refs.fetch_add(1, std::memory_order_relaxed);
        text_ = other.text_;
      } else {
        // A text in its own block has a single owner, so it is duplicated into a new block.
        setText(other.asString()->view());
      }
      break;
    case Kind::stringArray: setHeap(new std::vector<std::string>(*other.asStringArray()), Kind::stringArray); break;
    case Kind::boolArray: setHeap(new std::vector<bool>(*other.asBoolArray()), Kind::boolArray); break;
    case Kind::intArray: setHeap(new std::vector<std::int64_t>(*other.asIntArray()), Kind::intArray); break;
    case Kind::doubleArray: setHeap(new std::vector<double>(*other.asDoubleArray()), Kind::doubleArray); break;
    case Kind::array: setHeap(new TelemetryAttributeArray(*other.asArray()), Kind::array); break;
    case Kind::set: setHeap(new TelemetryAttributeSet(*other.asSet()), Kind::set); break;
    default: text_ = other.text_; break;
  }
}

// Frees the payload but leaves the bytes as they were, so it must run once, at the end of the
// value's life. The destructor skips it for byteCopyable values; an in-place text also reports
// Kind::string, and its characters would be taken here for a pointer.
void TelemetryAttributeValue::release() noexcept {
  void* p = heap();
  switch (kind()) {
    case Kind::string:
      if (control() == kSharedText) {
        dropSlab(slabOf(p));
      } else {
        ::operator delete(p);
      }
      break;
    // Each payload is deleted as the exact type its make function or copyFrom allocated; a new
    // case needs matching lines in both places.
    case Kind::stringArray: delete static_cast<std::vector<std::string>*>(p); break;
    case Kind::boolArray: delete static_cast<std::vector<bool>*>(p); break;
    case Kind::intArray: delete static_cast<std::vector<std::int64_t>*>(p); break;
    case Kind::doubleArray: delete static_cast<std::vector<double>*>(p); break;
    case Kind::array: delete static_cast<TelemetryAttributeArray*>(p); break;
    case Kind::set: delete static_cast<TelemetryAttributeSet*>(p); break;
    default: break;
  }
}

TelemetryAttributeValue TelemetryAttributeValue::makeString(std::string_view v) {
  TelemetryAttributeValue value;
  value.setText(v);
  return value;
}
// Moves the vector into a heap object that the value owns from setHeap on. The other list and set
// builders work the same way.
TelemetryAttributeValue TelemetryAttributeValue::makeStringArray(std::vector<std::string> v) {
  TelemetryAttributeValue value;
  value.setHeap(new std::vector<std::string>(std::move(v)), Kind::stringArray);
  return value;
}
TelemetryAttributeValue TelemetryAttributeValue::makeBoolArray(std::vector<bool> v) {
  TelemetryAttributeValue value;
  value.setHeap(new std::vector<bool>(std::move(v)), Kind::boolArray);
  return value;
}
TelemetryAttributeValue TelemetryAttributeValue::makeIntArray(std::vector<std::int64_t> v) {
  TelemetryAttributeValue value;
  value.setHeap(new std::vector<std::int64_t>(std::move(v)), Kind::intArray);
  return value;
}
TelemetryAttributeValue TelemetryAttributeValue::makeDoubleArray(std::vector<double> v) {
  TelemetryAttributeValue value;
  value.setHeap(new std::vector<double>(std::move(v)), Kind::doubleArray);
  return value;
}
TelemetryAttributeValue TelemetryAttributeValue::makeArray(std::vector<TelemetryAttributeValue> values) {
  TelemetryAttributeValue value;
  value.setHeap(new TelemetryAttributeArray{std::move(values)}, Kind::array);
  return value;
}
TelemetryAttributeValue TelemetryAttributeValue::makeSet(TelemetryAttributes labels) {
  TelemetryAttributeValue value;
  value.setHeap(new TelemetryAttributeSet{std::move(labels)}, Kind::set);
  return value;
}

std::string_view TelemetryAttributeValue::caseName(Kind kind) {
  switch (kind) {
    case Kind::string: return "string";
    case Kind::boolValue: return "bool";
    case Kind::intValue: return "int";
    case Kind::doubleValue: return "double";
    case Kind::stringArray: return "stringArray";
    case Kind::boolArray: return "boolArray";
    case Kind::intArray: return "intArray";
    case Kind::doubleArray: return "doubleArray";
    case Kind::array: return "array";
    case Kind::set: return "set";
  }
  // Reached only for a number outside the enum.
  return "string";
}

std::string TelemetryAttributeValue::text() const {
  std::string out;
  appendText(out, *this);
  return out;
}

std::size_t TelemetryAttributeValue::hashValue() const {
  using Kind = TelemetryAttributeValue::Kind;
  // Seeding with the kind separates cases with equal contents: an empty stringArray hashes to 4,
  // an empty boolArray to 5.
  std::size_t h = static_cast<std::size_t>(kind());
  switch (kind()) {
    case Kind::string: return mix(h, std::hash<std::string_view>{}(asString()->view()));
    case Kind::boolValue: return mix(h, *asBool() ? 1 : 0);
    case Kind::intValue: return mix(h, std::hash<std::int64_t>{}(*asInt()));
    // std::hash gives 0.0 and -0.0 the same result, in step with operator== treating them as
    // equal.
    case Kind::doubleValue: return mix(h, std::hash<double>{}(*asDouble()));
    case Kind::stringArray:
      for (const auto& e : *asStringArray()) h = mix(h, std::hash<std::string>{}(e));
      return h;
    case Kind::boolArray:
      for (bool e : *asBoolArray()) h = mix(h, e ? 1 : 0);
      return h;
    case Kind::intArray:
      for (auto e : *asIntArray()) h = mix(h, std::hash<std::int64_t>{}(e));
      return h;
    case Kind::doubleArray:
      for (auto e : *asDoubleArray()) h = mix(h, std::hash<double>{}(e));
      return h;
    case Kind::array:
      for (const auto& e : asArray()->values) h = mix(h, e.hashValue());
      return h;
    case Kind::set: return mix(h, hashAttributes(asSet()->labels));
  }
  return h;
}

namespace {

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Stricter than operator== for doubles, including those nested in lists and sets; the remaining
// kinds hold no doubles and fall back to it.
bool identicalValues(const TelemetryAttributeValue& a, const TelemetryAttributeValue& b) {
  using Kind = TelemetryAttributeValue::Kind;
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::doubleValue: return sameBits(*a.asDouble(), *b.asDouble());
    case Kind::doubleArray:
      return std::ranges::equal(*a.asDoubleArray(), *b.asDoubleArray(), sameBits);
    case Kind::array:
      return std::ranges::equal(a.asArray()->values, b.asArray()->values, identicalValues);
    case Kind::set: return identicalAttributes(a.asSet()->labels, b.asSet()->labels);
    default: return a == b;
  }
}

}  // namespace

bool identicalAttributes(const TelemetryAttributes& a, const TelemetryAttributes& b) {
  // Shared storage settles the answer without walking the entries.
  if (a.sharesStorageWith(b)) return true;
  const auto x = a.storage();
  const auto y = b.storage();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Compares position by position, so equal entries stored in a different order don't count as
    // identical.
    if (!(x.key(i) == y.key(i)) || !identicalValues(x.value(i), y.value(i))) return false;
  }
  return true;
}

bool identicalScopes(const TelemetryScope& a, const TelemetryScope& b) {
  if (a.name != b.name || a.version != b.version || a.schemaUrl != b.schemaUrl) return false;
  // Absent attributes and a present but empty map are different.
  if (a.attributes.has_value() != b.attributes.has_value()) return false;
  return !a.attributes || identicalAttributes(*a.attributes, *b.attributes);
}

SharedTelemetryScope::SharedTelemetryScope(TelemetryScope scope) {
  // A scope identical to the empty one leaves scope_ null, so it costs no allocation and all empty
  // scopes share storage.
  if (!identicalScopes(scope, empty())) scope_ = std::make_shared<const TelemetryScope>(std::move(scope));
}

// Compares with the last scope kept, not with all earlier ones: the run A, A, B, A allocates three
// times, the second A reusing the first. Values handed out before keep their own scope alive when
// this one moves on.
SharedTelemetryScope SharedTelemetryScope::share(const TelemetryScope& scope) {
  if (!identicalScopes(scope, get())) *this = SharedTelemetryScope(scope);
  return *this;
}

const TelemetryScope& SharedTelemetryScope::empty() {
  // Never destroyed, so references from get() stay usable even in destructors that run at program
  // exit.
  static const TelemetryScope* const none = new TelemetryScope();
  return *none;
}

std::string attributesText(const TelemetryAttributes& attributes) {
  std::string out;
  appendAttributesText(out, attributes);
  return out;
}

std::string_view spanKindText(TelemetrySpanKind kind) {
  switch (kind) {
    case TelemetrySpanKind::internal: return "internal";
    case TelemetrySpanKind::server: return "server";
    case TelemetrySpanKind::client: return "client";
    case TelemetrySpanKind::producer: return "producer";
    case TelemetrySpanKind::consumer: return "consumer";
  }
  return "internal";
}

// Reverses spanKindText for the five names. Unknown text gives nullopt, not a default kind, so the
// caller decides what it means.
std::optional<TelemetrySpanKind> spanKindFromText(std::string_view text) {
  if (text == "internal") return TelemetrySpanKind::internal;
  if (text == "server") return TelemetrySpanKind::server;
  if (text == "client") return TelemetrySpanKind::client;
  if (text == "producer") return TelemetrySpanKind::producer;
  if (text == "consumer") return TelemetrySpanKind::consumer;
  return std::nullopt;
}

// The addresses of these three matter, not just their codes: owned() compares pointers with them
// to decide whether a block must be deleted. constinit has them ready before any dynamic
// initialization, so a global status can use them.
constinit const TelemetryStatus::Case TelemetryStatus::kOk{Code::ok};
constinit const TelemetryStatus::Case TelemetryStatus::kUnset{Code::unset};
constinit const TelemetryStatus::Case TelemetryStatus::kError{Code::error};

// Gives description() something to refer to when the block is a bare Case with no string in it.
const std::string& TelemetryStatus::noText() {
  static const std::string empty;
  return empty;
}

std::string_view TelemetryStatus::caseName() const {
  switch (code()) {
    case Code::ok: return "ok";
    case Code::unset: return "unset";
    case Code::error: return "error";
  }
  return "unset";
}

}  // namespace zolva::tracekit
