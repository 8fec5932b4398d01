// The one-pass reader's code, compiled once for each of simdjson's kernels: each unit
// TraceFileOnePass<Kernel>.cpp defines, before it includes this,
//   ZOLVA_ONE_PASS_KERNEL   simdjson's namespace of the kernel (haswell, ...), or nothing for
//                           the one the build's own flags give
//   ZOLVA_ONE_PASS_TARGET   the kernel's instruction sets as a target string ("avx2,..."), or
//                           nothing for the build's own
//   ZOLVA_ONE_PASS_ENTRY    the OnePassKernel it defines (TraceFileOnePassKernels.h)
// simdjson builds its on-demand front end for the kernel it is told is built in, from code that
// assumes that kernel's instructions, so the whole of simdjson and this reader are compiled under
// that kernel's target. Everything else (the standard library, the kit's own headers) is included
// before the target takes effect, so that their inline functions, which other units share, stay
// plain x86-64; the reader's own functions are this unit's alone (an unnamed namespace).
// Nothing here may be included by any other file.

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <ranges>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__x86_64__)
#include <cpuid.h>
#include <x86intrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <byteswap.h>
#endif
#if __has_include(<strings.h>)
#include <strings.h>
#endif

#include "ZolvaTraceKit/TraceFileOnePass.h"
#include "ZolvaTraceKit/TraceFileOnePassKernels.h"

#if !defined(ZOLVA_ONE_PASS_ENTRY)
#error "define the kernel to compile the reader for"
#endif

#define ZOLVA_ONE_PASS_STRINGIFY_(x) #x
#define ZOLVA_ONE_PASS_STRINGIFY(x) ZOLVA_ONE_PASS_STRINGIFY_(x)

#if defined(ZOLVA_ONE_PASS_TARGET)
#if defined(__clang__)
_Pragma(ZOLVA_ONE_PASS_STRINGIFY(clang attribute push(__attribute__((target(ZOLVA_ONE_PASS_TARGET))), apply_to = function)))
#else
_Pragma("GCC push_options") _Pragma(ZOLVA_ONE_PASS_STRINGIFY(GCC target(ZOLVA_ONE_PASS_TARGET)))
#endif
#endif

#if defined(ZOLVA_ONE_PASS_KERNEL)
#define SIMDJSON_BUILTIN_IMPLEMENTATION ZOLVA_ONE_PASS_KERNEL
#endif
#if defined(ZOLVA_ONE_PASS_TARGET)
// The standard templates simdjson's front end builds on (std::pair under its fields) were included
// before the target and may not have its code forced into them; the compiler still inlines
// wherever the target allows.
#define simdjson_inline inline
#endif
#include <simdjson.h>

// GCC's scalar replacement turns the map builder's member count and its neighbour into one vector,
// whose 16-byte reload after the 8-byte store of each member waits for that store to land: a fifth
// of the attribute loop. Without it the count stays a plain register.
#if defined(__GNUC__) && !defined(__clang__)
#define ZOLVA_ONE_PASS_NO_PAIRED_COUNTERS __attribute__((optimize("no-tree-sra")))
#else
#define ZOLVA_ONE_PASS_NO_PAIRED_COUNTERS
#endif

namespace zolva::tracekit::detail {

namespace {

namespace od = simdjson::ondemand;

// Thrown wherever the document leaves the written form. The reader gives no errors of its own:
// whatever it does not take, the tree decoder decodes or reports.
struct NotTaken {};

[[noreturn]] void notTaken() { throw NotTaken{}; }

template <typename T>
T take(simdjson::simdjson_result<T>&& result) {
  T value;
  if (std::move(result).get(value) != simdjson::SUCCESS) notTaken();
  return value;
}

// Attribute values nest through arrays and sets (four JSON levels a step). Deeper ones go to the
// tree decoder, which bounds the whole document's depth, so this reader's recursion stays shallow.
constexpr int kMaxValueDepth = 32;

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// The first quote, backslash or control character from `p` on, in a string's text; `nonAscii` is
// set when a byte before it is not ASCII (and left as it was otherwise). A text runs at the latest
// to the zero bytes of the padding after the document, which stop the scan, so the scan needs no
// check that the text closes. Sixteen bytes at a time where SSE2 is there (every x86-64): the reads
// may pass the stop by up to fifteen bytes, which the padding covers.
[[gnu::always_inline]] inline const char* textStop(const char* p, bool& nonAscii) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i lastControl = _mm_set1_epi8(0x1F);
  for (;; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(stops));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    if (hits != 0) {
      const unsigned at = static_cast<unsigned>(__builtin_ctz(hits));
      if ((high & ((1u << at) - 1)) != 0) nonAscii = true;
      return p + at;
    }
    if (high != 0) nonAscii = true;
  }
#else
  while (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) {
    if (static_cast<unsigned char>(*p) >= 0x80) nonAscii = true;
    ++p;
  }
  return p;
#endif
}

// Whether a text's bytes from `begin` to `end`, which hold some that are not ASCII, are UTF-8.
// Outside texts a document in the written form holds only the ASCII bytes of its grammar, so its
// texts are all of it that needs this check.
bool utf8Text(const char* begin, const char* end) {
  return simdjson::validate_utf8(begin, static_cast<std::size_t>(end - begin));
}

// The value of a hexadecimal digit, or -1.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A string with escapes, unescaped as the parser unescapes it: from its text at `text` (after the
// opening quote) whose first backslash is at `q`, into `out`; `end` is set after the closing quote.
// Only the two-character escapes and \u escapes of characters outside the surrogates are taken,
// where the parser's rules are plain; anything else is false, for the general path to decide.
bool unescapedText(const char* text, const char* q, std::string& out, const char*& end, bool nonAscii) {
  out.assign(text, q);
  for (;;) {
    if (*q == '"') {
      // The escapes are ASCII, so the text's own bytes tell whether it is UTF-8.
      if (nonAscii && !utf8Text(text, q)) return false;
      end = q + 1;
      return true;
    }
    if (*q != '\\') return false;  // a control character, which JSON texts may not hold
    char c = 0;
    switch (q[1]) {
      case '"': c = '"'; break;
      case '\\': c = '\\'; break;
      case '/': c = '/'; break;
      case 'b': c = '\b'; break;
      case 'f': c = '\f'; break;
      case 'n': c = '\n'; break;
      case 'r': c = '\r'; break;
      case 't': c = '\t'; break;
      case 'u': {
        std::uint32_t point = 0;
        for (int i = 2; i < 6; ++i) {
          const int digit = hexDigit(q[i]);
          if (digit < 0) return false;
          point = point * 16 + static_cast<std::uint32_t>(digit);
        }
        if (point >= 0xD800 && point <= 0xDFFF) return false;
        if (point < 0x80) {
          out.push_back(static_cast<char>(point));
        } else if (point < 0x800) {
          out.push_back(static_cast<char>(0xC0 | (point >> 6)));
          out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
        } else {
          out.push_back(static_cast<char>(0xE0 | (point >> 12)));
          out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
          out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
        }
        q += 6;
        break;
      }
      default: return false;
    }
    if (c != 0) {
      out.push_back(c);
      q += 2;
    }
    const char* next = textStop(q, nonAscii);
    out.append(q, next);
    q = next;
  }
}

// The text of a string from after its opening quote, with its escapes undone; `end` is set after
// the closing quote. A text without escapes is its own bytes; one with them is unescaped into this
// thread's scratch, valid until the next such text. False for escapes left to the general path.
bool writtenTextAt(const char* text, std::string_view& out, const char*& end) {
  bool nonAscii = false;
  const char* q = textStop(text, nonAscii);
  if (*q == '"') {
    if (nonAscii && !utf8Text(text, q)) return false;
    out = std::string_view(text, static_cast<std::size_t>(q - text));
    end = q + 1;
    return true;
  }
  if (*q != '\\') return false;
  thread_local std::string unescaped;
  if (!unescapedText(text, q, unescaped, end, nonAscii)) return false;
  out = unescaped;
  return true;
}

// What may follow a number token in a document stage 1 has accepted (the iterator's route).
bool endsNumber(char c) { return c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A JSON integer in its plain form, read straight from the input: an optional minus sign, then 1 to
// `maxDigits` digits (at most 19, so that the magnitude fits) without a leading zero; "-0" is left
// to the general path. `end` is set where the digits stop; the caller checks what follows. Within
// these bounds the parser classifies the number as a 64-bit integer and reads the same value.
// The number readers here give their value through `out` and say by their result whether they
// read one: an optional result, handed back through memory, is reloaded whole before its last
// byte's store has landed, which stalls every call.
bool plainInteger(const char* p, int maxDigits, const char*& end, std::int64_t& out) {
  const bool negative = *p == '-';
  const char* digits = p + (negative ? 1 : 0);
  const char* q = digits;
  std::uint64_t magnitude = 0;
  while (*q >= '0' && *q <= '9') {
    if (q - digits == maxDigits) return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*q - '0');
    ++q;
  }
  const auto count = q - digits;
  if (count == 0 || (*digits == '0' && (count > 1 || negative))) return false;
  end = q;
  const auto n = static_cast<std::int64_t>(magnitude);
  out = negative ? -n : n;
  return true;
}

// A JSON integer without a sign and up to 2^64 - 1, read straight from the input like plainInteger:
// the parser classifies it as a 64-bit integer of either sign and reads the same value.
bool plainUnsigned(const char* p, const char*& end, std::uint64_t& out) {
  const char* q = p;
  std::uint64_t n = 0;
  while (*q >= '0' && *q <= '9') {
    if (q - p == 20 || __builtin_mul_overflow(n, 10u, &n) ||
        __builtin_add_overflow(n, static_cast<std::uint64_t>(*q - '0'), &n)) {
      return false;
    }
    ++q;
  }
  const auto count = q - p;
  if (count == 0 || (*p == '0' && count > 1)) return false;
  end = q;
  out = n;
  return true;
}

double readDecimal(od::value& value);  // below, beside plainDecimal

// The number rules of the tree decoder, for the numbers it accepts. Each number is classified first
// and then read by the getter of its kind, which checks it strictly (the combined get_number reads
// some long decimals wrongly in this simdjson).
std::uint64_t readUInt64(od::value& value) {
  // The common written form, read from the input; the value is left for the iterator to step over.
  const char* end = nullptr;
  if (std::uint64_t n = 0; plainUnsigned(value.raw_json_token().data(), end, n) && endsNumber(*end)) return n;
  switch (take(value.get_number_type())) {
    case od::number_type::unsigned_integer: return take(value.get_uint64());
    case od::number_type::signed_integer: {
      const std::int64_t n = take(value.get_int64());
      if (n < 0) notTaken();
      return static_cast<std::uint64_t>(n);
    }
    case od::number_type::floating_point_number: {
      const double d = readDecimal(value);
      if (!(d >= 0 && d < kTwoTo64) || std::trunc(d) != d) notTaken();
      return static_cast<std::uint64_t>(d);
    }
  }
  notTaken();
}

std::int64_t readInt64(od::value& value) {
  const char* end = nullptr;
  if (std::int64_t n = 0; plainInteger(value.raw_json_token().data(), 18, end, n) && endsNumber(*end)) return n;
  switch (take(value.get_number_type())) {
    case od::number_type::signed_integer: return take(value.get_int64());
    case od::number_type::unsigned_integer: notTaken();
    case od::number_type::floating_point_number: {
      const double d = readDecimal(value);
      if (!(d >= -kTwoTo63 && d < kTwoTo63) || std::trunc(d) != d) notTaken();
      return static_cast<std::int64_t>(d);
    }
  }
  notTaken();
}

// Whether the eight bytes at `p` are all ASCII digits, and their value as a decimal number: eight
// digits at once rather than one at a time. The reads may pass the number's end, which the
// document's bytes or its padding cover.
inline bool eightDigitsAt(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return ((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
         0x3333333333333333ull;
}

inline std::uint64_t eightDigitsValue(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  v = (v & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
  v = (v & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
  return (v & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32;
}

// A JSON number with a fraction or an exponent, read straight from the input by the steps the tree
// decoder's parser takes (its number reader, parse_number and write_float): its digits and exponent
// are gathered in this one scan, as that reader gathers them, and handed to the same conversion, or,
// where that reader takes its slow path, to that same slow path; so both give the same double.
// (The on-demand parser's own reader miscounts the digits after "0." in this simdjson and gives
// other doubles for more than 19 of them.) Integers (whose reading goes through the 64-bit integer
// cases) and anything the parser refuses give false and go the general way. `end` is where the
// number stops.
bool plainDecimal(const char* at, const char*& end, double& out) {
  namespace np = simdjson::builtin::numberparsing;
  const auto* src = reinterpret_cast<const std::uint8_t*>(at);
  const bool negative = *src == '-';
  const std::uint8_t* digits = src + (negative ? 1 : 0);
  const std::uint8_t* p = digits;
  std::uint64_t i = 0;
  // Wraps past 19 significant digits, which `manyDigits` then flags; eight digits at once give the
  // same wrapped value.
  auto digit = [](std::uint8_t c, std::uint64_t& n) {
    const auto d = static_cast<std::uint8_t>(c - '0');
    if (d > 9) return false;
    n = 10 * n + d;
    return true;
  };
  auto digits8 = [](const std::uint8_t*& at, std::uint64_t& n) {
    while (eightDigitsAt(at)) {
      n = n * 100000000 + eightDigitsValue(at);
      at += 8;
    }
  };
  if (!digit(*p, i)) return false;
  ++p;
  const bool leadingZero = i == 0;
  if (!leadingZero) {
    digits8(p, i);
    while (digit(*p, i)) ++p;
  }
  bool decimal = false;
  std::int64_t exponent = 0;
  const bool point = *p == '.';
  if (point) {
    ++p;
    const std::uint8_t* fraction = p;
    digits8(p, i);
    while (digit(*p, i)) ++p;
    if (p == fraction) return false;
    exponent = -(p - fraction);
    decimal = true;
  }
  // The digits from the first that is not zero on, which the sum holds exactly up to 19 of; the
  // parser reads a number with more by its slow path.
  bool manyDigits = false;
  if (p - digits - (point ? 1 : 0) > 19) {
    const std::uint8_t* first = digits;
    while (*first == '0' || *first == '.') ++first;
    const bool pointAfterFirst = point && !leadingZero;
    manyDigits = p - first - (pointAfterFirst ? 1 : 0) > 19;
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    const bool exponentNegative = *p == '-';
    if (exponentNegative || *p == '+') ++p;
    const std::uint8_t* exponentDigits = p;
    std::uint64_t e = 0;
    while (digit(*p, e)) ++p;
    if (p == exponentDigits) return false;
    // Past 18 digits, leading zeros aside, the parser takes the largest exponent it knows, which
    // gives zero or infinity either way.
    if (p - exponentDigits > 18) {
      while (*exponentDigits == '0') ++exponentDigits;
      if (p - exponentDigits > 18) e = 999999999999999999;
    }
    exponent += exponentNegative ? -static_cast<std::int64_t>(e) : static_cast<std::int64_t>(e);
    decimal = true;
  }
  if (!decimal || simdjson::builtin::jsoncharutils::is_not_structural_or_whitespace(*p)) return false;
  double d = 0;
  if (manyDigits) {
    if (!np::parse_float_fallback(src, &d)) return false;
  } else if (exponent < simdjson::internal::smallest_power || exponent > simdjson::internal::largest_power) {
    // Too small for any double, or a zero; anything else is infinite, which the parser refuses.
    if (exponent > simdjson::internal::largest_power && i != 0) return false;
    d = negative ? -0.0 : 0.0;
  } else if (!np::compute_float_64(exponent, i, negative, d) && !np::parse_float_fallback(src, &d)) {
    return false;
  }
  end = reinterpret_cast<const char*>(p);
  out = d;
  return true;
}

// A number with a fraction or an exponent, which plainDecimal reads whenever the tree decoder's
// parser does; what it does not read is left to the tree decoder (the on-demand getter would read
// some of it otherwise).
double readDecimal(od::value& value) {
  const char* end = nullptr;
  double d = 0;
  if (!plainDecimal(value.raw_json_token().data(), end, d) || !endsNumber(*end)) notTaken();
  return d;
}

double readDouble(od::value& value) {
  // The common written form, read from the input; the value is left for the iterator to step over.
  const char* end = nullptr;
  const char* start = value.raw_json_token().data();
  if (double d = 0; plainDecimal(start, end, d) && endsNumber(*end)) return d;
  // Integers the parser reads as 64-bit integers, whose double the general path takes.
  if (std::int64_t n = 0; plainInteger(start, 18, end, n) && endsNumber(*end)) return static_cast<double>(n);
  switch (take(value.get_number_type())) {
    case od::number_type::signed_integer: return static_cast<double>(take(value.get_int64()));
    case od::number_type::unsigned_integer: return static_cast<double>(take(value.get_uint64()));
    case od::number_type::floating_point_number: break;  // plainDecimal reads every one the tree decoder does
  }
  notTaken();
}

// A string without escapes is its own text, taken from the input without the copy unescaping makes
// (stage 1 has checked its bytes already); others are unescaped.
std::string_view readString(od::value& value) {
  const std::string_view token = value.raw_json_token();  // the string, then any blanks
  const std::size_t close = token.find_last_of('"');
  if (token.size() >= 2 && token[0] == '"' && close != 0 && close != std::string_view::npos) {
    const std::string_view text = token.substr(1, close - 1);
    if (text.find('\\') == std::string_view::npos) {
      (void)take(value.get_raw_json_string());
      return text;
    }
  }
  return take(value.get_string());
}

// A member name, taken from the input like readString's text when it has no escapes.
std::string_view readKey(od::field& field) {
  const char* raw = field.key().raw();
  for (std::size_t i = 0;; ++i) {
    if (raw[i] == '"') return std::string_view(raw, i);
    if (raw[i] == '\\') break;
  }
  return take(field.unescaped_key());
}

bool readBool(od::value& value) { return take(value.get_bool()); }

// Whether the raw key at `raw` (its text up to the closing quote, inside the padded document) is
// exactly `name`, which holds no quote or backslash. Inlined: the names are short constants met on
// every member, where a library memcmp call costs more than the compare.
[[gnu::always_inline]] inline bool rawKeyIs(const char* raw, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (raw[i] != name[i]) return false;
  }
  return raw[name.size()] == '"';
}

// The members of an object with a fixed set of names (at most 32), each required once unless
// optional. Written objects list them in one order, so the next expected name is tried first.
class Members {
 public:
  Members(const std::string_view* names, int count) : names_(names), count_(count) {}

  // The index of the member the key names; a repeated or unknown name is not taken.
  int index(const od::raw_json_string& key) {
    const char* raw = key.raw();
    int found = -1;
    if (next_ < count_ && rawKeyIs(raw, names_[next_])) {
      found = next_;
    } else {
      for (int i = 0; i < count_; ++i) {
        if (rawKeyIs(raw, names_[i])) {
          found = i;
          break;
        }
      }
    }
    if (found < 0 || (seen_ & (1u << found)) != 0) notTaken();
    seen_ |= 1u << found;
    next_ = found + 1;
    return found;
  }

  // After the last member: every name but the `optional` ones was there.
  void requireAll(std::uint32_t optional = 0) const {
    const std::uint32_t all = count_ == 32 ? ~0u : (1u << count_) - 1;
    if ((seen_ | optional) != all) notTaken();
  }

 private:
  const std::string_view* names_;
  int count_;
  int next_ = 0;
  std::uint32_t seen_ = 0;
};

// Calls `member(index, value)` for each member of the object `value`, then checks they were all
// there.
template <std::size_t N, typename F>
void readMembers(od::value& value, const std::string_view (&names)[N], std::uint32_t optional, F&& member) {
  static_assert(N <= 32);
  od::object object = take(value.get_object());
  Members members(names, static_cast<int>(N));
  for (auto entry : object) {
    od::field field = take(std::move(entry));
    const int i = members.index(field.key());
    member(i, field.value());
  }
  members.requireAll(optional);
}

// An object with no members, as the written status cases without a payload are.
void readEmptyObject(od::value& value) {
  od::object object = take(value.get_object());
  for (auto entry : object) {
    (void)entry;
    notTaken();
  }
}

// How many spans like the one from `start` to `next` the rest of the document up to `end` holds.
std::size_t spansAfter(const char* start, const char* next, const char* end) {
  const auto size = static_cast<std::size_t>(next - start);
  if (size == 0 || end <= next) return 0;
  // A little over, so that a slightly larger average does not cost a second growth.
  return static_cast<std::size_t>(end - next) / size * 21 / 20 + 1;
}

// A scalar attribute value as read from the input, made into a value only where it is stored, so
// that no value is built aside and copied in (which costs more than its reading).
struct WrittenScalar {
  TelemetryAttributeValue::Kind kind = TelemetryAttributeValue::Kind::string;
  std::string_view text;  // valid as writtenTextAt's
  std::int64_t integer = 0;
  double number = 0;
  bool flag = false;

  TelemetryAttributeValue make() const {
    using V = TelemetryAttributeValue;
    switch (kind) {
      case V::Kind::boolValue: return V::makeBool(flag);
      case V::Kind::intValue: return V::makeInt(integer);
      case V::Kind::doubleValue: return V::makeDouble(number);
      default: return V::makeString(text);
    }
  }
};

// The written forms of the commonest values, read straight from the input: {"string":{"_0":"text"}}
// with the text's escapes as writtenTextAt takes them, {"bool":{"_0":true}}, {"int":{"_0":123}} with at most 18 digits and
// {"double":{"_0":1.5}} with a plain decimal or such an integer.
// Byte for byte, with no blanks, these are exactly what the general path would accept, so the value
// can be left unconsumed: the iterator then steps over its tokens, which this check has covered.
// Anything else (blanks, other escapes, other cases) gets false and goes the general way.
// `p` is where the value starts; `end` is set past its last byte.
bool writtenScalarAt(const char* p, const char*& end, WrittenScalar& out) {
  using Kind = TelemetryAttributeValue::Kind;
  // The padding after the document keeps these reads inside the buffer.
  auto startsWith = [](const char* at, std::string_view text) {
    return std::memcmp(at, text.data(), text.size()) == 0;
  };
  auto closes = [](const char* at) { return at[0] == '}' && at[1] == '}'; };
  constexpr std::string_view kString = R"({"string":{"_0":")";
  constexpr std::string_view kBool = R"({"bool":{"_0":)";
  constexpr std::string_view kInt = R"({"int":{"_0":)";
  constexpr std::string_view kDouble = R"({"double":{"_0":)";
  // The case's first letter picks the one form to compare.
  if (p[2] == 's' && startsWith(p, kString)) {
    const char* after = nullptr;
    if (!writtenTextAt(p + kString.size(), out.text, after) || !closes(after)) return false;
    end = after + 2;
    out.kind = Kind::string;
    return true;
  }
  if (p[2] == 'b' && startsWith(p, kBool)) {
    const char* q = p + kBool.size();
    out.kind = Kind::boolValue;
    if (startsWith(q, "true}}")) {
      end = q + 6;
      out.flag = true;
      return true;
    }
    if (startsWith(q, "false}}")) {
      end = q + 7;
      out.flag = false;
      return true;
    }
    return false;
  }
  if (p[2] == 'd' && startsWith(p, kDouble)) {
    const char* number = p + kDouble.size();
    const char* last = nullptr;
    if (!plainDecimal(number, last, out.number)) {
      // A whole double is written as an integer; the general path reads it as one.
      if (!plainInteger(number, 18, last, out.integer)) return false;
      out.number = static_cast<double>(out.integer);
    }
    if (!closes(last)) return false;
    end = last + 2;
    out.kind = Kind::doubleValue;
    return true;
  }
  if (p[2] == 'i' && startsWith(p, kInt)) {
    const char* last = nullptr;
    if (!plainInteger(p + kInt.size(), 18, last, out.integer) || !closes(last)) return false;
    end = last + 2;
    out.kind = Kind::intValue;
    return true;
  }
  return false;
}

std::optional<TelemetryAttributeValue> writtenScalarValue(od::value& value) {
  const char* end = nullptr;
  WrittenScalar scalar;
  if (!writtenScalarAt(value.raw_json_token().data(), end, scalar)) return std::nullopt;
  return scalar.make();
}

// The members of an attribute object in the written form, read straight from the input from its
// opening brace at `p`: "key":value with no blanks, keys without escapes and every value one that
// writtenScalarAt reads. Calls `member(key, scalar, expected)` for each, in document order, and
// returns where the object ends; null for any other form, which goes the general way (the members
// already given are then the caller's to drop). `expect()` names the key the next member likely
// has, a non-empty text without quotes, backslashes or control characters, or gives an empty view;
// `expected` says the member's key is that text, found by comparing it alone. Like writtenScalarAt's
// forms, this is exactly what the general path would read, so the object can be left for the
// iterator to step over.
template <typename Expect, typename Member>
const char* writtenMembersAt(const char* p, Expect&& expect, Member&& member) {
  if (*p != '{') return nullptr;
  ++p;
  if (*p == '}') return p + 1;
  WrittenScalar scalar;
  for (;;) {
    if (*p != '"') return nullptr;
    // Following the grammar from the brace keeps this scan on the same tokens as the iterator.
    const char* key = ++p;
    const std::string_view likely = expect();
    // The compare stops at the first word that differs, at the latest the one holding the zero
    // bytes of the padding after the document, which the expected text cannot hold. A text that
    // holds no quote, backslash or control character and is followed by a quote is where the scan
    // for the closing quote would stop too.
    const bool expected = !likely.empty() && sameKeyText(std::string_view(key, likely.size()), likely) &&
                          key[likely.size()] == '"';
    // A key that is the expected one's text is UTF-8 as that text is.
    bool nonAscii = false;
    p = expected ? key + likely.size() : textStop(p, nonAscii);
    if (*p != '"' || p[1] != ':' || (nonAscii && !utf8Text(key, p))) return nullptr;
    const std::string_view keyText(key, static_cast<std::size_t>(p - key));
    const char* end = nullptr;
    if (!writtenScalarAt(p + 2, end, scalar)) return nullptr;
    member(keyText, scalar, expected);
    p = end;
    if (*p == '}') return p + 1;
    if (*p != ',') return nullptr;
    ++p;
  }
}

class Reader {
 public:
  Reader(SpanKeyMemos& keys, std::vector<PendingAttribute>& pending) : keys_(keys), pending_(pending) {}

  void readRuns(od::document& document, const char* end, std::vector<TelemetrySpan>& out) {
    od::array runs = take(document.get_array());
    for (auto entry : runs) {
      od::value run = take(std::move(entry));
      if (take(run.is_null())) continue;
      od::array spans = take(run.get_array());
      for (auto item : spans) {
        od::value span = take(std::move(item));
        const bool first = out.empty();
        const char* start = first ? take(span.current_location()) : nullptr;
        readSpan(span, out.emplace_back());
        // Counting the spans first would cost a pass over the whole run, so the room for the rest
        // is guessed from the size of the first.
        if (first) out.reserve(1 + spansAfter(start, take(document.current_location()), end));
      }
    }
    // Nothing may follow the root array.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) notTaken();
    // Exactly the room needed, as the tree decoder leaves it: the loaded trace keeps this vector.
    if (out.capacity() != out.size()) out.shrink_to_fit();
  }

  // The whole document in the written form, read from its bytes without the iterator: runs of spans
  // whose members come in the writer's order with no blanks, texts with the escapes writtenTextAt
  // takes, numbers and attribute objects in the forms the helpers above read, no trace state
  // entries and no links. Within that form it gives what readRuns gives. False, with `out` back at
  // its size and this reader as it was made, for anything else, which then goes through readRuns.
  // `p` is the document's first byte and `end` its end, after which come the zero bytes of the
  // padding. It needs no stage 1: it follows the grammar token by token, its texts stop at control
  // characters and the padding, and those of its texts that hold other than ASCII are checked to be
  // UTF-8, which leaves no other byte of the document unchecked.
  bool readWrittenRuns(const char* p, const char* end, std::vector<TelemetrySpan>& out) {
    const std::size_t size = out.size();
    if (readWrittenRunsFrom(p, end, out)) {
      // As readRuns leaves it.
      if (out.capacity() != out.size()) out.shrink_to_fit();
      return true;
    }
    out.resize(size);
    pending_.clear();
    lastResource_ = TelemetryAttributes();
    lastResourceText_ = {};
    lastScope_ = SharedTelemetryScope();
    return false;
  }

 private:
  SpanKeyMemos& keys_;
  std::vector<PendingAttribute>& pending_;
  // The resource attributes of the previous span, which the next span shares when they are the same.
  TelemetryAttributes lastResource_;
  // In the written form: the text lastResource_ was read from, and the document's end.
  std::string_view lastResourceText_;
  const char* end_ = nullptr;
  // Likewise the previous span's scope, and the scope being read, whose text buffers the next span reuses.
  SharedTelemetryScope lastScope_;
  TelemetryScope scope_;

  void readSpan(od::value& value, TelemetrySpan& span) {
    static constexpr std::string_view names[] = {
        "traceId", "spanId", "traceFlags", "traceState", "parentSpanId", "resource", "instrumentationScope",
        "name", "kind", "startTime", "attributes", "events", "links", "status", "endTime", "hasRemoteParent",
        "hasEnded", "totalRecordedEvents", "totalRecordedLinks", "totalAttributeCount"};
    readMembers(value, names, 1u << 4, [&](int i, od::value& v) {
      switch (i) {
        case 0: span.traceId = readTraceId(v); break;
        case 1: span.spanId = readSpanId(v); break;
        case 2: span.traceFlags = readTraceFlags(v); break;
        case 3: span.traceState = readTraceState(v); break;
        case 4:
          if (!take(v.is_null())) span.parentSpanId = readSpanId(v);
          break;
        case 5: readResource(v, span.resource); break;
        case 6: span.instrumentationScope = lastScope_.share(readScope(v)); break;
        case 7: span.name = std::string(readString(v)); break;
        case 8: {
          auto kind = spanKindFromText(readString(v));
          if (!kind) notTaken();
          span.kind = *kind;
          break;
        }
        case 9: span.startTime = readDouble(v); break;
        case 10: readAttributes(v, &keys_.span(span.name), span.attributes); break;
        case 11: readEvents(v, span.events); break;
        case 12: readLinks(v, span.links); break;
        case 13: span.status = readStatus(v); break;
        case 14: span.endTime = readDouble(v); break;
        case 15: span.hasRemoteParent = readBool(v); break;
        case 16: span.hasEnded = readBool(v); break;
        case 17: span.totalRecordedEvents = readInt64(v); break;
        case 18: span.totalRecordedLinks = readInt64(v); break;
        default: span.totalAttributeCount = readInt64(v); break;
      }
    });
  }

  // Inlined, so that each literal's compare is expanded for its length rather than a library call.
  [[gnu::always_inline]] static bool skipLiteral(const char*& p, std::string_view text) {
    if (std::memcmp(p, text.data(), text.size()) != 0) return false;
    p += text.size();
    return true;
  }

  static const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
    return p;
  }

  static bool writtenUInt64(const char*& p, std::uint64_t& out) {
    const char* end = nullptr;
    if (!plainUnsigned(p, end, out)) return false;
    p = end;
    return true;
  }

  static bool writtenInt64(const char*& p, std::int64_t& out) {
    const char* end = nullptr;
    if (!plainInteger(p, 18, end, out)) return false;
    p = end;
    return true;
  }

  static bool writtenDouble(const char*& p, double& out) {
    const char* end = nullptr;
    if (std::int64_t n = 0; !plainDecimal(p, end, out)) {
      if (!plainInteger(p, 18, end, n)) return false;
      out = static_cast<double>(n);
    }
    p = end;
    return true;
  }

  static bool writtenBool(const char*& p, bool& out) {
    if (skipLiteral(p, "true")) {
      out = true;
      return true;
    }
    out = false;
    return skipLiteral(p, "false");
  }

  // A string's text, valid until the next text read (writtenTextAt).
  static bool writtenText(const char*& p, std::string_view& out) {
    if (*p != '"') return false;
    const char* end = nullptr;
    if (!writtenTextAt(p + 1, out, end)) return false;
    p = end;
    return true;
  }

  static bool writtenString(const char*& p, std::string& out) {
    std::string_view text;
    if (!writtenText(p, text)) return false;
    out.assign(text);
    return true;
  }

  // The text of `member` when it comes next, else none; a text kept from the span before keeps its buffer.
  [[gnu::always_inline]] static bool writtenOptionalString(const char*& p, std::string_view member,
                                                           std::optional<std::string>& out) {
    if (!skipLiteral(p, member)) {
      out.reset();
      return true;
    }
    if (!out) out.emplace();
    return writtenString(p, *out);
  }

  bool writtenAttributes(const char*& p, KeyMemo* memo, TelemetryAttributes& out) {
    const char* end = writtenAttributesInto(p, memo, out);
    if (end == nullptr) return false;
    p = end;
    return true;
  }

  // An attribute object in the written form (writtenMembersAt) from `p` into `out`, which is empty;
  // the result is where it ends. Null, with `out` empty, for any other form. With a memo, whose last
  // object tells how many members to expect, the values are made straight in the map; without one,
  // the members are counted on the pending list first, so that the map is made once at its size.
  ZOLVA_ONE_PASS_NO_PAIRED_COUNTERS
  const char* writtenAttributesInto(const char* p, KeyMemo* memo, TelemetryAttributes& out) {
    if (memo == nullptr) {
      const std::size_t first = pending_.size();
      const char* end = writtenMembersAt(
          p, [] { return std::string_view(); },
          [&](std::string_view key, const WrittenScalar& scalar, bool) {
            pending_.push_back(PendingAttribute{key, scalar.make()});
          });
      if (end == nullptr) {
        pending_.resize(first);
        return nullptr;
      }
      placePending(first, nullptr, out);
      return end;
    }
    if (p[0] == '{' && p[1] == '}') return p + 2;
    AttributeMapBuilder builder(out, *memo);
    const char* end = writtenMembersAt(
        p, [&] { return builder.expectedKey(); },
        [&](std::string_view key, const WrittenScalar& scalar, bool expected) {
          if (expected) {
            builder.addExpected([&] { return scalar.make(); });
          } else {
            builder.addMade(key, [&] { return scalar.make(); });
          }
        });
    if (end == nullptr) {
      builder.abandon();
      out.clear();
      return nullptr;
    }
    builder.finish();
    return end;
  }

  bool readWrittenRunsFrom(const char* p, const char* end, std::vector<TelemetrySpan>& out) {
    end_ = end;
    if (*p++ != '[') return false;
    for (;;) {
      p = skipBlanks(p);
      if (skipLiteral(p, "null")) {
        p = skipBlanks(p);
        if (*p == ']') break;
        if (*p++ != ',') return false;
        continue;
      }
      if (*p++ != '[') return false;
      p = skipBlanks(p);
      if (*p == ']') {
        ++p;
      } else {
        for (;;) {
          const bool first = out.empty();
          const char* start = p;
          if (!readWrittenSpan(p, out.emplace_back())) return false;
          if (first) out.reserve(1 + spansAfter(start, p, end));
          if (*p == ']') {
            ++p;
            break;
          }
          if (*p++ != ',') return false;
        }
      }
      p = skipBlanks(p);
      if (*p == ']') break;
      if (*p++ != ',') return false;
    }
    // Nothing may follow the root array.
    return skipBlanks(p + 1) == end;
  }

  // A resource's attributes, shared with the span before when its text is the same: the spans of a
  // file nearly always come from one resource, whose text then needs only comparing.
  bool writtenResourceAttributes(const char*& p, TelemetryResource& resource) {
    const std::size_t size = lastResourceText_.size();
    if (size != 0 && static_cast<std::size_t>(end_ - p) >= size && std::memcmp(p, lastResourceText_.data(), size) == 0) {
      resource.attributes = lastResource_;
      p += size;
      return true;
    }
    const char* start = p;
    if (!writtenAttributes(p, &keys_.resource, resource.attributes)) return false;
    shareResource(resource);
    lastResourceText_ = std::string_view(start, static_cast<std::size_t>(p - start));
    return true;
  }

  bool readWrittenSpan(const char*& p, TelemetrySpan& span) {
    std::uint64_t options = 0;
    if (!skipLiteral(p, R"({"traceId":{"idHi":)") || !writtenUInt64(p, span.traceId.idHi) ||
        !skipLiteral(p, R"(,"idLo":)") || !writtenUInt64(p, span.traceId.idLo) ||
        !skipLiteral(p, R"(},"spanId":{"id":)") || !writtenUInt64(p, span.spanId.id) ||
        !skipLiteral(p, R"(},"traceFlags":{"options":)") || !writtenUInt64(p, options) || options > 255 ||
        !skipLiteral(p, R"(},"traceState":{"entries":[]},)")) {
      return false;
    }
    span.traceFlags.options = static_cast<std::uint8_t>(options);
    if (skipLiteral(p, R"("parentSpanId":{"id":)")) {
      std::uint64_t parent = 0;
      if (!writtenUInt64(p, parent) || !skipLiteral(p, "},")) return false;
      span.parentSpanId = TelemetrySpanId{parent};
    }
    if (!skipLiteral(p, R"("resource":{"attributes":)") || !writtenResourceAttributes(p, span.resource) ||
        !skipLiteral(p, "},")) {
      return false;
    }
    TelemetryScope& scope = scope_;
    scope.attributes.reset();
    if (!skipLiteral(p, R"("instrumentationScope":{"name":)") || !writtenString(p, scope.name) ||
        !writtenOptionalString(p, R"(,"version":)", scope.version) ||
        !writtenOptionalString(p, R"(,"schemaUrl":)", scope.schemaUrl)) {
      return false;
    }
    if (skipLiteral(p, R"(,"attributes":)") && !writtenAttributes(p, nullptr, scope.attributes.emplace())) {
      return false;
    }
    span.instrumentationScope = lastScope_.share(scope);
    std::string_view kind;
    if (!skipLiteral(p, R"(},"name":)") || !writtenString(p, span.name) || !skipLiteral(p, R"(,"kind":)") ||
        !writtenText(p, kind)) {
      return false;
    }
    auto parsedKind = spanKindFromText(kind);
    if (!parsedKind) return false;
    span.kind = *parsedKind;
    if (!skipLiteral(p, R"(,"startTime":)") || !writtenDouble(p, span.startTime) ||
        !skipLiteral(p, R"(,"attributes":)") || !writtenAttributes(p, &keys_.span(span.name), span.attributes) ||
        !skipLiteral(p, R"(,"events":[)") || !writtenEvents(p, span.events) ||
        !skipLiteral(p, R"(,"links":[],"status":{)") || !writtenStatus(p, span.status) ||
        !skipLiteral(p, R"(,"endTime":)") || !writtenDouble(p, span.endTime) ||
        !skipLiteral(p, R"(,"hasRemoteParent":)") || !writtenBool(p, span.hasRemoteParent) ||
        !skipLiteral(p, R"(,"hasEnded":)") || !writtenBool(p, span.hasEnded) ||
        !skipLiteral(p, R"(,"totalRecordedEvents":)") || !writtenInt64(p, span.totalRecordedEvents) ||
        !skipLiteral(p, R"(,"totalRecordedLinks":)") || !writtenInt64(p, span.totalRecordedLinks) ||
        !skipLiteral(p, R"(,"totalAttributeCount":)") || !writtenInt64(p, span.totalAttributeCount)) {
      return false;
    }
    return skipLiteral(p, "}");
  }

  // From after the array's opening bracket to after its closing one.
  bool writtenEvents(const char*& p, std::vector<TelemetrySpan::Event>& events) {
    if (skipLiteral(p, "]")) return true;
    for (;;) {
      TelemetrySpan::Event& event = events.emplace_back();
      if (!skipLiteral(p, R"({"timestamp":)") || !writtenDouble(p, event.timestamp) ||
          !skipLiteral(p, R"(,"name":)") || !writtenString(p, event.name) || !skipLiteral(p, R"(,"attributes":)") ||
          !writtenAttributes(p, nullptr, event.attributes) || !skipLiteral(p, "}")) {
        return false;
      }
      if (skipLiteral(p, "]")) break;
      if (!skipLiteral(p, ",")) return false;
    }
    // The general path reserves the exact count.
    if (events.capacity() != events.size()) events.shrink_to_fit();
    return true;
  }

  // From after the status object's opening brace to after its closing one.
  static bool writtenStatus(const char*& p, TelemetryStatus& status) {
    if (skipLiteral(p, R"("ok":{}})")) {
      status = TelemetryStatus::ok();
      return true;
    }
    if (skipLiteral(p, R"("unset":{}})")) {
      status = TelemetryStatus::unset();
      return true;
    }
    std::string_view description;
    if (!skipLiteral(p, R"("error":{"description":)") || !writtenText(p, description) || !skipLiteral(p, "}}")) {
      return false;
    }
    status = TelemetryStatus::error(std::string(description));
    return true;
  }

  static TelemetryTraceId readTraceId(od::value& value) {
    static constexpr std::string_view names[] = {"idHi", "idLo"};
    TelemetryTraceId id;
    readMembers(value, names, 0, [&](int i, od::value& v) { (i == 0 ? id.idHi : id.idLo) = readUInt64(v); });
    return id;
  }

  static TelemetrySpanId readSpanId(od::value& value) {
    static constexpr std::string_view names[] = {"id"};
    TelemetrySpanId id;
    readMembers(value, names, 0, [&](int, od::value& v) { id.id = readUInt64(v); });
    return id;
  }

  static TelemetryTraceFlags readTraceFlags(od::value& value) {
    static constexpr std::string_view names[] = {"options"};
    TelemetryTraceFlags flags;
    readMembers(value, names, 0, [&](int, od::value& v) {
      const std::uint64_t options = readUInt64(v);
      if (options > 255) notTaken();
      flags.options = static_cast<std::uint8_t>(options);
    });
    return flags;
  }

  static TelemetryTraceState readTraceState(od::value& value) {
    static constexpr std::string_view names[] = {"entries"};
    static constexpr std::string_view entryNames[] = {"key", "value"};
    TelemetryTraceState state;
    readMembers(value, names, 0, [&](int, od::value& v) {
      od::array entries = take(v.get_array());
      state.entries.reserve(take(entries.count_elements()));
      for (auto item : entries) {
        TelemetryTraceStateEntry entry;
        od::value object = take(std::move(item));
        readMembers(object, entryNames, 0, [&](int i, od::value& field) {
          (i == 0 ? entry.key : entry.value) = std::string(readString(field));
        });
        state.entries.push_back(std::move(entry));
      }
    });
    return state;
  }

  void readResource(od::value& value, TelemetryResource& resource) {
    static constexpr std::string_view names[] = {"attributes"};
    readMembers(value, names, 0, [&](int, od::value& v) { readAttributes(v, &keys_.resource, resource.attributes); });
    shareResource(resource);
  }

  void shareResource(TelemetryResource& resource) {
    if (identicalAttributes(resource.attributes, lastResource_)) {
      resource.attributes = lastResource_;
    } else {
      lastResource_ = resource.attributes;
    }
  }

  TelemetryScope readScope(od::value& value) {
    static constexpr std::string_view names[] = {"name", "version", "schemaUrl", "attributes"};
    TelemetryScope scope;
    readMembers(value, names, 0b1110, [&](int i, od::value& v) {
      if (i == 0) {
        scope.name = std::string(readString(v));
      } else if (!take(v.is_null())) {
        if (i == 1) scope.version = std::string(readString(v));
        if (i == 2) scope.schemaUrl = std::string(readString(v));
        if (i == 3) readAttributes(v, nullptr, scope.attributes.emplace());
      }
    });
    return scope;
  }

  void readEvents(od::value& value, std::vector<TelemetrySpan::Event>& events) {
    static constexpr std::string_view names[] = {"timestamp", "name", "attributes"};
    od::array items = take(value.get_array());
    events.reserve(take(items.count_elements()));
    for (auto item : items) {
      TelemetrySpan::Event& event = events.emplace_back();
      od::value object = take(std::move(item));
      readMembers(object, names, 0, [&](int i, od::value& v) {
        if (i == 0) event.timestamp = readDouble(v);
        if (i == 1) event.name = std::string(readString(v));
        if (i == 2) readAttributes(v, nullptr, event.attributes);
      });
    }
  }

  void readLinks(od::value& value, std::vector<TelemetrySpan::Link>& links) {
    static constexpr std::string_view names[] = {"context", "attributes"};
    static constexpr std::string_view contextNames[] = {"traceId", "spanId", "traceFlags", "traceState", "isRemote"};
    od::array items = take(value.get_array());
    links.reserve(take(items.count_elements()));
    for (auto item : items) {
      TelemetrySpan::Link& link = links.emplace_back();
      od::value object = take(std::move(item));
      readMembers(object, names, 0, [&](int i, od::value& v) {
        if (i == 1) return readAttributes(v, nullptr, link.attributes);
        TelemetrySpanContext& c = link.context;
        readMembers(v, contextNames, 0, [&](int j, od::value& field) {
          switch (j) {
            case 0: c.traceId = readTraceId(field); break;
            case 1: c.spanId = readSpanId(field); break;
            case 2: c.traceFlags = readTraceFlags(field); break;
            case 3: c.traceState = readTraceState(field); break;
            default: c.isRemote = readBool(field); break;
          }
        });
      });
    }
  }

  static TelemetryStatus readStatus(od::value& value) {
    static constexpr std::string_view names[] = {"ok", "unset", "error"};
    static constexpr std::string_view errorNames[] = {"description"};
    od::object object = take(value.get_object());
    TelemetryStatus status;
    int count = 0;
    for (auto entry : object) {
      if (++count > 1) notTaken();
      od::field field = take(std::move(entry));
      Members members(names, 3);
      switch (members.index(field.key())) {
        case 0: status = TelemetryStatus::ok(); readEmptyObject(field.value()); break;
        case 1: status = TelemetryStatus::unset(); readEmptyObject(field.value()); break;
        default:
          readMembers(field.value(), errorNames, 0, [&](int, od::value& v) {
            status = TelemetryStatus::error(std::string(readString(v)));
          });
          break;
      }
    }
    if (count != 1) notTaken();
    return status;
  }

  // Outside the written form the members go to the pending list first, so that the map is made
  // once at its final size, by the same steps the tree decoder takes.
  void readAttributes(od::value& value, KeyMemo* memo, TelemetryAttributes& out, int depth = 0) {
    if (depth > kMaxValueDepth) notTaken();
    // The written form is read from its bytes and the object left for the iterator to step over.
    if (writtenAttributesInto(value.raw_json_token().data(), memo, out) != nullptr) return;
    const std::size_t first = pending_.size();
    od::object object = take(value.get_object());
    for (auto entry : object) {
      od::field field = take(std::move(entry));
      const std::string_view key = readKey(field);
      TelemetryAttributeValue item = readValue(field.value(), depth + 1);
      pending_.push_back(PendingAttribute{key, std::move(item)});
    }
    placePending(first, memo, out);
  }

  // Moves the pending members from `first` on into `out`.
  void placePending(std::size_t first, KeyMemo* memo, TelemetryAttributes& out) {
    AttributeMapBuilder builder(out, pending_.size() - first, memo);
    for (std::size_t i = first; i < pending_.size(); ++i) builder.add(pending_[i].key, std::move(pending_[i].value));
    builder.finish();
    pending_.resize(first);
  }

  template <typename T, typename F>
  static std::vector<T> readItems(od::value& value, F&& read) {
    od::array items = take(value.get_array());
    std::vector<T> out;
    out.reserve(take(items.count_elements()));
    for (auto item : items) {
      od::value v = take(std::move(item));
      out.push_back(read(v));
    }
    return out;
  }

  enum class Case {
    string, intValue, doubleValue, boolValue, stringArray, intArray, doubleArray, boolArray, array, set
  };

  // The case a raw member name names; its first letter leaves at most three candidates.
  static Case caseOf(const char* raw) {
    switch (raw[0]) {
      case 's':
        if (rawKeyIs(raw, "string")) return Case::string;
        if (rawKeyIs(raw, "stringArray")) return Case::stringArray;
        if (rawKeyIs(raw, "set")) return Case::set;
        break;
      case 'i':
        if (rawKeyIs(raw, "int")) return Case::intValue;
        if (rawKeyIs(raw, "intArray")) return Case::intArray;
        break;
      case 'd':
        if (rawKeyIs(raw, "double")) return Case::doubleValue;
        if (rawKeyIs(raw, "doubleArray")) return Case::doubleArray;
        break;
      case 'b':
        if (rawKeyIs(raw, "bool")) return Case::boolValue;
        if (rawKeyIs(raw, "boolArray")) return Case::boolArray;
        break;
      case 'a':
        if (rawKeyIs(raw, "array")) return Case::array;
        break;
      default: break;
    }
    notTaken();
  }

  TelemetryAttributeValue readPayload(Case c, od::value& payload, int depth) {
    using V = TelemetryAttributeValue;
    static constexpr std::string_view valuesNames[] = {"values"};
    static constexpr std::string_view labelsNames[] = {"labels"};
    switch (c) {
      case Case::string: return V::makeString(readString(payload));
      case Case::intValue: return V::makeInt(readInt64(payload));
      case Case::doubleValue: return V::makeDouble(readDouble(payload));
      case Case::boolValue: return V::makeBool(readBool(payload));
      case Case::stringArray:
        return V::makeStringArray(
            readItems<std::string>(payload, [](od::value& v) { return std::string(readString(v)); }));
      case Case::intArray: return V::makeIntArray(readItems<std::int64_t>(payload, readInt64));
      case Case::doubleArray: return V::makeDoubleArray(readItems<double>(payload, readDouble));
      case Case::boolArray: return V::makeBoolArray(readItems<bool>(payload, readBool));
      case Case::array: {
        V result;
        readMembers(payload, valuesNames, 0, [&](int, od::value& values) {
          result = V::makeArray(readItems<V>(values, [&](od::value& v) { return readValue(v, depth + 1); }));
        });
        return result;
      }
      case Case::set: {
        TelemetryAttributes labels;
        readMembers(payload, labelsNames, 0,
                    [&](int, od::value& v) { readAttributes(v, nullptr, labels, depth + 1); });
        return V::makeSet(std::move(labels));
      }
    }
    notTaken();
  }

  // {"<case>": {"_0": payload}}: one case member, one payload member.
  TelemetryAttributeValue readValue(od::value& value, int depth) {
    if (depth > kMaxValueDepth) notTaken();
    if (auto written = writtenScalarValue(value)) return std::move(*written);
    od::object object = take(value.get_object());
    std::optional<TelemetryAttributeValue> result;
    for (auto entry : object) {
      if (result) notTaken();  // a second case
      od::field field = take(std::move(entry));
      const Case c = caseOf(field.key().raw());
      od::object holder = take(field.value().get_object());
      for (auto member : holder) {
        if (result) notTaken();  // a second payload
        od::field payload = take(std::move(member));
        if (!rawKeyIs(payload.key().raw(), "_0")) notTaken();
        result.emplace(readPayload(c, payload.value(), depth));
      }
      if (!result) notTaken();
    }
    if (!result) notTaken();
    return std::move(*result);
  }
};

}  // namespace


namespace {

// This kernel's on-demand parser.
class KernelParser final : public OnePassParser {
 public:
  KernelParser() {}
  ~KernelParser() override {}
  // Its document capacity: the stage-1 index it fills holds about one byte per byte of a trace
  // file's JSON (a structural character every four bytes or so, four bytes each); what it
  // unescapes into is touched only by escaped texts.
  std::size_t workingBytes() const override { return parser.capacity(); }

  od::parser parser;
};

std::unique_ptr<OnePassParser> makeParser() { return std::unique_ptr<OnePassParser>(new KernelParser()); }

bool decode(const char* data, std::size_t length, std::vector<TelemetrySpan>& out, SpanKeyMemos& keys,
            OnePassParser& parser, std::vector<PendingAttribute>& pending, OnePassRoutes routes) {
  pending.clear();
  try {
    Reader reader(keys, pending);
    // A document in the written form is read straight from its bytes, without stage 1 and its index
    // (as much memory again as the document); others go through the iterator.
    if (routes != OnePassRoutes::iteratorOnly && reader.readWrittenRuns(data, data + length, out)) {
      return true;
    }
    if (routes == OnePassRoutes::bytesOnly) return false;
    od::document document =
        take(static_cast<KernelParser&>(parser).parser.iterate(data, length, length + simdjson::SIMDJSON_PADDING));
    reader.readRuns(document, data + length, out);
    return true;
  } catch (const NotTaken&) {
  } catch (const simdjson::simdjson_error&) {
  }
  pending.clear();
  return false;
}

}  // namespace

const OnePassKernel ZOLVA_ONE_PASS_ENTRY{ZOLVA_ONE_PASS_STRINGIFY(SIMDJSON_BUILTIN_IMPLEMENTATION), makeParser, decode};

}  // namespace zolva::tracekit::detail

#if defined(ZOLVA_ONE_PASS_TARGET)
#if defined(__clang__)
_Pragma("clang attribute pop")
#else
_Pragma("GCC pop_options")
#endif
#endif
