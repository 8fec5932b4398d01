/*
 * Turns one span into display-ready text: makeDetail calls the builders here in turn and collects
 * their results in a SpanDetail. The answer of isInferenceSpan steers most of them, choosing
 * between decoded chat messages and plain attribute objects or tool payloads. Input and output
 * code are made as lists of lines, and placeholder lines in a fixed form tell later steps that
 * nothing was captured. The reveal flag travels down to the builders that write attribute values
 * beside their keys, where it decides whether a credential-like key gets the mask. No state is
 * kept between calls.
 */
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetailFactory.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "Platform/Foundation/LocaleText.h"
#include "Platform/Foundation/NumberText.h"
#include "Skorvel/Services/CredentialMasking.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ToolCallPayload.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel {

namespace tk = zolva::tracekit;
using namespace traceviewer;
using Factory = TraceViewerSpanDetailFactory;
using TraceViewerSample::SpanStatus;

namespace {

constexpr std::string_view dash = "\u2014";
constexpr std::string_view modelKeys[] = {"gen_ai.request.model", "llm.model", "ai.model"};
// Seconds from 1970 to 2001.
constexpr double unixOffset = 978307200;

// Returns a copy for callers that keep the string; textView is the borrowing form.
std::string text(const tk::TelemetryAttributeValue& v) {
  if (const auto* s = v.asString()) return *s;
  return v.text();
}

// The text of a value, borrowed when it is a string (payloads are long): `scratch` holds the
// text of any other value.
std::string_view textView(const tk::TelemetryAttributeValue& v, std::string& scratch) {
  // The view borrows from `v` here and from `scratch` below, so both must outlive it and `scratch`
  // must not be written to while it is in use.
  if (const auto* s = v.asString()) return *s;
  scratch = v.text();
  return scratch;
}

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  appendJsonEscaped(out, text);
  out += '"';
}

void appendDouble(std::string& out, double d) { out += platform::foundation::shortestDoubleText(d); }

// `each` must append the item's text to the same `out`; this function adds only the brackets and
// separators, so an empty list gives "[]".
template <class Items, class Each>
void appendList(std::string& out, const Items& items, Each each) {
  out += '[';
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    each(item);
  }
  out += ']';
}

// Deeper values than any exporter sends are shown by their text.
constexpr int maxJSONDepth = 16;

// The JSON form of a value (Factory::displayJSON) appended to `out`: scalars as they are, lists
// as lists of their own element types, sets as objects.
void appendDisplayJSON(std::string& out, const tk::TelemetryAttributeValue& v, int depth = 0) {
  using Kind = tk::TelemetryAttributeValue::Kind;
  // At the depth limit the kind is overridden to string, so the value leaves the switch and is
  // quoted as text. Depths 0 to 15 keep their structure, which bounds the recursion through nested
  // arrays and sets. Each case relies on the accessor for its own kind being non-null.
  switch (depth < maxJSONDepth ? v.kind() : Kind::string) {
    case Kind::boolValue: out += *v.asBool() ? "true" : "false"; return;
    case Kind::intValue: out += std::to_string(*v.asInt()); return;
    case Kind::doubleValue: appendDouble(out, *v.asDouble()); return;
    case Kind::stringArray:
      appendList(out, *v.asStringArray(), [&](const std::string& e) { appendQuoted(out, e); });
      return;
    case Kind::boolArray: appendList(out, *v.asBoolArray(), [&](bool e) { out += e ? "true" : "false"; }); return;
    case Kind::intArray: appendList(out, *v.asIntArray(), [&](std::int64_t e) { out += std::to_string(e); }); return;
    case Kind::doubleArray: appendList(out, *v.asDoubleArray(), [&](double e) { appendDouble(out, e); }); return;
    case Kind::array:
      appendList(out, v.asArray()->values, [&](const tk::TelemetryAttributeValue& e) { appendDisplayJSON(out, e, depth + 1); });
      return;
    case Kind::set: {
      const auto& labels = v.asSet()->labels;
      // An empty set is written without the inner spaces that the "{ " and " }" below would give
      // it.
      if (labels.empty()) {
        out += "{}";
        return;
      }
      out += "{ ";
      bool first = true;
      for (const auto& [key, value] : labels) {
        if (!first) out += ", ";
        first = false;
        appendQuoted(out, key);
        out += ": ";
        appendDisplayJSON(out, value, depth + 1);
      }
      out += " }";
      return;
    }
    case Kind::string: break;
  }
  // Plain strings and values at the depth limit both end here; textView spares a copy of a long
  // string.
  std::string scratch;
  appendQuoted(out, textView(v, scratch));
}

// Expects a key already in lower case. The dotted words need a dot on both sides and the prefixes
// need one after them, so "my.input" matches neither form. Message keys are turned down first
// because they are shown decoded.
bool isInputKey(std::string_view lower) {
  if (GenAIMessageReader::isMessageKey(lower)) return false;
  return containsAny(lower, {".input.", ".prompt.", ".request."}) || startsWithAny(lower, {"input.", "request.", "args."});
}
// Not the opposite of isInputKey: a key such as "a.request.b.output.c" meets the patterns of both.
bool isOutputKey(std::string_view lower) {
  if (GenAIMessageReader::isMessageKey(lower)) return false;
  return containsAny(lower, {".output.", ".completion.", ".response."}) ||
         startsWithAny(lower, {"output.", "response.", "result."});
}
// A model call's reply: its response id, model and finish reasons describe the reply and stay on
// the Metadata tab.
bool isInferenceOutputKey(std::string_view lower) {
  return isOutputKey(lower) && !lower.starts_with("gen_ai.response.");
}

// `"key": value` lines of an object, keys in code-point order (the map's own order).
Factory::Lines objectLines(const tk::TelemetryAttributes& attrs, bool (*keep)(std::string_view), bool reveal) {
  // The kept entries are gathered before anything is written, because the empty case and the comma
  // rule both need to know how many there are.
  std::vector<tk::TelemetryAttributes::const_reference> picked;
  for (const auto& entry : attrs)
    if (keep(lowered(entry.first))) picked.push_back(entry);
  // payloadLines and payloadCaptured compare with this exact text to learn that no key matched. If
  // it changed here alone, an empty object would pass for a captured payload.
  if (picked.empty()) return {"{ }"};
  Factory::Lines lines;
  lines.reserve(picked.size() + 2);
  lines.push_back("{");
  for (size_t i = 0; i < picked.size(); ++i) {
    std::string line = "  \"";
    appendJsonEscaped(line, picked[i].first);
    line += "\": ";
    // The decision rests on the key, not the value. The mask is written as a quoted string
    // whatever kind of value it replaces, so the line keeps its JSON form.
    if (!reveal && isCredentialLikeAttributeKey(picked[i].first)) {
      line += '"';
      line += maskedCredentialText;
      line += '"';
    } else {
      appendDisplayJSON(line, picked[i].second);
    }
    if (i + 1 < picked.size()) line += ',';
    lines.push_back(std::move(line));
  }
  lines.push_back("}");
  return lines;
}

std::string messageLine(std::string_view role, std::string_view content, bool comma) {
  std::string line = "  { \"role\": \"";
  // The fixed text comes to 32 characters with the comma, so 40 leaves room for a few escapes
  // before a long line has to be reallocated.
  line.reserve(content.size() + role.size() + 40);
  appendJsonEscaped(line, role);
  line += "\", \"content\": \"";
  appendJsonEscaped(line, content);
  line += "\" }";
  if (comma) line += ',';
  return line;
}

// Both callers check that there are messages first. An empty list would give "[" and "]" as two
// lines, which payloadCaptured would take for a payload.
Factory::Lines messageLines(const std::vector<GenAIMessage>& messages) {
  Factory::Lines lines;
  lines.reserve(messages.size() + 2);
  lines.push_back("[");
  for (size_t i = 0; i < messages.size(); ++i)
    lines.push_back(messageLine(messages[i].role, messages[i].text(), i + 1 < messages.size()));
  lines.push_back("]");
  return lines;
}

std::vector<InferencePayloadMessage> payloadMessages(const std::vector<GenAIMessage>& messages) {
  std::vector<InferencePayloadMessage> out;
  out.reserve(messages.size());
  for (const auto& m : messages) out.push_back({m.role, SharedText(m.text())});
  return out;
}

// Compares the name in its given case, unlike the attribute keys in isInferenceSpan. Prefix and
// suffix may share a dot, so "gen_ai.message" matches as well as "gen_ai.user.message".
bool isMessageEvent(std::string_view name) {
  return name.starts_with("gen_ai.") &&
         (name.ends_with(".message") || name == "gen_ai.choice" || name == "gen_ai.client.inference.operation.details");
}

std::string millis(double date) {
  auto ms = platform::foundation::checkedInt64(std::trunc((date + unixOffset) * 1000));
  return ms ? std::to_string(*ms) : "null";
}

std::string zoneOf(const TraceViewerDetailOptions& o) {
  return o.timeZone.empty() ? platform::foundation::hostTimeZoneID() : o.timeZone;
}

// For text shown outside JSON, hence no quotes around the mask; the JSON writers add their own.
std::string maskedOr(std::string_view key, std::string value, bool reveal) {
  if (!reveal && isCredentialLikeAttributeKey(key)) return std::string(maskedCredentialText);
  return value;
}

// Covers the span's, the resource's and the events' attributes, because values of all three reach
// the detail through the metadata, the raw JSON or the event summaries. Only the keys are tested.
bool hasCredentialKey(const tk::TelemetrySpan& span) {
  for (const auto& e : span.attributes)
    if (isCredentialLikeAttributeKey(e.first)) return true;
  for (const auto& e : span.resource.attributes)
    if (isCredentialLikeAttributeKey(e.first)) return true;
  for (const auto& ev : span.events)
    for (const auto& e : ev.attributes)
      if (isCredentialLikeAttributeKey(e.first)) return true;
  return false;
}

}  // namespace

std::string Factory::tokenLabel(const Span& span) {
  if (auto t = firstInt(span.attributes, {"gen_ai.usage.total_tokens", "llm.usage.total_tokens", "llm.tokens.total",
                                          "tokens.total"}))
    return groupedCount(*t);
  // A reported 0 is a count; only where neither is reported is there none.
  const auto in = firstInt(span.attributes, {"gen_ai.usage.input_tokens"});
  const auto out = firstInt(span.attributes, {"gen_ai.usage.output_tokens"});
  if (!in && !out) return std::string(dash);
  // An absent side counts as 0, so an input of 1200 with no output reads "1,200". A sum that
  // overflows or is negative shows the dash instead of a wrong number.
  std::int64_t sum = 0;
  if (__builtin_add_overflow(in.value_or(0), out.value_or(0), &sum) || sum < 0) return std::string(dash);
  return groupedCount(sum);
}

// The dash stands for a count that none of the keys gives, which keeps it apart from a reported 0.
static std::string tokenComponentLabel(const tk::TelemetryAttributes& attrs, Keys keys) {
  auto v = firstInt(attrs, keys);
  return v ? groupedCount(*v) : std::string(dash);
}

namespace {

// ASCII case-insensitive tests against lower-case literals, without copying the key.
bool lowerStartsWith(std::string_view text, std::string_view lowerPrefix) {
  // This check keeps text[i] in range below. Only A to Z are folded, and only in `text`, so a
  // capital letter in `lowerPrefix` could never match.
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}
// With equal lengths the prefix test covers the whole text.
bool lowerEquals(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() && lowerStartsWith(text, lower);
}

}  // namespace

// Any one sign is enough: a word in the name, a known attribute key or a message event. Several
// builders ask this again for the same span while one detail is made, so they all take the same
// path only as long as the answer depends on nothing but the span.
bool Factory::isInferenceSpan(const Span& span) {
  const std::string name = lowered(span.name);
  if (containsAny(name, {"gen_ai.inference", "anthropic", "openai", "llm", "chat", "completion"})) return true;
  for (const auto& e : span.attributes) {
    const std::string_view k = e.first;
    // The two keys ending in a dot are tested as prefixes because more follows them; the others
    // must match in full.
    if (lowerEquals(k, "gen_ai.request.model") || lowerEquals(k, "llm.model") || lowerEquals(k, "ai.model") ||
        lowerEquals(k, "gen_ai.usage.input_tokens") || lowerEquals(k, "gen_ai.usage.output_tokens") ||
        lowerEquals(k, "gen_ai.usage.total_tokens") || lowerStartsWith(k, "gen_ai.prompt.") ||
        lowerStartsWith(k, "gen_ai.completion.") || lowerEquals(k, "gen_ai.input.messages") ||
        lowerEquals(k, "gen_ai.output.messages"))
      return true;
  }
  for (const auto& event : span.events)
    if (isMessageEvent(event.name)) return true;
  return false;
}

std::string Factory::displayJSON(const tk::TelemetryAttributeValue* v) {
  if (!v) return "null";
  std::string out;
  // Leaves room for the two quotes; escapes can still make the string grow.
  if (const auto* s = v->asString()) out.reserve(s->size() + 2);
  appendDisplayJSON(out, *v);
  return out;
}

namespace {

// The leading "//" is what payloadCaptured looks for in a single line. A placeholder without it
// would be reported as a captured payload.
constexpr std::string_view inputNotCaptured = "// Input payload not captured";
constexpr std::string_view outputNotCaptured = "// Output payload not captured";

// A span that is no model call: its input or output keys as an object; without any, the tool
// call's payload (the vocabulary's tool keys, then the conventions') decoded; without that, a
// line saying nothing was captured.
Factory::Lines payloadLines(Factory::Lines keyed, const std::optional<std::string>& toolPayload, std::string_view missing) {
  // objectLines returns this one line when no key matched; an object with entries has at least
  // three lines.
  if (keyed.size() != 1 || keyed[0] != "{ }") return keyed;
  if (toolPayload)
    if (auto lines = ToolCallPayload::displayLines(*toolPayload); !lines.empty()) return lines;
  // Also reached when there is a tool payload but it decodes to no lines.
  return {std::string(missing)};
}

}  // namespace

Factory::Lines Factory::makeInputCode(const Span& span, bool reveal) {
  const auto& attrs = span.attributes;
  if (!isInferenceSpan(span))
    return payloadLines(objectLines(attrs, isInputKey, reveal),
                        ToolCallPayload::spanInput(span), inputNotCaptured);
  // A model call shows its decoded messages or the placeholder; its input keys are not offered as
  // an object here, unlike those of other spans.
  const auto messages = GenAIMessageReader::read(span).input;
  if (!messages.empty()) return messageLines(messages);
  return {"// Prompt payload not captured"};
}

Factory::Lines Factory::makeOutputCode(const Span& span, bool reveal) {
  // The error comes before any output the span may carry, and before the test for a model call.
  if (span.status.isError()) {
    // An object follows the comment line, so payloadCaptured counts this list as captured: it
    // turns down a comment only when it stands alone.
    Lines lines{"// no output \u2014 call failed", "{"};
    if (!span.status.description().empty()) {
      lines.push_back("  \"error\": {");
      lines.push_back("    \"message\": \"" + jsonEscaped(span.status.description()) + "\"");
      lines.push_back("  }");
    } else {
      lines.push_back("  \"error\": \"unknown\"");
    }
    lines.push_back("}");
    return lines;
  }
  const bool inference = isInferenceSpan(span);
  if (inference) {
    const auto messages = GenAIMessageReader::read(span).output;
    if (!messages.empty()) return messageLines(messages);
  }
  // A model call without output messages still gets this second chance through its output keys,
  // with the narrower test that leaves out "gen_ai.response." keys.
  Lines lines = objectLines(span.attributes, inference ? isInferenceOutputKey : isOutputKey, reveal);
  if (!inference)
    return payloadLines(std::move(lines), ToolCallPayload::spanOutput(span),
                        outputNotCaptured);
  // No tool payload is offered for a model call, so an empty object leads straight to the
  // placeholder.
  return payloadLines(std::move(lines), std::nullopt, "// Response payload not captured");
}

std::vector<InferencePayloadMessage> Factory::llmPromptMessages(const Span& span) {
  return payloadMessages(GenAIMessageReader::read(span).input);
}

std::vector<InferencePayloadMessage> Factory::llmResponseMessages(const Span& span) {
  return payloadMessages(GenAIMessageReader::read(span).output);
}

// Judges the finished lines, not the span, so every placeholder the builders can produce must be
// recognised here. A single line counts as missing if it starts with "//" or is an empty object or
// list.
bool Factory::payloadCaptured(const Lines& lines) {
  if (lines.empty()) return false;
  if (lines.size() == 1 && (lines[0].starts_with("//") || lines[0] == "{ }" || lines[0] == "[]")) return false;
  return true;
}

std::optional<GenAIInferenceDetail> Factory::makeInferenceDetail(const Span& span, SharedLines promptLines,
                                                                 SharedLines responseLines) {
  if (!isInferenceSpan(span)) return std::nullopt;
  const auto& attrs = span.attributes;
  GenAIInferenceDetail d;
  d.model = stringAttribute(attrs, modelKeys).value_or("Model unavailable");
  // Written as if the span had ended; makeDetail clears it and sets `run` when the span is still
  // running.
  d.duration = TraceFormatter::duration(span.endTime - span.startTime);
  d.inputTokens = tokenComponentLabel(
      attrs, {"gen_ai.usage.input_tokens", "llm.usage.prompt_tokens", "prompt_tokens", "input_tokens"});
  d.outputTokens = tokenComponentLabel(
      attrs, {"gen_ai.usage.output_tokens", "llm.usage.completion_tokens", "completion_tokens", "output_tokens"});
  d.totalTokens = tokenLabel(span);
  // Tested before the moves below, after which the parameters no longer hold the lists.
  d.promptCaptured = payloadCaptured(promptLines);
  d.responseCaptured = payloadCaptured(responseLines);
  d.promptLines = std::move(promptLines);
  d.responseLines = std::move(responseLines);
  // One reading serves both message lists, where llmPromptMessages and llmResponseMessages would
  // each read the span again.
  const auto messages = GenAIMessageReader::read(span);
  d.promptMessages = payloadMessages(messages.input);
  d.responseMessages = payloadMessages(messages.output);
  return d;
}

Factory::Lines Factory::makeRawJSON(const Span& span, bool reveal) {
  Lines lines;
  // There are 15 fixed lines and one for each attribute, so the list does not have to grow.
  lines.reserve(span.attributes.size() + 16);
  lines.push_back("{");
  lines.push_back("  \"name\": \"" + jsonEscaped(span.name) + "\",");
  lines.push_back("  \"trace_id\": \"" + span.traceId.text() + "\",");
  lines.push_back("  \"span_id\": \"" + span.spanId.text() + "\",");
  lines.push_back(span.parentSpanId ? "  \"parent_id\": \"" + span.parentSpanId->text() + "\","
                                    : std::string("  \"parent_id\": null,"));
  lines.push_back("  \"kind\": \"" + std::string(tk::spanKindText(span.kind)) + "\",");
  lines.push_back("  \"start\": " + millis(span.startTime) + ",");
  lines.push_back("  \"end\":   " + millis(span.endTime) + ",");
  lines.push_back("  \"status\": {");
  lines.push_back("    \"code\": \"" + std::string(span.status.caseName()) + "\",");
  // The description is used only for an error; other spans keep the member with an empty string.
  lines.push_back("    \"message\": \"" + (span.status.isError() ? jsonEscaped(span.status.description()) : std::string()) +
                  "\"");
  lines.push_back("  },");
  lines.push_back("  \"attributes\": {");
  // Every attribute is written, so counting up to the map's size finds the last one, which must
  // not end in a comma.
  size_t i = 0, n = span.attributes.size();
  for (const auto& e : span.attributes) {
    std::string line = "    \"";
    appendJsonEscaped(line, e.first);
    line += "\": ";
    if (!reveal && isCredentialLikeAttributeKey(e.first)) {
      line += '"';
      line += maskedCredentialText;
      line += '"';
    } else {
      appendDisplayJSON(line, e.second);
    }
    if (++i < n) line += ',';
    lines.push_back(std::move(line));
  }
  lines.push_back("  }");
  lines.push_back("}");
  return lines;
}

// Offsets below one second are rounded to whole milliseconds: 0.25 gives "+250ms". Negative
// offsets of any size take that branch too and bring their own minus sign, so -2 gives "-2000ms".
// From one second on the plus is fixed, and 1.5 gives "+1.50s".
std::string Factory::formatOffset(double x) {
  if (!std::isfinite(x)) return std::string(dash);
  if (x < 1) {
    auto ms = platform::foundation::checkedInt64(std::round(x * 1000));
    if (!ms) return std::string(dash);
    return (*ms < 0 ? "" : "+") + std::to_string(*ms) + "ms";
  }
  return fmt::format("+{:.2f}s", x);
}

// The name outranks the "level" attribute, which is read only when the name holds none of the
// words. An event named "retry" with level "error" is therefore a warning, while "retry_failed" is
// an error because the error words are tested first. Any other level reads as info.
SpanEvent::Level Factory::eventLevel(std::string_view name, const Attributes& attrs) {
  const std::string n = lowered(name);
  if (containsAny(n, {"error", "fail", "exception"})) return SpanEvent::Level::error;
  if (containsAny(n, {"warn", "retry", "degrade"})) return SpanEvent::Level::warn;
  if (auto level = stringAttribute(attrs, {"level"})) {
    const std::string l = lowered(*level);
    if (contains(l, "error")) return SpanEvent::Level::error;
    if (contains(l, "warn")) return SpanEvent::Level::warn;
  }
  return SpanEvent::Level::info;
}

// Shows the first three attributes in the map's order as "a=1 b=2 c=3", and nothing for an event
// without attributes.
std::optional<std::string> Factory::makeEventSummary(const Span::Event& event, bool reveal) {
  if (event.attributes.empty()) return std::nullopt;
  std::string out;
  size_t shown = 0;
  for (const auto& e : event.attributes) {
    if (shown == 3) break;
    // The old value of `shown` is tested, so the first pair gets no space before it.
    if (shown++) out += ' ';
    out += e.first;
    out += '=';
    out += maskedOr(e.first, text(e.second), reveal);
  }
  return out;
}

// Looks for the words anywhere in the key, so "id" catches "user_id" and "provider" alike.
bool Factory::looksMono(std::string_view key) {
  return containsAny(lowered(key), {"id", "hash", "url", "uri", "version", "model", "region"});
}

namespace {

std::pair<std::string, std::string> titleAndIcon(const tk::TelemetrySpan& span) {
  const std::string n = lowered(span.name);
  // The order of these tests decides overlaps. A span named "tool.chat" stays a tool although
  // "chat" alone would make it a model call, and "agent.step" with a "gen_ai.request.model"
  // attribute becomes "llm.agent.step" before the agent test is reached.
  if (n.starts_with("tool.") || contains(n, "tool_call")) return {span.name, "wrench.and.screwdriver"};
  if (Factory::isInferenceSpan(span)) return {"llm." + span.name, "sparkles"};
  if (containsAny(n, {"parser", "parse"})) return {"parser." + span.name, "chevron.left.forwardslash.chevron.right"};
  if (contains(n, "agent")) return {span.name, "person.crop.circle"};
  if (containsAny(n, {"chain", "pipeline"})) return {"chain." + span.name, "link.circle"};
  return {span.name, "circle"};
}

std::vector<TraceViewerSample::DetailField> makeFields(const tk::TelemetrySpan& span, const std::string& zone,
                                                       const std::optional<SpanRun>& run) {
  using TraceViewerSample::DetailField;
  // The order here is the order of the fields. Parent and tokens keep their place with a dash when
  // absent, whereas model and cost are left out altogether.
  std::vector<DetailField> f;
  f.emplace_back("Run ID", span.spanId.text(), true, "doc.on.doc");
  if (span.parentSpanId) f.emplace_back("Parent Run", span.parentSpanId->text(), true);
  else f.emplace_back("Parent Run", std::string(dash), false);
  f.emplace_back("Type", std::string(tk::spanKindText(span.kind)));
  // A running span's status and duration are read against the clock where they show.
  f.emplace_back("Status", "", false, std::nullopt, span.status.isError() ? "Error" : run ? "Running" : "OK");
  // Attaches the run to the field just added, so this has to follow its emplace_back directly; the
  // same holds for Duration below.
  f.back().run = run;
  if (auto model = stringAttribute(span.attributes, modelKeys)) f.emplace_back("Model", *model, true);
  f.emplace_back("Start Time", TraceFormatter::timestamp(span.startTime, zone));
  f.emplace_back("Duration", run ? std::string() : TraceFormatter::duration(span.endTime - span.startTime));
  f.back().run = run;
  f.emplace_back("Tokens", Factory::tokenLabel(span));
  if (auto cost = stringAttribute(span.attributes, {"gen_ai.cost", "llm.cost", "cost.usd"})) f.emplace_back("Cost", *cost);
  return f;
}

// Joins the input and output words for grouping only. It does not ask about message keys, because
// makeMetadata drops those before calling it.
bool isPayloadKey(std::string_view lower) {
  return containsAny(lower, {".input.", ".prompt.", ".request.", ".output.", ".completion.", ".response."}) ||
         startsWithAny(lower, {"input.", "request.", "args.", "output.", "response.", "result.", "gen_ai.prompt."});
}

// A span's copy of a resource attribute (the receiver puts "host.name" and "service.name" on
// both): shown once, as the resource's.
bool repeatsResource(const tk::TelemetrySpan& span, const std::string& key, const tk::TelemetryAttributeValue& value) {
  // Both key and value must agree: a span value that differs from the resource's is kept, and both
  // are shown.
  const auto it = span.resource.attributes.find(key);
  return it != span.resource.attributes.end() && it->second == value;
}

// Everything before the last dot: "gen_ai.request.model" gives "gen_ai.request", and a key without
// a dot gives an empty view. The result borrows from `key`.
std::string_view namespaceOf(std::string_view key) {
  const auto dot = key.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : key.substr(0, dot);
}

// The span's own and resource attributes, then every other attribute under a heading for its
// namespace ("gen_ai.request", "gen_ai.response"). The message keys are left out: the Messages
// and Output tabs show them decoded.
std::vector<KeyValue> makeMetadata(const tk::TelemetrySpan& span, bool reveal) {
  // `rows` takes the ordinary attributes and becomes the result; `rest` holds the payload keys
  // until they are grouped.
  std::vector<KeyValue> rows, rest;
  auto row = [&](const std::string& key, const tk::TelemetryAttributeValue& value) {
    return KeyValue{key, maskedOr(key, text(value), reveal), Factory::looksMono(key)};
  };
  for (const auto& e : span.attributes) {
    const std::string k = lowered(e.first);
    if (GenAIMessageReader::isMessageKey(k) || repeatsResource(span, e.first, e.second)) continue;
    (isPayloadKey(k) ? rest : rows).push_back(row(e.first, e.second));
  }
  // The "resource." prefix is for display only; the mask and the mono test look at the bare key.
  for (const auto& e : span.resource.attributes)
    rows.push_back({"resource." + e.first, maskedOr(e.first, text(e.second), reveal), Factory::looksMono(e.first)});
  // Has to come before the grouped rows are appended, since sorting afterwards would pull the
  // headings away from their rows.
  std::stable_sort(rows.begin(), rows.end(), [](const KeyValue& a, const KeyValue& b) { return a.key < b.key; });
  // Sorting by key alone could split a namespace: "a.input.x", "a.input.y.z", "a.input.z" would
  // put "a.input.y" in the middle of "a.input". With the namespace compared first, x and z stay
  // together and each heading appears once.
  std::stable_sort(rest.begin(), rest.end(), [](const KeyValue& a, const KeyValue& b) {
    return std::pair(namespaceOf(a.key), std::string_view(a.key)) < std::pair(namespaceOf(b.key), std::string_view(b.key));
  });
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string_view space = namespaceOf(rest[i].key);
    // A heading goes in wherever the namespace changes. It is not empty, because every pattern in
    // isPayloadKey has a dot after its first character.
    if (i == 0 || space != namespaceOf(rest[i - 1].key)) rows.push_back({std::string(space), "", false, true});
    // Copied rather than moved, because the next round still reads this key to compare namespaces.
    rows.push_back(rest[i]);
  }
  return rows;
}

std::vector<SpanEvent> makeEvents(const tk::TelemetrySpan& span, double traceStart, const std::string& zone, bool reveal) {
  // Pointers are sorted instead of events, which leaves the span untouched and avoids copying
  // attribute maps.
  std::vector<const tk::TelemetrySpan::Event*> sorted;
  sorted.reserve(span.events.size());
  for (const auto& e : span.events) sorted.push_back(&e);
  // Stable, so events with the same timestamp keep their recorded order. Their offsets are
  // measured from the start of the trace, not of the span.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->timestamp < b->timestamp; });
  std::vector<SpanEvent> out;
  out.reserve(sorted.size());
  for (auto* e : sorted)
    out.emplace_back(TraceFormatter::timestamp(e->timestamp, zone), Factory::formatOffset(e->timestamp - traceStart),
                     e->name, Factory::eventLevel(e->name, e->attributes), Factory::makeEventSummary(*e, reveal));
  return out;
}

std::vector<std::string> makeErrorLines(const tk::TelemetrySpan& span) {
  std::vector<std::string> lines;
  if (!span.status.isError()) return lines;
  // A failed span always gets a first line, even when its status has no description.
  lines.push_back(span.status.description().empty() ? "Span ended with status .error" : span.status.description());
  if (auto extra = stringAttribute(span.attributes, {"error.upstream", "http.url", "tool.endpoint"}))
    lines.push_back(*extra);
  return lines;
}

std::vector<TraceViewerSample::Tag> makeTags(const tk::TelemetrySpan& span) {
  // Tags appear in the order they are pushed, starting with the span kind, and a repeated label
  // keeps its first place.
  std::vector<TraceViewerSample::Tag> tags;
  std::set<std::string> seen;
  auto push = [&](std::string_view offered) {
    size_t b = 0, e = offered.size();
    while (b < e && offered[b] == ' ') ++b;
    while (e > b && offered[e - 1] == ' ') --e;
    // Trimming and lower-casing come before the duplicate test, so " Prod " and "prod" give one
    // tag. Only spaces are trimmed, and a label with nothing left is dropped.
    std::string label = lowered(offered.substr(b, e - b));
    if (label.empty() || !seen.insert(label).second) return;
    tags.emplace_back(std::move(label));
  };
  push(tk::spanKindText(span.kind));
  for (std::string_view key : {"service.name", "deployment.environment", "cloud.region"})
    if (auto v = stringAttribute(span.attributes, {key})) push(*v);
  if (auto provider = TraceTelemetryAttributes::stringValue(span.attributes, TraceTelemetryAttributes::providerKeys)) push(*provider);
  if (auto v = stringAttribute(span.attributes, {"tool.name"})) push(*v);
  if (span.status.isError()) push("error");
  return tags;
}

}  // namespace

SpanDetail Factory::makeDetail(const Span& span, const tk::Trace& trace, const TraceViewerDetailOptions& options) {
  // Resolved once, with an empty option meaning the host's zone, so that every timestamp in the
  // detail uses the same zone.
  const std::string zone = zoneOf(options);
  const bool reveal = options.revealCredentials;
  SpanDetail d;
  auto [title, icon] = titleAndIcon(span);
  d.title = std::move(title);
  d.icon = std::move(icon);
  // Needed by the status, the fields and the inference detail below, so it is worked out before
  // them.
  d.run = spanRun(span, traceLastSeen(trace));
  // An error outranks a run: a failed span is shown as failed even if it also counts as running.
  d.status = span.status.isError() ? SpanStatus::error : d.run ? SpanStatus::running : SpanStatus::ok;
  d.fields = makeFields(span, zone, d.run);
  d.primaryCode = makeInputCode(span, reveal);
  d.outputCode = makeOutputCode(span, reveal);
  const bool inference = isInferenceSpan(span);
  d.primaryTabLabel = inference ? "Messages" : "Input";
  // Must follow the two code lists, which it shares and from which it tells whether prompt and
  // response were captured.
  d.inference = makeInferenceDetail(span, d.primaryCode, d.outputCode);
  // While the span runs, its start-to-end difference is no final duration, so the text gives way
  // to the run.
  if (d.inference && d.run) {
    d.inference->duration.clear();
    d.inference->run = d.run;
  }
  d.metadata = makeMetadata(span, reveal);
  d.events = makeEvents(span, trace.startTime(), zone, reveal);
  d.rawJSON = makeRawJSON(span, reveal);
  if (span.status.isError()) d.errorTimestamp = TraceFormatter::timestamp(span.endTime, zone);
  d.errorLines = makeErrorLines(span);
  d.tags = makeTags(span);
  if (span.parentSpanId) d.relatedRunId = span.parentSpanId->text();
  // With values revealed nothing is masked, so the flag stays false whatever the keys are.
  d.hasMaskedValues = !reveal && hasCredentialKey(span);
  return d;
}

}  // namespace skorvel
