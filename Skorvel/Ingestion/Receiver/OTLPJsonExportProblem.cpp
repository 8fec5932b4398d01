/*
 * Turns the text of a refused export body into one sentence that names the faulty field and what
 * stands there. The parsed tree is walked from resourceSpans through scopeSpans to spans, and
 * every level hands its path down, so a problem found deep inside carries its full address. A
 * check returns an empty Problem when it has nothing to report; the first filled one ends the walk
 * and becomes the answer. The checks look at shape only and keep no state between calls.
 */
#include "Skorvel/Ingestion/Receiver/OTLPJsonExportProblem.h"

#include <fmt/format.h>

#include <optional>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonTypeWords.h"
#include "Platform/Foundation/Unicode.h"
#include "ZolvaTraceKit/TraceFileDiagnosis.h"

namespace skorvel {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;
using platform::foundation::jsonTypeWords;
using Problem = std::optional<std::string>;

constexpr std::size_t kQuotedLimit = 40;

// The value as the sender wrote it, shortened: text in quotes, anything else by its type.
std::string shown(const element& value) {
  if (value.type() != element_type::STRING) return std::string(jsonTypeWords(value.type()));
  std::string_view text = value.get_string().value_unsafe();
  // Cut at a character's first byte, so the answer stays UTF-8.
  const std::string_view kept = platform::foundation::utf8PrefixWithin(text, kQuotedLimit);
  std::string out;
  // Room for the two quotes and the ellipsis, which is three bytes in UTF-8.
  out.reserve(kept.size() + 8);
  out.push_back('"');
  out.append(kept);
  if (kept.size() < text.size()) out.append("\u2026");
  out.push_back('"');
  return out;
}

Problem at(const std::string& path, std::string problem) { return path + ": " + problem; }

// The elements of a value already known to be an array.
simdjson::dom::array elementsOf(const element& value) {
  simdjson::dom::array array;
  if (value.get_array().get(array) != simdjson::SUCCESS) return {};
  return array;
}

// True for empty text as well, so callers compare the length too.
bool isHex(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// A hex id of `digits` digits; base64 of the same bytes is taken as well, as the decoder takes it.
Problem checkId(const element& span, std::string_view key, const std::string& path, std::size_t digits,
                bool emptyAllowed) {
  element value;
  const std::string field = path + "." + std::string(key);
  // A JSON null counts as absent, here and in the other checks. Only an id that may be empty, the
  // parent of a root span, can be left out.
  if (span.at_key(key).get(value) != simdjson::SUCCESS || value.is_null()) {
    if (emptyAllowed) return std::nullopt;
    return at(field, "missing");
  }
  const std::string expected = fmt::format("expected {} hex digits", digits);
  if (value.type() != element_type::STRING) return at(field, expected + ", got " + shown(value));
  std::string_view text = value.get_string().value_unsafe();
  if (text.empty() && emptyAllowed) return std::nullopt;
  // Padded base64 takes 4 characters for every 3 bytes begun: 32 digits are 16 bytes, (16 + 2) / 3
  // * 4 = 24 characters, and 16 digits are 8 bytes, giving 12. Text of that length passes without
  // a look at its characters.
  const std::size_t base64Length = (digits / 2 + 2) / 3 * 4;
  if ((text.size() == digits && isHex(text)) || text.size() == base64Length) return std::nullopt;
  return at(field, expected + ", got " + shown(value));
}

// Nanoseconds since 1970: a decimal text or a whole number.
Problem checkTime(const element& span, std::string_view key, const std::string& path) {
  element value;
  if (span.at_key(key).get(value) != simdjson::SUCCESS || value.is_null()) return std::nullopt;
  const std::string field = path + "." + std::string(key);
  constexpr std::string_view kExpected = "expected nanoseconds since 1970 as a whole number, got ";
  switch (value.type()) {
    case element_type::UINT64: return std::nullopt;
    case element_type::INT64:
      // simdjson reports whole numbers that fit a signed 64-bit integer as INT64, so ordinary
      // positive times arrive here and only the sign needs testing; UINT64 is left for the larger
      // ones.
      if (value.get_int64().value_unsafe() >= 0) return std::nullopt;
      return at(field, std::string(kExpected) + "a negative number");
    case element_type::STRING: {
      std::string_view text = value.get_string().value_unsafe();
      // The largest unsigned 64-bit number, 18446744073709551615, has 20 digits, so longer text is
      // reported. A sign, a space or a decimal point is reported too.
      if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos && text.size() <= 20) {
        return std::nullopt;
      }
      return at(field, std::string(kExpected) + shown(value));
    }
    default: return at(field, std::string(kExpected) + shown(value));
  }
}

// An optional member that must be `type` when present.
std::optional<element> member(const element& object, std::string_view key, element_type type,
                              const std::string& path, Problem& problem) {
  element value;
  // An empty result has two meanings: the member is absent, which leaves `problem` untouched, or
  // it has the wrong type, which fills it. Callers must therefore look at `problem` before they
  // treat the member as merely missing.
  if (object.at_key(key).get(value) != simdjson::SUCCESS || value.is_null()) return std::nullopt;
  if (value.type() != type) {
    problem = at(path + "." + std::string(key),
                 fmt::format("expected {}, got {}", jsonTypeWords(type), shown(value)));
    return std::nullopt;
  }
  return value;
}

Problem checkAttributes(const element& owner, const std::string& path) {
  Problem problem;
  auto list = member(owner, "attributes", element_type::ARRAY, path, problem);
  if (problem || !list) return problem;
  std::size_t i = 0;
  for (element item : elementsOf(*list)) {
    const std::string itemPath = fmt::format("{}.attributes[{}]", path, i++);
    if (item.type() != element_type::OBJECT) return at(itemPath, "expected an object, got " + shown(item));
    element key;
    // The key is required, unlike the value below, which may be absent or null but must otherwise
    // be an object.
    if (item.at_key("key").get(key) != simdjson::SUCCESS || key.type() != element_type::STRING) {
      return at(itemPath + ".key", "expected text");
    }
    member(item, "value", element_type::OBJECT, itemPath, problem);
    if (problem) return problem;
  }
  return std::nullopt;
}

Problem checkSpan(const element& span, const std::string& path) {
  if (span.type() != element_type::OBJECT) return at(path, "expected an object, got " + shown(span));
  // The order of the checks decides which problem is named when a span has several: ids come
  // first, then the name, times and attributes, then events, links and status.
  if (auto p = checkId(span, "traceId", path, 32, false)) return p;
  if (auto p = checkId(span, "spanId", path, 16, false)) return p;
  if (auto p = checkId(span, "parentSpanId", path, 16, true)) return p;
  Problem problem;
  member(span, "name", element_type::STRING, path, problem);
  if (problem) return problem;
  if (auto p = checkTime(span, "startTimeUnixNano", path)) return p;
  if (auto p = checkTime(span, "endTimeUnixNano", path)) return p;
  if (auto p = checkAttributes(span, path)) return p;
  for (std::string_view list : {"events", "links"}) {
    auto items = member(span, list, element_type::ARRAY, path, problem);
    if (problem) return problem;
    if (!items) continue;
    std::size_t i = 0;
    for (element item : elementsOf(*items)) {
      const std::string itemPath = fmt::format("{}.{}[{}]", path, list, i++);
      if (item.type() != element_type::OBJECT) return at(itemPath, "expected an object, got " + shown(item));
      // A link must name the span it points to, so both ids are required; an event has only a time
      // to check.
      if (list == "links") {
        if (auto p = checkId(item, "traceId", itemPath, 32, false)) return p;
        if (auto p = checkId(item, "spanId", itemPath, 16, false)) return p;
      } else if (auto p = checkTime(item, "timeUnixNano", itemPath)) {
        return p;
      }
      if (auto p = checkAttributes(item, itemPath)) return p;
    }
  }
  member(span, "status", element_type::OBJECT, path, problem);
  return problem;
}

// Walks `key` of `owner` as an array of objects, calling `each(item, itemPath)`.
template <class Each>
Problem eachOf(const element& owner, std::string_view key, const std::string& path, Each each) {
  // The root passes an empty path, which gives "resourceSpans" instead of ".resourceSpans".
  // Further down the parts are joined by dots, as in "resourceSpans[0].scopeSpans[2]".
  const std::string listPath = path.empty() ? std::string(key) : path + "." + std::string(key);
  element value;
  // An absent list is no problem: a request without resourceSpans passes, and so does a resource
  // without scopeSpans.
  if (owner.at_key(key).get(value) != simdjson::SUCCESS || value.is_null()) return std::nullopt;
  if (value.type() != element_type::ARRAY) return at(listPath, "expected an array, got " + shown(value));
  std::size_t i = 0;
  for (element item : elementsOf(value)) {
    const std::string itemPath = fmt::format("{}[{}]", listPath, i++);
    if (auto p = each(item, itemPath)) return p;
  }
  return std::nullopt;
}

}  // namespace

std::string otlpJsonExportProblem(std::string_view json) {
  auto document = platform::foundation::JsonDocument::parse(json);
  if (!document) {
    // A body that stops in the middle is told apart from one that was never JSON, because the size
    // received shows the sender where the transfer broke off.
    if (zolva::tracekit::jsonEndsOpen(json)) return fmt::format("the JSON is cut off at byte {}", json.size());
    return "the body is not JSON";
  }
  const element root = document->root();
  if (root.type() != element_type::OBJECT) return "expected an export request object, got " + shown(root);
  Problem problem = eachOf(root, "resourceSpans", "", [](const element& resource, const std::string& path) -> Problem {
    if (resource.type() != element_type::OBJECT) return at(path, "expected an object, got " + shown(resource));
    Problem inner;
    if (auto r = member(resource, "resource", element_type::OBJECT, path, inner)) {
      if (auto p = checkAttributes(*r, path + ".resource")) return p;
    }
    // Reached with `inner` filled when "resource" is present but is not an object; the `if` above
    // is skipped then, just as it is for an absent one.
    if (inner) return inner;
    return eachOf(resource, "scopeSpans", path, [](const element& scope, const std::string& scopePath) -> Problem {
      if (scope.type() != element_type::OBJECT) return at(scopePath, "expected an object, got " + shown(scope));
      return eachOf(scope, "spans", scopePath, checkSpan);
    });
  });
  if (problem) return *problem;
  // The walk found nothing to name, so only the general refusal is left.
  return "not an OTLP/JSON trace export request";
}

}  // namespace skorvel
