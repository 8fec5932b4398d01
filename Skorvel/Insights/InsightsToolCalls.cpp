/*
 * Collects the tool calls of a trace from two sources and joins them into one list in time order.
 * explicitToolCalls turns tool spans into records, while inferredToolCalls reads status messages,
 * error descriptions and events, then drops repeats in dedupeInferredCalls. Printed text goes
 * through parseToolInvocations, which cuts out the invocation bodies, then their fields, then
 * decodes the escapes; attributes of events go through parseStructuredToolInvocation.
 * mergedToolCalls leaves out inferred calls that an explicit one already covers. Of these lists
 * only the inferred one is cached, under the lock it shares with the other trace caches.
 */
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Insights/InsightsTraceAnalysisCache.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ToolCallPayload.h"

// Tool calls of a trace. The printed invocations come from sender-controlled text, so every
// scanner here is linear: field values are read by a hand-written quote scanner (no backtracking
// regular expression over them) and texts are parsed in their first maxParsedTextBytes only.

namespace skorvel {

namespace fnd = platform::foundation;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;
using TTA = TraceTelemetryAttributes;
using insights_detail::traceAnalysisCaches;
using insights_detail::unixMilliseconds;

namespace {

// The marker includes the opening parenthesis, so the body scan starts just after it, already one
// level deep.
constexpr std::string_view kInvocationMarker = "ServiceToolInvocation(";
// Bounds how often a field search restarts on a text that repeats a field name without a usable
// value; after 64 tries the field counts as absent.
constexpr std::size_t kMaxFieldAttempts = 64;

const TTA::KeyList kStructuredToolNameKeys{"zolva.fm.tool.name", "gen_ai.tool.name"};
const TTA::KeyList kStructuredToolArgumentsKeys{"zolva.fm.tool.arguments"};
const TTA::KeyList kStructuredToolResultKeys{"zolva.fm.tool.result"};
const TTA::KeyList kMessageEventKeys{"exception.message", "message", "error.message", "otel.status.message"};

// The comparison is exact, so the caller must pass a name already trimmed and lowercased.
bool isStructuredToolEventName(std::string_view lowered) { return lowered == "tool_call" || lowered == "tool_result"; }

// Feeds record ids only. A date without a 64-bit millisecond form becomes "0", so an id can still
// be built.
std::string msText(double date) {
  auto ms = unixMilliseconds(date);
  return ms ? std::to_string(*ms) : std::string("0");
}

// Counts user-visible characters, not bytes: an "e" followed by a combining accent is three bytes
// but one character.
std::int64_t argumentCharacters(std::string_view s) { return static_cast<std::int64_t>(fnd::graphemeCount(s)); }

std::string trimmed(std::string_view s) { return std::string(fnd::trimWhitespace(s)); }

std::string trimmedLower(std::string_view s) { return fnd::lowercased(fnd::trimWhitespace(s)); }

// The prefix "(?i)<name>\s*:\s*" followed by what the caller wants next; the regex itself has no
// nested quantifiers, so it cannot backtrack badly.
const fnd::Regex& fieldPrefix(std::string_view name) {
  static const fnd::Regex toolName = *fnd::Regex::make(R"((?i)toolName\s*:\s*)");
  static const fnd::Regex jsonArguments = *fnd::Regex::make(R"((?i)jsonArguments\s*:\s*)");
  static const fnd::Regex toolCallId = *fnd::Regex::make(R"((?i)toolCallId\s*:\s*)");
  if (name == "toolName") return toolName;
  if (name == "jsonArguments") return jsonArguments;
  // Any name other than the two above ends up here, so a new field needs its own pattern and its
  // own test.
  return toolCallId;
}

// Unlike the field prefixes this one is case-sensitive, and it takes either ':' or '=': both
// toolName: "search" and tool="search" give search. An empty pair of quotes does not match, since
// the group needs at least one character.
const fnd::Regex& looseToolNamePattern() {
  static const fnd::Regex r = *fnd::Regex::make(R"re(tool(?:Name)?\s*[:=]\s*"([^"]+)")re");
  return r;
}

// `text[open]` is a double quote. Finds the quote that closes a string body of the form
// (?:\\.|[^"])* with the leftmost-greedy choice of a backtracking matcher: the first quote not
// escaped by the backslash pairing; when every later quote is escaped, the last quote. Linear.
std::optional<std::size_t> closingQuote(std::string_view text, std::size_t open) {
  std::size_t i = open + 1;
  while (i < text.size()) {
    const char c = text[i];
    // A backslash uses up the character after it, so an escaped quote is never taken as the end.
    // In "a\"b" with the opening quote at 0, the backslash at 2 skips the quote at 3 and the
    // result is 5.
    if (c == '\\') {
      i += 2;
      continue;
    }
    if (c == '"') return i;
    ++i;
  }
  // Reached when no unescaped quote follows. For "ab\" the quote at 4 was skipped as escaped, yet
  // it is the last one, so 4 is returned and the body keeps its trailing backslash. The test
  // against open keeps the opening quote from closing itself.
  const auto last = text.rfind('"');
  if (last != std::string_view::npos && last > open) return last;
  return std::nullopt;
}

// The word must be given in lowercase, because only the text side is folded, and only for ASCII
// letters. The position must not lie beyond the end of the text, as the subtraction is unsigned.
bool startsWithCaseless(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    char c = text[at + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[k]) return false;
  }
  return true;
}

// Commas, spaces, quotes and parentheses are not in the set, so an unquoted value ends at the next
// separator: call_1, x yields call_1.
bool isBareTokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == ':' || c == '-';
}

// Drops just the backslash that stands directly before a quote and leaves other escapes as
// written. Two backslashes and a quote become one backslash and a quote, because the first
// backslash is followed by a backslash and stays.
std::string removeBackslashesBeforeQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') continue;
    out.push_back(s[i]);
  }
  return out;
}

// Strict decoding comes first, since it handles every JSON escape. If any part of the body is
// invalid, the whole body takes the lenient path instead, where a \n stays as two characters.
std::string decodedOrUnescaped(std::string_view body) {
  if (auto decoded = InsightsTraceAnalysis::decodeJsonStringBody(body)) return *decoded;
  return removeBackslashesBeforeQuotes(body);
}

// Sizes and one-line previews of a call's arguments and result.
void fillPayload(InsightsToolPayloadMeta& payload, const std::optional<std::string>& arguments,
                 const std::optional<std::string>& result) {
  // The length is taken from the full text and the preview from its shortened form. A text of two
  // spaces therefore has length 2 but no preview, while an absent text leaves both fields unset.
  if (arguments) {
    payload.argumentsLength = argumentCharacters(*arguments);
    payload.argumentsPreview = InsightsTraceAnalysis::sanitizePreview(arguments, 220);
  }
  if (result) {
    payload.resultLength = argumentCharacters(*result);
    payload.resultPreview = InsightsTraceAnalysis::sanitizePreview(result, 220);
  }
}

std::string_view capped(std::string_view text) {
  return platform::foundation::utf8PrefixWithin(text, InsightsTraceAnalysis::maxParsedTextBytes);
}

}  // namespace

std::optional<std::string> InsightsTraceAnalysis::decodeJsonStringBody(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  // Reads exactly four hex digits in either case; too few characters or a foreign one fails the
  // whole decoding.
  auto hex4 = [&](std::size_t at) -> std::optional<char32_t> {
    if (at + 4 > body.size()) return std::nullopt;
    char32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = body[at + k];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<char32_t>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  };
  for (std::size_t i = 0; i < body.size();) {
    const auto c = static_cast<unsigned char>(body[i]);
    // JSON forbids raw quotes and control characters inside a string, so a body holding one is
    // rejected as a whole. Bytes from 0x80 up are copied as they are.
    if (c == '"' || c < 0x20) return std::nullopt;
    if (c != '\\') {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (i + 1 >= body.size()) return std::nullopt;
    const char e = body[i + 1];
    i += 2;
    switch (e) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '/': out.push_back('/'); break;
      case 'b': out.push_back('\b'); break;
      case 'f': out.push_back('\f'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'u': {
        auto v = hex4(i);
        if (!v) return std::nullopt;
        i += 4;
        char32_t cp = *v;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (i + 6 > body.size() || body[i] != '\\' || body[i + 1] != 'u') return std::nullopt;
          auto low = hex4(i + 2);
          if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
          i += 6;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return std::nullopt;
        }
        fnd::appendUtf8(out, cp);
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// Finds the parenthesis that closes each invocation by counting depth, and ignores parentheses
// inside quoted strings. After the marker, a: "x)", b: (1)) gives the body a: "x)", b: (1).
// Escapes are honoured outside strings too.
std::vector<std::string> InsightsTraceAnalysis::extractServiceToolInvocationBodies(std::string_view text) {
  std::vector<std::string> bodies;
  std::size_t from = 0;
  while (true) {
    const std::size_t marker = text.find(kInvocationMarker, from);
    if (marker == std::string_view::npos) break;
    const std::size_t start = marker + kInvocationMarker.size();
    int depth = 1;
    bool inString = false;
    bool escape = false;
    std::optional<std::size_t> close;
    for (std::size_t i = start; i < text.size(); ++i) {
      const char c = text[i];
      if (escape) {
        escape = false;
        continue;
      }
      if (c == '\\') {
        escape = true;
        continue;
      }
      if (c == '"') {
        inString = !inString;
        continue;
      }
      if (inString) continue;
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth == 1) {
          close = i;
          break;
        }
        --depth;
      }
    }
    if (!close) break;  // unclosed: ignored, and so is everything after it
    bodies.emplace_back(text.substr(start, *close - start));
    // Scanning resumes behind the closing parenthesis, so a marker nested in a body is not
    // reported separately and no character is scanned twice for depth.
    from = *close + 1;
  }
  return bodies;
}

// Returns the characters between the quotes still escaped; decoding is left to the caller. An
// empty pair of quotes gives an empty string, which differs from an absent field.
std::optional<std::string> InsightsTraceAnalysis::extractQuotedField(std::string_view name, std::string_view text) {
  const fnd::Regex& prefix = fieldPrefix(name);
  std::size_t from = 0;
  for (std::size_t attempt = 0; attempt < kMaxFieldAttempts && from <= text.size(); ++attempt) {
    auto m = prefix.firstMatch(text, from);
    if (!m) return std::nullopt;
    const std::size_t open = m->range.end;
    if (open < text.size() && text[open] == '"') {
      if (auto close = closingQuote(text, open)) return std::string(text.substr(open + 1, *close - open - 1));
      return std::nullopt;  // no closing quote anywhere after: no later field can close either
    }
    // The name was found but no quote follows, as in toolName: nil. The search goes on just after
    // the start of this match, so a later occurrence with a quoted value can still be found.
    from = fnd::nextGraphemeBoundary(text, m->range.begin);
  }
  return std::nullopt;
}

// Accepts a value in three forms: nil, a quoted string or a bare token. Quoted values come back
// decoded, bare ones as written.
std::optional<std::string> InsightsTraceAnalysis::extractOptionalField(std::string_view name, std::string_view text) {
  const fnd::Regex& prefix = fieldPrefix(name);
  std::size_t from = 0;
  for (std::size_t attempt = 0; attempt < kMaxFieldAttempts && from <= text.size(); ++attempt) {
    auto m = prefix.firstMatch(text, from);
    if (!m) return std::nullopt;
    const std::size_t at = m->range.end;
    std::optional<std::string_view> group;
    if (startsWithCaseless(text, at, "nil")) {
      group = text.substr(at, 3);
    } else if (at < text.size() && text[at] == '"') {
      // The group keeps both quotes, which lets the code below tell the quoted text "nil" from the
      // bare word: the first is returned as a value, the second means no value.
      if (auto close = closingQuote(text, at)) group = text.substr(at, *close - at + 1);
    } else {
      std::size_t end = at;
      while (end < text.size() && isBareTokenChar(text[end])) ++end;
      if (end > at) group = text.substr(at, end - at);
    }
    if (group) {
      std::string value = trimmed(*group);
      if (fnd::lowercased(value) == "nil") return std::nullopt;
      if (value.size() > 1 && value.front() == '"' && value.back() == '"')
        return decodedOrUnescaped(std::string_view(value).substr(1, value.size() - 2));
      return value;
    }
    from = fnd::nextGraphemeBoundary(text, m->range.begin);
  }
  return std::nullopt;
}

// Makes a one-line preview of at most maxLength characters, the ellipsis included. With a limit of
// 5, "abcdefg" becomes "abcd…". Text that is absent or only whitespace has no preview.
std::optional<std::string> InsightsTraceAnalysis::sanitizePreview(const std::optional<std::string>& text,
                                                                  std::size_t maxLength) {
  if (!text) return std::nullopt;
  const std::string collapsed = fnd::collapseWhitespaceRuns(*text);
  std::string_view t = fnd::trimWhitespace(collapsed);
  if (t.empty()) return std::nullopt;
  if (fnd::graphemeCount(t) <= maxLength) return std::string(t);
  // Must come before the cut below, where maxLength - 1 would wrap around for zero.
  if (maxLength == 0) return std::string("\u2026");
  std::string out(fnd::prefixGraphemes(t, maxLength - 1));
  out += "\u2026";
  return out;
}

// Reads printed invocations first and turns to the loose name pattern only if they yield nothing.
// observedAt is stamped unchanged on every record and also goes into its id.
std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::parseToolInvocations(std::string_view rawText,
                                                                                InsightsToolCallSource source,
                                                                                double observedAt) {
  std::vector<InsightsToolCallRecord> records;
  const std::string_view text = fnd::trimWhitespace(capped(rawText));
  if (text.empty()) return records;
  // Whatever is not a status message marks its calls as failed, so text from an event message
  // counts as an error just like an error description.
  const bool isError = source != InsightsToolCallSource::status;
  const std::string sourceText(rawValue(source));

  if (text.find(kInvocationMarker) != std::string_view::npos) {
    for (const std::string& body : extractServiceToolInvocationBodies(text)) {
      std::string name;
      // The name comes from the quoted toolName field, then from the loose pattern, then from the
      // fixed word "tool", so a closed invocation always yields a record.
      if (auto quoted = extractQuotedField("toolName", body)) {
        name = *quoted;
      } else if (auto loose = looseToolNamePattern().firstMatch(body); loose && loose->groups[0]) {
        name = trimmed(std::string_view(body).substr(loose->groups[0]->begin, loose->groups[0]->length()));
      } else {
        name = "tool";
      }
      auto callID = extractOptionalField("toolCallId", body);
      std::optional<std::string> arguments;
      if (auto raw = extractQuotedField("jsonArguments", body)) arguments = decodedOrUnescaped(*raw);

      InsightsToolCallRecord r;
      r.id = "inferred-" + sourceText + "-" + name + "-" + callID.value_or("no-call-id") + "-" + msText(observedAt);
      r.kind = InsightsToolCallKind::inferred;
      r.name = std::move(name);
      r.callID = callID;
      r.isError = isError;
      r.source = source;
      // Arguments or a call ID show that more than a name was read, which earns high confidence;
      // with neither the record is medium.
      r.confidence = (arguments || callID) ? InsightsToolCallConfidence::high : InsightsToolCallConfidence::medium;
      r.reason = "ServiceToolInvocation parser";
      r.observedAt = observedAt;
      if (arguments) {
        r.payload.argumentsLength = argumentCharacters(*arguments);
        r.payload.argumentsPreview = sanitizePreview(arguments, 220);
      }
      records.push_back(std::move(r));
    }
    // A marker whose parenthesis never closes leaves no records, so control goes on to the loose
    // pattern over the whole text.
    if (!records.empty()) return records;
  }

  // Takes the first match alone, so this path adds at most one record, without call ID or payload
  // and with low confidence.
  auto loose = looseToolNamePattern().firstMatch(text);
  if (!loose || !loose->groups[0]) return records;
  InsightsToolCallRecord r;
  r.name = trimmed(text.substr(loose->groups[0]->begin, loose->groups[0]->length()));
  r.id = "inferred-" + sourceText + "-" + r.name + "-" + msText(observedAt);
  r.kind = InsightsToolCallKind::inferred;
  r.isError = isError;
  r.source = source;
  r.confidence = InsightsToolCallConfidence::low;
  r.reason = "fallback toolName pattern";
  r.observedAt = observedAt;
  records.push_back(std::move(r));
  return records;
}

// One sign is enough to accept an event: its name, a tool name, arguments or a result. callID is
// never set here, so dedupeInferredCalls compares these records by name and second.
std::optional<InsightsToolCallRecord> InsightsTraceAnalysis::parseStructuredToolInvocation(
    const TelemetrySpan::Event& event) {
  const std::string eventName = trimmedLower(event.name);
  const bool isToolEvent = !eventName.empty() && isStructuredToolEventName(eventName);
  const auto name = TTA::stringValue(event.attributes, kStructuredToolNameKeys);
  const auto arguments = ToolCallPayload::input(event.attributes, kStructuredToolArgumentsKeys);
  const auto result = ToolCallPayload::output(event.attributes, kStructuredToolResultKeys);
  if (!isToolEvent && !name && !arguments && !result) return std::nullopt;

  InsightsToolCallRecord r;
  r.name = name.value_or("tool");
  // Arguments or a result give high confidence, a tool name alone medium, and an event recognised
  // only by its own name low.
  if (arguments || result)
    r.confidence = InsightsToolCallConfidence::high;
  else
    r.confidence = name ? InsightsToolCallConfidence::medium : InsightsToolCallConfidence::low;
  r.id = "inferred-" + (eventName.empty() ? std::string("event") : eventName) + "-" + r.name + "-" +
         msText(event.timestamp);
  r.kind = InsightsToolCallKind::inferred;
  r.isError = false;
  r.source = InsightsToolCallSource::event;
  r.reason = "structured invocation event";
  r.observedAt = event.timestamp;
  fillPayload(r.payload, arguments, result);
  return r;
}

// Keeps the earliest record of each key. The sort has to come first, and being stable it lets
// input order decide between equal times.
std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::dedupeInferredCalls(
    std::vector<InsightsToolCallRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.observedAt < b.observedAt; });
  std::unordered_set<std::string> seen;
  std::vector<InsightsToolCallRecord> kept;
  kept.reserve(records.size());
  for (auto& r : records) {
    std::string callID = r.callID ? trimmedLower(*r.callID) : std::string();
    // Absent and blank call IDs share the word "none", and so does an ID that literally reads that
    // way; all of them are compared by name and time.
    if (callID.empty()) callID = "none";
    std::string name = trimmedLower(r.name);
    if (name.empty()) name = "unknown";
    std::string key;
    if (callID == "none") {
      // Shifts the date to Unix time and drops the fraction, so calls of one name at 10.2 and 10.9
      // share a key while one at 11.0 does not. The range test guards the cast, which is undefined
      // for NaN or values outside 64 bits; those use 0.
      const double seconds = std::trunc(r.observedAt + 978307200.0);
      const bool usable = std::isfinite(seconds) && seconds < 9223372036854775808.0 && seconds >= -9223372036854775808.0;
      key = "name-" + name + "-" + std::to_string(usable ? static_cast<std::int64_t>(seconds) : 0);
    } else {
      key = "id-" + callID + "-" + name;
    }
    if (seen.insert(std::move(key)).second) kept.push_back(std::move(r));
  }
  return kept;
}

std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::explicitToolCalls(const Trace& trace) {
  std::vector<InsightsToolCallRecord> records;
  for (const TelemetrySpan& span : trace.spanVector()) {
    if (!TTA::isToolSpan(span)) continue;
    InsightsToolCallRecord r;
    r.id = "explicit-" + span.spanId.text();
    r.kind = InsightsToolCallKind::explicit_;
    r.name = TTA::stringValue(span.attributes, TTA::toolNameKeys).value_or(TTA::fallbackToolName(span));
    r.callID = TTA::stringValue(span.attributes, TTA::toolCallIDKeys);
    r.type = TTA::stringValue(span.attributes, TTA::toolTypeKeys);
    // Span times are in seconds: a span from 12.25 to 12.5 lasts 250 ms.
    r.durationMs = (span.endTime - span.startTime) * 1000.0;
    r.isError = span.status.isError();
    r.source = InsightsToolCallSource::span;
    r.confidence = InsightsToolCallConfidence::high;
    r.reason = "tool span";
    r.observedAt = span.startTime;
    r.sourceSpanId = span.spanId.text();
    fillPayload(r.payload, ToolCallPayload::input(span.attributes), ToolCallPayload::output(span.attributes));
    records.push_back(std::move(r));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return a.observedAt < b.observedAt; });
  return records;
}

// Gathers candidates span by span in the order status, error, events, which decides the survivor
// when dedupeInferredCalls meets equal keys at equal times.
std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::inferredToolCallsUncached(const Trace& trace) {
  std::vector<InsightsToolCallRecord> records;
  std::string spanId;
  // Captures spanId by reference, so the loop must set it for the current span before the first
  // append.
  auto append = [&](std::vector<InsightsToolCallRecord> more) {
    for (auto& r : more) {
      r.sourceSpanId = spanId;
      records.push_back(std::move(r));
    }
  };
  for (const TelemetrySpan& span : trace.spanVector()) {
    spanId = span.spanId.text();
    if (auto message = TTA::stringValue(span.attributes, TTA::statusMessageKeys))
      append(parseToolInvocations(*message, InsightsToolCallSource::status, span.endTime));
    if (span.status.isError() && !span.status.description().empty())
      append(parseToolInvocations(span.status.description(), InsightsToolCallSource::error, span.endTime));
    for (const auto& event : span.events) {
      // An event may yield a structured record and printed ones from its message as well;
      // dedupeInferredCalls sorts out any overlap.
      if (auto structured = parseStructuredToolInvocation(event)) {
        structured->sourceSpanId = spanId;
        records.push_back(std::move(*structured));
      }
      if (auto message = TTA::stringValue(event.attributes, kMessageEventKeys))
        append(parseToolInvocations(*message, InsightsToolCallSource::event, event.timestamp));
    }
  }
  return dedupeInferredCalls(std::move(records));
}

// The lock is free while the trace is analysed, so two threads may miss on the same key and both
// do the work; the later store simply replaces the earlier one.
std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::inferredToolCalls(const Trace& trace) {
  const auto key = traceAnalysisCacheKey(trace);
  if (!key) return inferredToolCallsUncached(trace);
  auto& c = traceAnalysisCaches();
  {
    std::lock_guard lock(c.cacheLock);
    auto it = c.inferredToolCache.find(*key);
    // The copy is made while the lock is still held, since another thread could clear the map
    // right after its release.
    if (it != c.inferredToolCache.end()) return it->second;
  }
  auto records = inferredToolCallsUncached(trace);
  {
    std::lock_guard lock(c.cacheLock);
    c.inferredToolCache.insert_or_assign(*key, records);
  }
  return records;
}

std::vector<InsightsToolCallRecord> InsightsTraceAnalysis::mergedToolCalls(const Trace& trace, bool includeInferred) {
  auto explicitCalls = explicitToolCalls(trace);
  if (!includeInferred) return explicitCalls;
  auto inferred = inferredToolCalls(trace);
  if (inferred.empty()) return explicitCalls;

  std::unordered_set<std::string> explicitIDs;
  std::vector<std::pair<std::string, double>> explicitNames;
  for (const auto& r : explicitCalls) {
    if (r.callID) {
      std::string id = trimmedLower(*r.callID);
      if (!id.empty()) explicitIDs.insert(std::move(id));
    }
    // Names are kept with their times, repeats included, because one tool can be called several
    // times and each call covers only its own stretch of time.
    explicitNames.emplace_back(trimmedLower(r.name), r.observedAt);
  }

  std::vector<InsightsToolCallRecord> merged = std::move(explicitCalls);
  // An inferred call is dropped if its call ID belongs to an explicit call or if an explicit call
  // of the same name lies near it. A call ID that matches nothing does not spare it from the name
  // test.
  for (auto& r : inferred) {
    if (r.callID) {
      const std::string id = trimmedLower(*r.callID);
      if (!id.empty() && explicitIDs.contains(id)) continue;
    }
    const std::string name = trimmedLower(r.name);
    if (!name.empty()) {
      const bool nearExplicit = std::any_of(explicitNames.begin(), explicitNames.end(), [&](const auto& e) {
        // The limit is exclusive and works both ways: with an explicit call at 100.0, an inferred
        // one at 114.9 is dropped and one at 115.0 stays.
        return !e.first.empty() && e.first == name && std::fabs(e.second - r.observedAt) < 15.0;
      });
      if (nearExplicit) continue;
    }
    merged.push_back(std::move(r));
  }
  // Explicit calls come first at equal times: they precede the inferred ones before the stable sort.
  std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) { return a.observedAt < b.observedAt; });
  return merged;
}

}  // namespace skorvel
