#include "Platform/Foundation/JsonWriter.h"

#include "Platform/Foundation/NumberText.h"

#include <cassert>
#include <cmath>

namespace platform::foundation {

JsonWriter::JsonWriter() : JsonWriter(Options{}) {}

JsonWriter::JsonWriter(Options options) : options_(options) {}

void JsonWriter::newline() {
  out_.push_back('\n');
  out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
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
  stack_.push_back({true, true});
}

void JsonWriter::endObject() {
  assert(!stack_.empty() && stack_.back().isObject && !afterKey_);
  const bool empty = stack_.back().empty;
  stack_.pop_back();
  if (options_.pretty && !empty) newline();
  out_.push_back('}');
}

void JsonWriter::beginArray() {
  beforeValue();
  out_.push_back('[');
  stack_.push_back({false, true});
}

void JsonWriter::endArray() {
  assert(!stack_.empty() && !stack_.back().isObject);
  const bool empty = stack_.back().empty;
  stack_.pop_back();
  if (options_.pretty && !empty) newline();
  out_.push_back(']');
}

void JsonWriter::key(std::string_view name) {
  assert(!stack_.empty() && stack_.back().isObject && !afterKey_);
  Level& level = stack_.back();
  if (!level.empty) out_.push_back(',');
  level.empty = false;
  if (options_.pretty) newline();
  appendQuoted(out_, name, options_.escapeSlash);
  out_ += options_.pretty ? " : " : ":";
  afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
  beforeValue();
  appendQuoted(out_, text, options_.escapeSlash);
}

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
  if (!std::isfinite(number)) return false;
  beforeValue();
  out_ += numberText(number);
  return true;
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
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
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
