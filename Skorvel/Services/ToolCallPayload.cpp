/*
 * Finds the text of a tool call's input or output among a span's attributes and events, and turns
 * such a text into lines for display. The lookups try one key list after another on a map and stop
 * at the first text found. The display side is separate and takes any text: it is trimmed and
 * parsed as JSON, the root decides the layout, and nested values are written on one line by a
 * recursive writer. Text that gives no decoded lines is split at its line breaks instead.
 */
#include "Skorvel/Services/ToolCallPayload.h"

#include "Platform/Foundation/JsonEscape.h"
#include "Platform/Foundation/ReusedJsonParser.h"

namespace skorvel {

namespace {

namespace fnd = platform::foundation;
using TTA = TraceTelemetryAttributes;
using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;
using Lines = std::vector<std::string>;

// Deeper values than any tool sends are written as the parser's compact form.
constexpr int maxDepth = 16;

std::optional<std::string> firstText(const TTA::AttributeMap& attributes, TTA::Keys readFirst, TTA::Keys then) {
  if (auto text = TTA::stringValue(attributes, readFirst)) return text;
  return TTA::stringValue(attributes, then);
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  fnd::appendJsonEscaped(out, text);
  out += '"';
}

// One value on one line, with the blanks after colons and commas that the other code blocks of
// the span detail have; escapes keep every line break inside strings. Arrays and objects are held
// by value: ranging over the temporary result would leave the loop a dangling one.
void appendCompact(std::string& out, Element value, int depth) {
  const Type type = value.type();
  // Bounds the recursion. Members of the root start at depth 1, so an array or object reached at
  // depth 16 is written whole by minify, without the added blanks: [1,2] rather than [1, 2]. Plain
  // values are unaffected by the limit.
  if ((type == Type::ARRAY || type == Type::OBJECT) && depth >= maxDepth) {
    out += simdjson::minify(value);
    return;
  }
  switch (type) {
    case Type::ARRAY: {
      // The unchecked access relies on the type tested by the switch; the same holds for the other
      // value_unsafe calls here.
      const simdjson::dom::array array = value.get_array().value_unsafe();
      out += '[';
      bool first = true;
      for (Element item : array) {
        if (!first) out += ", ";
        first = false;
        appendCompact(out, item, depth + 1);
      }
      out += ']';
      return;
    }
    case Type::OBJECT: {
      const simdjson::dom::object object = value.get_object().value_unsafe();
      out += '{';
      bool first = true;
      for (auto field : object) {
        if (!first) out += ", ";
        first = false;
        appendQuoted(out, field.key);
        out += ": ";
        appendCompact(out, field.value, depth + 1);
      }
      out += '}';
      return;
    }
    case Type::STRING: appendQuoted(out, value.get_string().value_unsafe()); return;
    default: out += simdjson::minify(value); return;
  }
}

// Splits at each line feed and drops one carriage return before it: "a\r\nb\n" gives "a", "b" and
// an empty last line. There is always at least one line, even for an empty text.
Lines textLines(std::string_view text) {
  Lines lines;
  while (true) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

std::optional<Lines> decodedLines(Element root) {
  switch (root.type()) {
    case Type::OBJECT: {
      const simdjson::dom::object object = root.get_object().value_unsafe();
      if (object.size() == 0) return Lines{"{}"};
      Lines lines{"{"};
      for (auto field : object) {
        // The comma goes onto the previous line once another member follows, and the size test
        // keeps it off the opening brace. {"a":1,"b":[2,3]} becomes four lines: {, then "a": 1,
        // with its comma, then "b": [2, 3] without one, then }.
        if (lines.size() > 1) lines.back() += ',';
        std::string line = "  ";
        appendQuoted(line, field.key);
        line += ": ";
        appendCompact(line, field.value, 1);
        lines.push_back(std::move(line));
      }
      lines.push_back("}");
      return lines;
    }
    case Type::ARRAY: {
      const simdjson::dom::array array = root.get_array().value_unsafe();
      if (array.size() == 0) return Lines{"[]"};
      Lines lines{"["};
      for (Element item : array) {
        if (lines.size() > 1) lines.back() += ',';
        std::string line = "  ";
        appendCompact(line, item, 1);
        lines.push_back(std::move(line));
      }
      lines.push_back("]");
      return lines;
    }
    case Type::STRING: {
      const std::string_view text = root.get_string().value_unsafe();
      // A blank string says nothing on its own: it is shown as the JSON it was.
      if (TTA::trimmed(text).empty()) return std::nullopt;
      // Escaped line breaks are real ones by now, so a JSON string can fill several lines. The
      // lines are copies and do not depend on the parser's memory.
      return textLines(text);
    }
    default: return Lines{simdjson::minify(root)};
  }
}

}  // namespace

std::optional<std::string> ToolCallPayload::input(const AttributeMap& attributes, Keys readFirst) {
  return firstText(attributes, readFirst, TTA::toolCallArgumentsKeys);
}

std::optional<std::string> ToolCallPayload::output(const AttributeMap& attributes, Keys readFirst) {
  return firstText(attributes, readFirst, TTA::toolCallResultKeys);
}

namespace {

template <class Read>
std::optional<std::string> ownOf(const zolva::tracekit::TelemetrySpan& span, Read read) {
  // The span's own attributes win over its events. Both key lists are tried on one map before the
  // next is read, so a text under the second list here still beats an event's text under the
  // first.
  if (auto v = read(span.attributes)) return v;
  for (const auto& e : span.events)
    if (auto v = read(e.attributes)) return v;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ToolCallPayload::spanInput(const zolva::tracekit::TelemetrySpan& span) {
  return ownOf(span, [](const AttributeMap& a) { return input(a, TTA::toolInputKeys); });
}

std::optional<std::string> ToolCallPayload::spanOutput(const zolva::tracekit::TelemetrySpan& span) {
  return ownOf(span, [](const AttributeMap& a) { return output(a, TTA::toolOutputKeys); });
}

std::vector<std::string> ToolCallPayload::displayLines(std::string_view text) {
  text = TTA::trimmed(text);
  if (text.empty()) return {};
  // Two cases give no lines and fall through to the plain split: text that does not parse, and a
  // JSON string holding only blanks, which therefore keeps its quotes.
  auto decoded = fnd::withParsedJson(text, [](std::optional<Element> root) -> std::optional<Lines> {
    if (!root) return std::nullopt;
    return decodedLines(*root);
  });
  if (decoded) return std::move(*decoded);
  return textLines(text);
}

}  // namespace skorvel
