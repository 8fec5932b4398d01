/*
 * Reads usable values out of loosely typed telemetry attributes and tells agent, tool and
 * inference spans apart. The lookup methods take a list of alternative keys in order of preference
 * and return the first value that survives trimming, parsing and range checks, so an unusable
 * value under one key lets the next key have its turn. Span tests build on the same text reading:
 * they compare the operation name with a fixed set and then try the span's own name. Key sets are
 * built once, on first use, and shared afterwards.
 */
#include "Skorvel/Services/TraceTelemetryAttributes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributeValue;
using Kind = TelemetryAttributeValue::Kind;

std::string_view trimmed(std::string_view text) { return TraceTelemetryAttributes::trimmed(text); }

// Entries in the operation name sets must be lower-case, because only the text being looked up is
// folded.
const TelemetryKeySet& agentOperationNames() {
  static const TelemetryKeySet names{"invoke_agent", "invoke", "agent", "agent_run",
                                                     "delegate_agent"};
  return names;
}
const TelemetryKeySet& toolOperationNames() {
  static const TelemetryKeySet names{"execute_tool", "invoke_tool",   "tool",
                                                     "tool_call",    "function_call", "call_tool"};
  return names;
}
const TelemetryKeySet& inferenceOperationNames() {
  static const TelemetryKeySet names{"inference", "chat", "text_completion", "generate_content", "completion",
                                     "generate"};
  return names;
}

// Finite doubles truncate toward zero; anything that cannot be represented is unusable.
std::optional<std::int64_t> truncatedInt64(double value) {
  // NaN has to be caught here: it would pass both range comparisons below and reach a cast that is
  // undefined for it.
  if (!std::isfinite(value)) return std::nullopt;
  const double t = std::trunc(value);
  // 2^63 is exactly representable; the valid range is [-2^63, 2^63).
  constexpr double limit = 9223372036854775808.0;
  // The upper test includes the limit itself, as 2^63 is one more than the largest 64-bit integer.
  if (t < -limit || t >= limit) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Lower-cases `text` and tests set membership; ASCII texts are folded on the stack, so the common
// case allocates nothing.
bool lowercasedIsMember(std::string_view text, const TelemetryKeySet& set) {
  // The bound matches the stack buffer. Longer or non-ASCII texts take the allocating Unicode
  // path.
  if (text.size() <= 64 && platform::foundation::isAscii(text)) {
    char buffer[64];
    for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = asciiLower(text[i]);
    return set.contains(std::string_view(buffer, text.size()));
  }
  return set.contains(platform::foundation::lowercased(text));
}

// Expects lowerTarget to be lower-case already.
bool lowercasedEquals(std::string_view text, std::string_view lowerTarget) {
  if (platform::foundation::isAscii(text)) {
    // Comparing lengths first is valid only for ASCII, where folding keeps the length. Unicode
    // lower-casing can change it.
    if (text.size() != lowerTarget.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (asciiLower(text[i]) != lowerTarget[i]) return false;
    }
    return true;
  }
  return platform::foundation::lowercased(text) == lowerTarget;
}

// The first usable operation name decides; without one, the span name does.
bool spanMatches(const zolva::tracekit::TelemetrySpan& span, std::optional<std::string_view> operationName,
                 const TelemetryKeySet& operations, std::string_view spanName) {
  // An operation name outside the set does not rule the span out, as the span name is still tried.
  // A span named "gen_ai.tool" with the operation "chat" therefore passes both the tool and the
  // inference test. The operation name is compared untrimmed, so callers pass it trimmed.
  if (operationName && lowercasedIsMember(*operationName, operations)) return true;
  const std::string_view name = trimmed(span.name);
  if (name.empty()) return false;
  return lowercasedEquals(name, spanName);
}

bool spanMatches(const zolva::tracekit::TelemetrySpan& span, const TelemetryKeySet& operations,
                 std::string_view spanName) {
  // Must outlive operationName, which may be a view into this buffer when the attribute is not a
  // string.
  std::string scratch;
  std::optional<std::string_view> operationName;
  for (const std::string& key : TraceTelemetryAttributes::operationNameKeys) {
    const auto it = span.attributes.find(key);
    if (it == span.attributes.end()) continue;
    // A blank value leaves this empty, and the loop moves on to the next key.
    operationName = TraceTelemetryAttributes::usableText(it->second, scratch);
    if (operationName) break;
  }
  return spanMatches(span, operationName, operations, spanName);
}

std::string fallbackName(const zolva::tracekit::TelemetrySpan& span, std::string_view generic,
                         std::string_view fallback) {
  const std::string_view name = trimmed(span.name);
  // A span that carries just the generic name says nothing about which tool or agent ran, so the
  // fallback is used. This comparison is case-sensitive.
  if (name.empty() || name == generic) return std::string(fallback);
  return std::string(name);
}

}  // namespace

std::string_view TraceTelemetryAttributes::trimmed(std::string_view text) {
  if (text.empty()) return text;
  // The casts matter where char is signed: a byte of a multi-byte character would be negative and
  // pass as ASCII.
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  // When both ends are ASCII and not whitespace there is nothing to trim. A non-ASCII end might
  // belong to a Unicode space, so it goes to the full trim.
  if (first < 0x80 && last < 0x80 && !platform::foundation::isAsciiWhitespace(first) &&
      !platform::foundation::isAsciiWhitespace(last)) return text;
  return platform::foundation::trimWhitespace(text);
}

const TelemetryKeySet& TraceTelemetryAttributes::focusedTelemetryAttributeKeys() {
  // A key list left out here counts as focused telemetry only through a matching prefix in
  // isFocusedTelemetryKey().
  static const TelemetryKeySet keys = [] {
    TelemetryKeySet out;
    for (const KeyList* list :
         {&agentNameKeys,      &agentIDKeys,
          &toolNameKeys,       &toolTypeKeys,
          &toolCallIDKeys,     &modelKeys,
          &sessionIDKeys,      &previousSessionIDKeys,
          &thermalStateKeys,   &thermalPeakStateKeys,
          &thermalTimeThrottledSecondsKeys, &routeRequestedKeys,
          &routeObservedKeys,  &routeEstimatedPrimaryKeys,
          &routeSupportedKeys, &routeCaptureModeKeys,
          &routeConfidenceKeys, &ttftKeys,
          &modelLoadLatencyKeys, &queueLatencyKeys,
          &promptEvalLatencyKeys, &decodeLatencyKeys,
          &e2eLatencyKeys,     &tokensPerSecondKeys,
          &modelFootprintMBKeys, &kvUsagePercentKeys,
          &gpuOccupancyKeys,   &cpuUsagePercentKeys,
          &aneHardwareExecutionTimeKeys, &aneHostOverheadKeys,
          &aneProbeStatusKeys, &aneProbeSourceKeys,
          &espressoTotalGFlopsKeys, &espressoMemoryBoundOpsKeys,
          &espressoComputeBoundOpsKeys, &espressoAverageEfficiencyKeys}) {
      out.insert(list->begin(), list->end());
    }
    return out;
  }();
  return keys;
}

std::string TraceTelemetryAttributes::textForm(const AttributeValue& value) { return value.text(); }

// Accepts an optional sign followed by decimal digits only, with whitespace around them. "+42"
// gives 42, while "4.0", "1 000" and a lone "-" give nothing.
std::optional<std::int64_t> TraceTelemetryAttributes::parseIntegerText(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate as a negative number so that the most negative value fits.
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, so the step below cannot overflow. At -922337203685477580 a digit
    // 8 still fits and gives the minimum, whereas for a 9 the bound becomes -922337203685477579
    // and the text is rejected.
    if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The minimum has no positive counterpart: "-9223372036854775808" parses, but the same digits
  // without the sign do not.
  if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
  return -value;
}

std::optional<double> TraceTelemetryAttributes::parseNumberText(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  std::string_view body = text;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // The sign is already taken off, and from_chars accepts a minus of its own, so "--5" would
  // otherwise parse.
  if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
  auto format = std::chars_format::general;
  // from_chars expects hex digits without the "0x" prefix, so it is removed here. A bare "0x"
  // stays in the decimal format and fails below, because parsing stops at the "x".
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    body.remove_prefix(2);
    format = std::chars_format::hex;
    if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, format);
  // The whole text has to be consumed, so "12ms" is no number. Spelled-out infinities and NaN do
  // parse, and usableDouble() filters the NaN.
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow reads as infinity and underflow as zero, as the platform parser does.
    // from_chars leaves `value` untouched on range errors, so decide by the exponent sign.
    const bool tiny = body.find_first_of("eEpP") != std::string_view::npos &&
                      body.find('-', body.find_first_of("eEpP")) != std::string_view::npos;
    // "1e-400" becomes 0 and "1e400" infinity. The sign is applied at the end, so "-1e400" gives
    // negative infinity.
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

// The returned view points into the attribute's own string or into scratch. It holds only while
// that attribute lives and scratch is not written again.
std::optional<std::string_view> TraceTelemetryAttributes::usableText(const AttributeValue& value,
                                                                     std::string& scratch) {
  if (const auto* text = value.asString()) {
    const std::string_view t = trimmed(*text);
    if (t.empty()) return std::nullopt;
    return t;
  }
  scratch = value.text();
  const std::string_view t = trimmed(scratch);
  if (t.empty()) return std::nullopt;
  return t;
}

std::optional<std::int64_t> TraceTelemetryAttributes::usableInt(const AttributeValue& value) {
  std::optional<std::int64_t> result;
  switch (value.kind()) {
    case Kind::string: result = parseIntegerText(*value.asString()); break;
    case Kind::intValue: result = *value.asInt(); break;
    case Kind::doubleValue: result = truncatedInt64(*value.asDouble()); break;
    default: break;
  }
  if (result && *result >= 0) return result;
  return std::nullopt;
}

std::optional<double> TraceTelemetryAttributes::usableDouble(const AttributeValue& value) {
  std::optional<double> result;
  switch (value.kind()) {
    case Kind::string: result = parseNumberText(*value.asString()); break;
    case Kind::intValue: result = static_cast<double>(*value.asInt()); break;
    case Kind::doubleValue: result = *value.asDouble(); break;
    default: break;
  }
  // Positive infinity passes this test. Negative numbers and NaN count as no value, so the lookup
  // goes on to the next key.
  if (result && !std::isnan(*result) && !(*result < 0)) return result;
  return std::nullopt;
}

// The order of the keys is their priority. The result is a copy, because the view may point into
// the local buffer.
std::optional<std::string> TraceTelemetryAttributes::stringValue(const AttributeMap& attributes, Keys keys) {
  std::string scratch;
  for (const std::string& key : keys) {
    const auto it = attributes.find(key);
    if (it == attributes.end()) continue;
    if (auto text = usableText(it->second, scratch)) return std::string(*text);
  }
  return std::nullopt;
}

std::optional<std::int64_t> TraceTelemetryAttributes::intValue(const AttributeMap& attributes, Keys keys) {
  for (const std::string& key : keys) {
    const auto it = attributes.find(key);
    if (it == attributes.end()) continue;
    if (auto v = usableInt(it->second)) return v;
  }
  return std::nullopt;
}

std::optional<double> TraceTelemetryAttributes::doubleValue(const AttributeMap& attributes, Keys keys) {
  for (const std::string& key : keys) {
    const auto it = attributes.find(key);
    if (it == attributes.end()) continue;
    if (auto v = usableDouble(it->second)) return v;
  }
  return std::nullopt;
}

// Splits at commas, bars and semicolons after removing one pair of enclosing brackets, so ["web",
// "search"] gives web and search. Separators inside quotes split as well: "a,b" in quotes yields a
// and b.
std::vector<std::string> TraceTelemetryAttributes::splitTelemetryList(std::string_view text) {
  const std::string_view whole = trimmed(text);
  if (whole.empty()) return {};
  std::string_view inner = whole;
  if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') inner = inner.substr(1, inner.size() - 2);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  auto takePiece = [&](std::string_view piece) {
    // Trimming first exposes the quotes at the ends. Spaces inside the quotes stay here, and
    // stringListValue() trims them later.
    piece = trimmed(piece);
    while (!piece.empty() && (piece.front() == '"' || piece.front() == '\'')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '"' || piece.back() == '\'')) piece.remove_suffix(1);
    if (!piece.empty()) pieces.emplace_back(piece);
  };
  // Runs one step past the last character so that the final piece, which no separator follows, is
  // taken too.
  for (std::size_t i = 0; i <= inner.size(); ++i) {
    if (i == inner.size() || inner[i] == ',' || inner[i] == '|' || inner[i] == ';') {
      takePiece(inner.substr(start, i - start));
      start = i + 1;
    }
  }
  // Text made up only of separators, quotes or brackets is returned whole, so "[]" gives a list
  // with the single item "[]". Blank text has already returned an empty list.
  if (pieces.empty()) return {std::string(whole)};
  return pieces;
}

// Brings the different list forms to trimmed, non-blank texts and returns the first list that is
// not empty. A lone boolean or number is not treated as a list and lets the next key be tried.
std::optional<std::vector<std::string>> TraceTelemetryAttributes::stringListValue(const AttributeMap& attributes,
                                                                                   Keys keys) {
  for (const std::string& key : keys) {
    const auto it = attributes.find(key);
    if (it == attributes.end()) continue;
    const AttributeValue& value = it->second;
    std::vector<std::string> raw;
    switch (value.kind()) {
      case Kind::string: raw = splitTelemetryList(*value.asString()); break;
      // Elements of a real array are taken as they are: "a,b" stays one item here, though a plain
      // string would be split.
      case Kind::stringArray: raw = *value.asStringArray(); break;
      case Kind::boolArray:
        for (bool b : *value.asBoolArray()) raw.emplace_back(b ? "true" : "false");
        break;
      case Kind::intArray:
        for (std::int64_t n : *value.asIntArray()) raw.push_back(std::to_string(n));
        break;
      case Kind::doubleArray:
        for (double d : *value.asDoubleArray()) raw.push_back(platform::foundation::shortestDoubleText(d));
        break;
      case Kind::array:
        for (const AttributeValue& element : value.asArray()->values) {
          switch (element.kind()) {
            case Kind::string:
            case Kind::boolValue:
            case Kind::intValue:
            case Kind::doubleValue: raw.push_back(element.text()); break;
            default: break;  // nested lists and sets are skipped
          }
        }
        break;
      default: break;
    }
    std::vector<std::string> list;
    list.reserve(raw.size());
    for (const std::string& element : raw) {
      const std::string_view t = trimmed(element);
      if (!t.empty()) list.emplace_back(t);
    }
    // A list whose elements were all blank counts as missing, so callers never receive an empty
    // one.
    if (!list.empty()) return list;
  }
  return std::nullopt;
}

std::optional<std::string> TraceTelemetryAttributes::normalizedKey(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty()) return std::nullopt;
  return platform::foundation::lowercased(t);
}

std::optional<std::string> TraceTelemetryAttributes::normalizedKey(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // The explicit view selects the text overload, since a plain string would convert to the
  // optional parameter as well.
  return normalizedKey(std::string_view(*text));
}

// Finds the operation name in the span's attributes. The overload with a second parameter spares
// that lookup for callers that already have the name.
bool TraceTelemetryAttributes::isAgentSpan(const zolva::tracekit::TelemetrySpan& span) {
  return spanMatches(span, agentOperationNames(), "gen_ai.agent");
}

bool TraceTelemetryAttributes::isToolSpan(const zolva::tracekit::TelemetrySpan& span) {
  return spanMatches(span, toolOperationNames(), "gen_ai.tool");
}

bool TraceTelemetryAttributes::isInferenceSpan(const zolva::tracekit::TelemetrySpan& span) {
  return spanMatches(span, inferenceOperationNames(), "gen_ai.inference");
}

bool TraceTelemetryAttributes::isAgentSpan(const zolva::tracekit::TelemetrySpan& span,
                                           std::optional<std::string_view> operationName) {
  return spanMatches(span, operationName, agentOperationNames(), "gen_ai.agent");
}

bool TraceTelemetryAttributes::isToolSpan(const zolva::tracekit::TelemetrySpan& span,
                                          std::optional<std::string_view> operationName) {
  return spanMatches(span, operationName, toolOperationNames(), "gen_ai.tool");
}

bool TraceTelemetryAttributes::isInferenceOperation(std::string_view operationName) {
  // Judges by the operation name alone and trims it itself, so " Chat " qualifies.
  return lowercasedIsMember(trimmed(operationName), inferenceOperationNames());
}

bool TraceTelemetryAttributes::mayBeModelCallByItsFigures(std::optional<std::string_view> operationName) {
  // A missing or blank operation name leaves the question open and gives true. A stated one must
  // be an inference operation, so "execute_tool" gives false.
  if (!operationName || trimmed(*operationName).empty()) return true;
  return isInferenceOperation(*operationName);
}

std::string TraceTelemetryAttributes::fallbackToolName(const zolva::tracekit::TelemetrySpan& span) {
  return fallbackName(span, "gen_ai.tool", "tool");
}

std::string TraceTelemetryAttributes::fallbackAgentName(const zolva::tracekit::TelemetrySpan& span) {
  return fallbackName(span, "gen_ai.agent", "agent");
}

// The key is compared exactly as written, with no trimming or case folding. A matching prefix is
// enough even if the full key is in none of the lists.
bool TraceTelemetryAttributes::isFocusedTelemetryKey(std::string_view key) {
  for (const std::string& prefix : focusedTelemetryAttributePrefixes) {
    if (key.starts_with(prefix)) return true;
  }
  return focusedTelemetryAttributeKeys().contains(key);
}

// Stops at the first focused key and looks at keys only, so an attribute with a blank value still
// counts as evidence. An empty map gives false.
bool TraceTelemetryAttributes::containsFocusedTelemetryEvidence(const AttributeMap& attributes) {
  for (const auto& [key, value] : attributes) {
    (void)value;
    if (isFocusedTelemetryKey(key)) return true;
  }
  return false;
}

}  // namespace skorvel
