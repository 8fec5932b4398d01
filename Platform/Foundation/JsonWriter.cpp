/*
 * Appends JSON to one string while a stack of open containers tracks where commas, line breaks and
 * keys belong. Every value goes through beforeValue(), which either completes a pending key or
 * separates an array element from the one before it. key() does the separating inside objects and
 * sets afterKey_, so a value must follow before the next key or endObject(). With sorted keys,
 * members are first written in call order, and their recorded offsets let endObject() rebuild the
 * object's body. take() hands over the text and resets the writer for another document.
 */
#include "Platform/Foundation/JsonWriter.h"

#include "Platform/Foundation/NumberText.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::foundation {

JsonWriter::JsonWriter() : JsonWriter(Options{}) {}

JsonWriter::JsonWriter(Options options) : options_(options) {}

// Indents by the number of containers open now, which is why closeContainer() pops its level
// before calling this.
void JsonWriter::newline() {
  out_.push_back('\n');
  out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
  // key() has already written the separator and line break, so the value goes on the same line.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (stack_.empty()) return;
  Level& level = stack_.back();
  assert(!level.isObject && "a value inside an object needs a key first");
  if (!level.empty) out_.push_back(',');
  level.empty = false;
  if (options_.pretty) newline();
}

void JsonWriter::beginObject() {
  beforeValue();
  out_.push_back('{');
  // Nested objects sort only text behind this offset, so it stays valid until this object closes.
  stack_.push_back({true, true, out_.size(), {}});
}

void JsonWriter::endObject() {
  assert(!stack_.empty() && stack_.back().isObject && !afterKey_);
  // Must run while the level is still on the stack, since sortMembers() takes the member indent
  // from the stack's depth.
  if (options_.sortedKeys) sortMembers(stack_.back());
  closeContainer('}');
}

void JsonWriter::beginArray() {
  beforeValue();
  out_.push_back('[');
  stack_.push_back({false, true, out_.size(), {}});
}

void JsonWriter::endArray() {
  assert(!stack_.empty() && !stack_.back().isObject);
  closeContainer(']');
}

void JsonWriter::closeContainer(char closer) {
  // Read before the pop, which destroys the level.
  const bool empty = stack_.back().empty;
  stack_.pop_back();
  if (options_.pretty) {
    if (empty) out_.push_back('\n');
    newline();
  }
  out_.push_back(closer);
}

// Cuts the body into member texts at the recorded offsets, sorts them and writes them back with
// new separators. The new body is as long as the old one.
void JsonWriter::sortMembers(Level& level) {
  if (level.members.size() < 2) return;
  // Each member's text runs from its begin to the separator before the next member.
  const std::string_view separator = options_.pretty ? std::string_view(",\n") : std::string_view(",");
  const std::size_t indent = options_.pretty ? stack_.size() * 2 : 0;
  struct Piece {
    std::string_view key;
    std::string_view text;
  };
  std::vector<Piece> pieces;
  pieces.reserve(level.members.size());
  const std::string_view all(out_);
  for (std::size_t i = 0; i < level.members.size(); ++i) {
    const std::size_t begin = level.members[i].begin;
    // The next member begins after its separator and indent, so both are subtracted. In compact
    // {"a":1,"b":2} the members begin at 1 and 7, and the first ends at 7 - 1 = 6.
    const std::size_t end =
        i + 1 < level.members.size() ? level.members[i + 1].begin - separator.size() - indent : out_.size();
    pieces.push_back({level.members[i].key, all.substr(begin, end - begin)});
  }
  // A stable sort keeps repeated keys in the order they were written.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return compareKeys(a.key, b.key) < 0; });
  // The pieces are views into out_, so the new body is built apart and out_ is changed last.
  std::string body;
  body.reserve(out_.size() - level.bodyStart);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) body += separator;
    if (options_.pretty) {
      if (i == 0) body.push_back('\n');
      body.append(indent, ' ');
    }
    body += pieces[i].text;
  }
  out_.replace(level.bodyStart, out_.size() - level.bodyStart, body);
}

int JsonWriter::compareKeys(std::string_view a, std::string_view b) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t ie = i;
      std::size_t je = j;
      while (ie < a.size() && isDigit(a[ie])) ++ie;
      while (je < b.size() && isDigit(b[je])) ++je;
      // Compare the runs by value: strip leading zeros, then longer is larger, then digit by digit.
      std::size_t is = i;
      std::size_t js = j;
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      // Comparing lengths needs no conversion to an integer, so long digit runs cannot overflow:
      // "9" against "10" is 1 against 2 digits, giving -1.
      if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
      const int c = a.substr(is, ie - is).compare(b.substr(js, je - js));
      if (c != 0) return c < 0 ? -1 : 1;
      i = ie;
      j = je;
      continue;
    }
    // Unsigned, so non-ASCII bytes sort after ASCII ones even where char is signed.
    const auto ca = static_cast<unsigned char>(fold(a[i]));
    const auto cb = static_cast<unsigned char>(fold(b[j]));
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // Reached by keys that differ at most in case or leading zeros: "a01" sorts before "a1" here.
  // Only identical keys give 0.
  const int c = a.compare(b);
  return (c > 0) - (c < 0);
}

void JsonWriter::key(std::string_view name) {
  assert(!stack_.empty() && stack_.back().isObject && !afterKey_);
  Level& level = stack_.back();
  if (!level.empty) out_.push_back(',');
  level.empty = false;
  if (options_.pretty) newline();
  // Recorded after the separator and indent, so the offset marks the key's opening quote.
  if (options_.sortedKeys) level.members.push_back({std::string(name), out_.size()});
  appendQuoted(out_, name, options_.escapeSlash);
  out_ += options_.pretty ? " : " : ":";
  afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
  beforeValue();
  appendQuoted(out_, text, options_.escapeSlash);
}

// Without this overload a string literal would pick value(bool), because pointer to bool is a
// standard conversion and beats the one to string_view. A null pointer is written as "".
void JsonWriter::value(const char* text) { value(std::string_view(text ? text : "")); }

void JsonWriter::value(bool flag) {
  beforeValue();
  out_ += flag ? "true" : "false";
}

void JsonWriter::value(std::int64_t number) {
  beforeValue();
  out_ += std::to_string(number);
}

void JsonWriter::value(std::uint64_t number) {
  beforeValue();
  out_ += std::to_string(number);
}

void JsonWriter::value(int number) { value(static_cast<std::int64_t>(number)); }

bool JsonWriter::value(double number) {
  // Checked before beforeValue(), so a refused number leaves no comma behind.
  if (!std::isfinite(number)) return false;
  beforeValue();
  out_ += numberText(number);
  return true;
}

bool JsonWriter::member(std::string_view name, double number) {
  // Checked before key(), since value() would refuse only after the key was written.
  if (!std::isfinite(number)) return false;
  key(name);
  return value(number);
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonWriter::rawValue(std::string_view json) {
  beforeValue();
  out_ += json;
}

std::string JsonWriter::take() {
  std::string result = std::move(out_);
  // A moved-from string has unspecified content, so it is cleared before reuse.
  out_.clear();
  stack_.clear();
  afterKey_ = false;
  return result;
}

std::string JsonWriter::numberText(double number) {
  if (!std::isfinite(number)) return {};
  std::string text = shortestDoubleText(number);
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

void JsonWriter::appendQuoted(std::string& out, std::string_view text, bool escapeSlash) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  // Bytes that need no escape only lengthen the current run, which is copied in one append at the
  // next escape or at the end.
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, or UTF-8 bytes from 0x80 up could be negative and pass for control characters.
    const auto c = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    switch (c) {
      case '"': escape = "\\\""; break;
      case '\\': escape = "\\\\"; break;
      case '/': escape = escapeSlash ? "\\/" : nullptr; break;
      case '\b': escape = "\\b"; break;
      case '\f': escape = "\\f"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      default: break;
    }
    if (!escape && c >= 0x20) continue;
    out.append(text.data() + runStart, i - runStart);
    runStart = i + 1;
    if (escape) {
      out += escape;
    } else {
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(text.data() + runStart, text.size() - runStart);
  out.push_back('"');
}

}  // namespace platform::foundation
