#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::foundation {

// Streams JSON into a string, in the spelling the trace files use.
//
// Strings: '"' and '\' escaped, '/' written as "\/" (unless escapeSlash is off), \b \f \n \r \t,
// other control characters as \u00XX (lower-case hex); everything else, non-ASCII included, is
// copied as UTF-8.
// Doubles: the shortest decimal that reads back as the same value, spelled as shortestDoubleText()
// with a trailing ".0" dropped: integral values have no fraction ("2", "-0", "1700000000"), others
// as "0.5", "0.001", and magnitudes below 1e-4 or from 1e16 in exponent form ("1e-05", "2.5e-07",
// "1e+20"). Non-finite values are refused: value() returns false and writes nothing.
// Pretty form: two-space indent, one member per line, " : " between key and value,
// "{\n  \"a\" : 1\n}"; an empty container still gets its line breaks ("[\n\n]", "{\n\n  }" when
// nested), as the platform's pretty printer writes them.
// Sorted keys: members of each object are reordered at endObject() by compareKeys().
//
// The writer trusts its caller for structure (key before each object member); misuse is caught by
// assertions in debug builds.
class JsonWriter {
public:
  struct Options {
    bool pretty = false;
    bool escapeSlash = true;
    bool sortedKeys = false;
  };

  // The order of sorted keys: case-insensitive (ASCII letters folded to lower case), runs of ASCII
  // digits compared by numeric value ("item9" < "item10"), ties broken by plain byte order.
  static int compareKeys(std::string_view a, std::string_view b);

  JsonWriter();
  explicit JsonWriter(Options options);

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();

  void key(std::string_view name);

  void value(std::string_view text);
  void value(const char* text);
  void value(bool flag);
  void value(std::int64_t number);
  void value(std::uint64_t number);
  void value(int number);
  [[nodiscard]] bool value(double number);

  // Other integer types (unsigned, long long, size_t...) widen to 64 bits.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
  void value(T number) {
    if constexpr (std::is_signed_v<T>) {
      value(static_cast<std::int64_t>(number));
    } else {
      value(static_cast<std::uint64_t>(number));
    }
  }
  void null();

  // Inserts already-encoded JSON as one value.
  void rawValue(std::string_view json);

  // One object member, key and value in one call, for every value kind above. A non-finite
  // double writes neither key nor value and gives false.
  // (The constraint names no JsonWriter call: the class is still incomplete here for some compilers.)
  template <class V>
    requires(!std::is_floating_point_v<std::remove_cvref_t<V>>)
  void member(std::string_view name, V&& v) {
    key(name);
    value(std::forward<V>(v));
  }
  [[nodiscard]] bool member(std::string_view name, double number);
  void nullMember(std::string_view name) {
    key(name);
    null();
  }
  void rawMember(std::string_view name, std::string_view json) {
    key(name);
    rawValue(json);
  }

  std::string take();
  const std::string& str() const { return out_; }

  // The number spelling used by value(double); empty for a non-finite value.
  static std::string numberText(double number);

  // Appends `text` as a quoted, escaped JSON string.
  static void appendQuoted(std::string& out, std::string_view text, bool escapeSlash = true);

private:
  struct Member {
    std::string key;
    std::size_t begin = 0;  // offset of the member's text in out_ (after any separator)
  };
  struct Level {
    bool isObject = false;
    bool empty = true;
    std::size_t bodyStart = 0;    // offset just after the opening brace
    std::vector<Member> members;  // only with sortedKeys
  };

  void closeContainer(char closer);
  void sortMembers(Level& level);

  void beforeValue();
  void newline();

  Options options_;
  std::string out_;
  std::vector<Level> stack_;
  bool afterKey_ = false;
};

}  // namespace platform::foundation
