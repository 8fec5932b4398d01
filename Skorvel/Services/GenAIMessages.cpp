/*
 * Reads the chat messages recorded on a trace span, in any of several layouts, into one list of
 * input and one of output messages. Attribute values, event attributes and JSON text are brought
 * to parsed JSON and pass through messageOfObject and addPart, while indexed keys are gathered per
 * number. GenAIMessageReader::read tries the layouts in order of precedence and fills the two
 * sides independently: a side that has messages is left alone by later layouts. JSON of no known
 * shape is kept as plain text. The conversation methods then pick and join texts from the finished
 * lists.
 */
#include "Skorvel/Services/GenAIMessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "Platform/Foundation/JsonEscape.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/ReusedJsonParser.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

namespace tk = zolva::tracekit;
namespace fnd = platform::foundation;
using TTA = TraceTelemetryAttributes;
using Element = simdjson::dom::element;
using Type = simdjson::dom::element_type;

// An event of this name carries the same message attributes a span can, so readEvents hands it to
// readMessageAttributes instead of reading it as a single message.
constexpr std::string_view kInferenceDetailsEvent = "gen_ai.client.inference.operation.details";

// Held by value: ranging over the temporary result would leave the loop a dangling array.
simdjson::dom::array arrayOf(Element element) {
  // value_unsafe skips the type check, so callers must have seen Type::ARRAY first.
  simdjson::dom::array array = element.get_array().value_unsafe();
  return array;
}

bool isBlank(std::string_view text) { return TTA::trimmed(text).empty(); }

// Blank pieces are dropped, but a kept piece is stored untrimmed, so its own indentation and line
// breaks survive.
void addText(GenAIMessage& message, std::string_view text) {
  if (!isBlank(text)) message.texts.emplace_back(text);
}

// Empty when the key is absent or its value is not a string; an empty string still counts as
// present. The view points into the parsed document, so copy it before the parser lease ends.
std::optional<std::string_view> stringField(Element object, std::string_view key) {
  std::string_view text;
  if (object.type() != Type::OBJECT || object.at_key(key).get(text) != simdjson::SUCCESS) return std::nullopt;
  return text;
}

// A field that may hold any JSON: strings as they are, anything else as compact JSON; null and
// absent fields as nothing.
std::string anyField(Element object, std::string_view key) {
  // The empty result stands for absent, null and "" alike. A string "Oslo" comes back without
  // quotes, while { "city": "Oslo" } comes back as {"city":"Oslo"}.
  Element value;
  if (object.type() != Type::OBJECT || object.at_key(key).get(value) != simdjson::SUCCESS) return {};
  if (value.type() == Type::NULL_VALUE) return {};
  if (value.type() == Type::STRING) return std::string(value.get_string().value_unsafe());
  return simdjson::minify(value);
}

// --- JSON of structured attribute values -------------------------------------------------------

void appendValueJson(std::string& out, const tk::TelemetryAttributeValue& v);

// Together with appendValueJson this must write valid JSON, because messagesOfValue and
// messageOfEvent parse the text again right away.
void appendMapJson(std::string& out, const tk::TelemetryAttributes& map) {
  out += '{';
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += ',';
    first = false;
    out += '"';
    fnd::appendJsonEscaped(out, key);
    out += "\":";
    appendValueJson(out, value);
  }
  out += '}';
}

// JSON has no NaN or infinity. Writing either as a number would make the whole text unparsable,
// and with it the messages around it, so they become null.
void appendNumber(std::string& out, double d) {
  out += std::isfinite(d) ? fnd::JsonWriter::numberText(d) : std::string("null");
}

// Tries one held type after another and recurses through arrays and sets: a set becomes an object,
// an array holding true and 2 becomes [true,2]. A value of none of these types is written as null,
// which keeps the surrounding JSON well formed.
void appendValueJson(std::string& out, const tk::TelemetryAttributeValue& v) {
  auto quoted = [&out](std::string_view text) {
    out += '"';
    fnd::appendJsonEscaped(out, text);
    out += '"';
  };
  auto list = [&out](const auto& items, auto&& each) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out += ',';
      each(items[i]);
    }
    out += ']';
  };
  if (const auto* s = v.asString()) return quoted(s->view());
  if (const bool* b = v.asBool()) { out += *b ? "true" : "false"; return; }
  if (const auto* i = v.asInt()) { out += std::to_string(*i); return; }
  if (const double* d = v.asDouble()) return appendNumber(out, *d);
  if (const auto* a = v.asStringArray()) return list(*a, [&](const std::string& s) { quoted(s); });
  if (const auto* a = v.asBoolArray()) return list(*a, [&](bool b) { out += b ? "true" : "false"; });
  if (const auto* a = v.asIntArray()) return list(*a, [&](std::int64_t i) { out += std::to_string(i); });
  if (const auto* a = v.asDoubleArray()) return list(*a, [&](double d) { appendNumber(out, d); });
  if (const auto* a = v.asArray()) return list(a->values, [&](const tk::TelemetryAttributeValue& e) { appendValueJson(out, e); });
  if (const auto* set = v.asSet()) return appendMapJson(out, set->labels);
  out += "null";
}

// --- Messages from JSON ------------------------------------------------------------------------

std::vector<GenAIMessage> messagesOfText(std::string_view text, std::string_view defaultRole);

// Takes both the nested form, with name and arguments inside a "function" object, and the flat
// form with them beside the id. The id is read from the outer object in either case. A call with
// no id, name or arguments is dropped.
void addToolCall(GenAIMessage& message, Element call) {
  if (call.type() != Type::OBJECT) return;
  GenAIToolCall c;
  c.id = std::string(stringField(call, "id").value_or(""));
  Element function;
  // The type check matters: a "function" that is not an object falls through to the flat fields.
  if (call.at_key("function").get(function) == simdjson::SUCCESS && function.type() == Type::OBJECT) {
    c.name = std::string(stringField(function, "name").value_or(""));
    c.arguments = anyField(function, "arguments");
  } else {
    c.name = std::string(stringField(call, "name").value_or(""));
    c.arguments = anyField(call, "arguments");
  }
  if (c.id.empty() && c.name.empty() && c.arguments.empty()) return;
  message.toolCalls.push_back(std::move(c));
}

void addToolCalls(GenAIMessage& message, Element calls);

// One part of a message's parts list, or of an OpenAI-style content list.
void addPart(GenAIMessage& message, Element part) {
  // Bare strings count as text parts, which is also how addParts handles a message whose content
  // is a plain string.
  if (part.type() == Type::STRING) return addText(message, part.get_string().value_unsafe());
  if (part.type() != Type::OBJECT) return;
  const std::string_view type = stringField(part, "type").value_or("");
  if (type == "tool_call" || type == "function_call") return addToolCall(message, part);
  if (type == "tool_call_response" || type == "function_call_output") {
    GenAIToolResponse r{std::string(stringField(part, "id").value_or("")), anyField(part, "response")};
    // The result may sit under "response" or "output"; the second is read only when the first
    // gives nothing. A response with an id but no content is still kept.
    if (r.response.empty()) r.response = anyField(part, "output");
    if (!r.id.empty() || !r.response.empty()) message.toolResponses.push_back(std::move(r));
    return;
  }
  // Text parts, and parts with no type that carry text. Reasoning, media and other kinds of part
  // are not message text.
  if (!type.empty() && type != "text" && type != "input_text" && type != "output_text") return;
  // "content" wins over "text" when both are strings, even if it is blank, so a part adds one text
  // at most.
  if (auto content = stringField(part, "content")) return addText(message, *content);
  if (auto text = stringField(part, "text")) addText(message, *text);
}

// A value that is not a list is treated as a list of one part.
void addParts(GenAIMessage& message, Element parts) {
  if (parts.type() != Type::ARRAY) return addPart(message, parts);
  for (Element part : arrayOf(parts)) addPart(message, part);
}

void addToolCalls(GenAIMessage& message, Element calls) {
  if (calls.type() == Type::ARRAY) {
    for (Element call : arrayOf(calls)) addToolCall(message, call);
  } else if (calls.type() == Type::STRING) {
    // Tool calls sent as JSON text inside an attribute.
    fnd::JsonParserLease lease;
    // The lease has to stay alive through the recursive call, since the elements of root live in
    // its parser. Text that parses to another JSON string is unwrapped again, and ends because
    // each decoding drops at least the quotes. Text that does not parse adds no calls.
    if (auto root = lease.parse(calls.get_string().value_unsafe())) addToolCalls(message, *root);
  } else {
    addToolCall(message, calls);
  }
}

// The presence of one of these keys is enough; its value may be null or of an unexpected type.
bool looksLikeMessage(Element object) {
  if (object.type() != Type::OBJECT) return false;
  for (std::string_view key : {"role", "parts", "content", "message", "tool_calls"}) {
    Element ignored;
    if (object.at_key(key).get(ignored) == simdjson::SUCCESS) return true;
  }
  return false;
}

// Expects an object; callers check this first. Content accumulates from "parts", then "content",
// then "tool_calls", then a nested "message", so texts and calls keep that order. The default role
// applies only when the object has no string "role".
GenAIMessage messageOfObject(Element object, std::string_view defaultRole) {
  GenAIMessage m;
  m.role = std::string(stringField(object, "role").value_or(defaultRole));
  Element field;
  if (object.at_key("parts").get(field) == simdjson::SUCCESS) addParts(m, field);
  if (object.at_key("content").get(field) == simdjson::SUCCESS) {
    // m.role may come from the default, so a tool event without a role of its own is caught too.
    // {"role":"tool","id":"c1","content":"42"} gives the response 42 to c1; without the id, 42
    // becomes ordinary text.
    if (field.type() == Type::STRING && m.role == "tool" && stringField(object, "id")) {
      // A tool message: its content answers the call it names.
      m.toolResponses.push_back({std::string(*stringField(object, "id")), std::string(field.get_string().value_unsafe())});
    } else if (field.type() != Type::NULL_VALUE) {
      addParts(m, field);
    }
  }
  if (object.at_key("tool_calls").get(field) == simdjson::SUCCESS) addToolCalls(m, field);
  if (object.at_key("message").get(field) == simdjson::SUCCESS) {
    // A choice: the message sits inside it, as an object or as JSON text.
    std::vector<GenAIMessage> inner;
    if (field.type() == Type::OBJECT) {
      inner.push_back(messageOfObject(field, m.role));
    } else if (field.type() == Type::STRING) {
      // The nested text may itself hold several messages, which the loop below folds into this
      // one.
      inner = messagesOfText(field.get_string().value_unsafe(), m.role);
    }
    for (auto& i : inner) {
      // The outer role wins when given. Otherwise the inner role replaces the default, and with
      // several inner messages the last one decides.
      if (!stringField(object, "role")) m.role = i.role;
      std::ranges::move(i.texts, std::back_inserter(m.texts));
      std::ranges::move(i.toolCalls, std::back_inserter(m.toolCalls));
      std::ranges::move(i.toolResponses, std::back_inserter(m.toolResponses));
      // Among inner messages the first finish reason is kept; a non-blank one on the outer object
      // replaces it further down.
      if (!m.finishReason) m.finishReason = std::move(i.finishReason);
    }
  }
  if (auto reason = stringField(object, "finish_reason"); reason && !isBlank(*reason)) m.finishReason = std::string(*reason);
  return m;
}

// Dropping empty messages here is what lets callers read an empty list as "nothing found" and move
// on to the next layout.
void pushIfAny(std::vector<GenAIMessage>& out, GenAIMessage m) {
  if (!m.isEmpty()) out.push_back(std::move(m));
}

// Nothing when the root is JSON of another shape.
std::optional<std::vector<GenAIMessage>> messagesOfJson(Element root, std::string_view defaultRole) {
  std::vector<GenAIMessage> out;
  if (root.type() == Type::OBJECT) {
    // No value and an empty list mean different things to messagesOfText: without a value it shows
    // the text as it stands, while an empty list, as for "[]", yields no messages at all.
    if (!looksLikeMessage(root)) return std::nullopt;
    pushIfAny(out, messageOfObject(root, defaultRole));
    return out;
  }
  if (root.type() != Type::ARRAY) return std::nullopt;
  // A list of messages, or a list of parts (system instructions) making one message.
  GenAIMessage parts;
  parts.role = std::string(defaultRole);
  for (Element item : arrayOf(root)) {
    // The order of these tests matters. An item with a role is a message even if it also has a
    // type. An item with only a type must be taken as a part before looksLikeMessage sees it,
    // because {"type":"text","content":"Hi"} would pass there as well.
    if (item.type() == Type::OBJECT && stringField(item, "role")) {
      pushIfAny(out, messageOfObject(item, defaultRole));
    } else if (item.type() == Type::OBJECT && stringField(item, "type")) {
      addPart(parts, item);
    } else if (item.type() == Type::STRING) {
      addText(parts, item.get_string().value_unsafe());
    } else if (looksLikeMessage(item)) {
      pushIfAny(out, messageOfObject(item, defaultRole));
    } else {
      // One unknown item rejects the whole list, so ["Hi", 1] is shown as raw text rather than
      // losing the 1.
      return std::nullopt;
    }
  }
  // Loose parts make a single message that goes first, wherever they stood among the full
  // messages.
  if (!parts.isEmpty()) out.insert(out.begin(), std::move(parts));
  return out;
}

// The fallback for text that is not message JSON: one trimmed message with the default role, or an
// empty list for blank text.
std::vector<GenAIMessage> rawMessage(std::string_view text, std::string_view defaultRole) {
  GenAIMessage m;
  m.role = std::string(defaultRole);
  addText(m, TTA::trimmed(text));
  std::vector<GenAIMessage> out;
  pushIfAny(out, std::move(m));
  return out;
}

std::vector<GenAIMessage> messagesOfText(std::string_view text, std::string_view defaultRole) {
  const std::string_view t = TTA::trimmed(text);
  if (t.empty()) return {};
  // Only text that opens like a list or object is parsed, so a prompt such as 42 or true stays the
  // text the user typed.
  if (t.front() != '[' && t.front() != '{') return rawMessage(t, defaultRole);
  // The lease must outlive messagesOfJson, which walks elements held by the parser. The messages
  // own copies of their strings and can leave this scope.
  fnd::JsonParserLease lease;
  auto root = lease.parse(t);
  // Prose or cut-off JSON that merely begins with a bracket ends up here and is kept whole.
  if (!root) return rawMessage(t, defaultRole);
  if (auto messages = messagesOfJson(*root, defaultRole)) return std::move(*messages);
  return rawMessage(t, defaultRole);
}

// Structured values are written as JSON and read back, so they follow the same rules as JSON text.
// A string array holding Hi and there becomes one message with two texts. Scalars take the raw
// path.
std::vector<GenAIMessage> messagesOfValue(const tk::TelemetryAttributeValue& value, std::string_view defaultRole) {
  if (const auto* s = value.asString()) return messagesOfText(s->view(), defaultRole);
  if (value.asArray() || value.asSet() || value.asStringArray()) {
    std::string json;
    appendValueJson(json, value);
    return messagesOfText(json, defaultRole);
  }
  return rawMessage(value.text(), defaultRole);
}

// --- The forms ---------------------------------------------------------------------------------

struct Found {
  std::vector<GenAIMessage> input, output;
};

// The pointer refers into the map and is valid only while that entry exists; null when the key is
// absent.
const tk::TelemetryAttributeValue* find(const tk::TelemetryAttributes& attrs, std::string_view key) {
  auto it = attrs.find(key);
  return it != attrs.end() ? &it->second : nullptr;
}

// The current attributes: system instructions, input and output messages.
void readMessageAttributes(const tk::TelemetryAttributes& attrs, Found& f) {
  if (f.input.empty()) {
    std::vector<GenAIMessage> input;
    // System instructions are read first so that they precede the input messages in the list.
    if (const auto* v = find(attrs, GenAIMessageReader::systemInstructionsKey)) input = messagesOfValue(*v, "system");
    if (const auto* v = find(attrs, GenAIMessageReader::inputMessagesKey)) std::ranges::move(messagesOfValue(*v, "user"), std::back_inserter(input));
    f.input = std::move(input);
  }
  if (f.output.empty())
    if (const auto* v = find(attrs, GenAIMessageReader::outputMessagesKey)) f.output = messagesOfValue(*v, "assistant");
}

std::optional<std::string_view> roleOfEvent(std::string_view name) {
  if (name == "gen_ai.system.message") return "system";
  if (name == "gen_ai.user.message") return "user";
  if (name == "gen_ai.assistant.message") return "assistant";
  if (name == "gen_ai.tool.message") return "tool";
  return std::nullopt;
}

// Writing the attributes out as one JSON object lets messageOfObject read an event like any other
// message, including tool calls or a nested message held as JSON text.
GenAIMessage messageOfEvent(const tk::TelemetryAttributes& attrs, std::string_view role) {
  std::string json;
  appendMapJson(json, attrs);
  fnd::JsonParserLease lease;
  auto root = lease.parse(json);
  if (!root) return {};
  return messageOfObject(*root, role);
}

// The per-message events, in the order they were recorded.
void readEvents(const tk::TelemetrySpan& span, Found& f) {
  const bool wantInput = f.input.empty(), wantOutput = f.output.empty();
  if (!wantInput && !wantOutput) return;
  // Events collect in a Found of their own. Testing the caller's lists instead would stop after
  // the first message, since a filled side counts as settled.
  Found events;
  for (const auto& event : span.events) {
    if (event.name == kInferenceDetailsEvent) {
      // This fills only a side the earlier events left empty, whereas per-message events that
      // follow are appended to it.
      readMessageAttributes(event.attributes, events);
    } else if (auto role = roleOfEvent(event.name)) {
      pushIfAny(events.input, messageOfEvent(event.attributes, *role));
    } else if (event.name == "gen_ai.choice") {
      pushIfAny(events.output, messageOfEvent(event.attributes, "assistant"));
    } else if (event.name == "gen_ai.content.prompt") {
      if (const auto* v = find(event.attributes, "gen_ai.prompt")) std::ranges::move(messagesOfValue(*v, "user"), std::back_inserter(events.input));
    } else if (event.name == "gen_ai.content.completion") {
      if (const auto* v = find(event.attributes, "gen_ai.completion")) std::ranges::move(messagesOfValue(*v, "assistant"), std::back_inserter(events.output));
    }
  }
  // A side already settled by the span's attributes keeps those messages, and what the events gave
  // for it is discarded.
  if (wantInput) f.input = std::move(events.input);
  if (wantOutput) f.output = std::move(events.output);
}

struct IndexedKey {
  std::int64_t index = 0;
  std::string_view field;  // what follows "<n>."
};

// "<prefix><n>.<field>" with a non-negative decimal n and a non-empty field.
std::optional<IndexedKey> indexAfter(std::string_view key, std::string_view prefix) {
  // With prefix "gen_ai.prompt.", the key "gen_ai.prompt.0.role" gives index 0 and field "role".
  // The field is a view into the key.
  if (!key.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = key.substr(prefix.size());
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  const char* last = rest.data() + rest.size();
  // The length test comes before *end, so a key that stops after the number is never read past its
  // end. It also rejects "0.", whose field would be empty. from_chars accepts a minus sign, hence
  // the test for n, and reports a number too large through ec.
  if (ec != std::errc() || end == rest.data() || n < 0 || last - end < 2 || *end != '.') return std::nullopt;
  return IndexedKey{n, std::string_view(end + 1, static_cast<std::size_t>(last - end - 1))};
}

std::string textOf(const tk::TelemetryAttributeValue& v) {
  if (const auto* s = v.asString()) return s->str();
  return v.text();
}

// `<prefix><n>.role`, `.content`, `.finish_reason` and `.tool_calls.<m>.{id,name,arguments}`.
std::vector<GenAIMessage> indexedMessages(const tk::TelemetryAttributes& attrs, std::string_view prefix,
                                          std::string_view defaultRole) {
  struct Indexed {
    GenAIMessage message;
    std::map<std::int64_t, GenAIToolCall> calls;
  };
  // Ordered by number, so message 10 follows message 2 whatever order the attribute keys arrive
  // in. Gaps in the numbering do no harm.
  std::map<std::int64_t, Indexed> byIndex;
  for (const auto& [key, value] : attrs) {
    const auto indexed = indexAfter(key, prefix);
    if (!indexed) continue;
    const std::string_view field = indexed->field;
    Indexed& entry = byIndex[indexed->index];
    GenAIMessage& m = entry.message;
    if (field == "role") {
      m.role = textOf(value);
    } else if (field == "content") {
      // The value may be plain text or message JSON. Only its texts are taken; role and tool calls
      // are read from their own keys.
      for (auto& c : messagesOfValue(value, defaultRole)) std::ranges::move(c.texts, std::back_inserter(m.texts));
    } else if (field == "finish_reason") {
      m.finishReason = textOf(value);
    } else if (auto call = indexAfter(field, "tool_calls.")) {
      // The remaining field is split once more: "tool_calls.1.name" sets the name of call 1 of
      // this message.
      const std::string_view callField = call->field;
      GenAIToolCall& c = entry.calls[call->index];
      if (callField == "id") c.id = textOf(value);
      else if (callField == "name") c.name = textOf(value);
      else if (callField == "arguments") c.arguments = textOf(value);
    }
  }
  std::vector<GenAIMessage> out;
  for (auto& [n, entry] : byIndex) {
    GenAIMessage& m = entry.message;
    for (auto& [i, c] : entry.calls)
      if (!c.id.empty() || !c.name.empty() || !c.arguments.empty()) m.toolCalls.push_back(std::move(c));
    // Filled in only after all keys are read, since the role key may come after the content key or
    // not at all.
    if (m.role.empty()) m.role = std::string(defaultRole);
    pushIfAny(out, std::move(m));
  }
  return out;
}

std::vector<GenAIMessage> plainMessages(const tk::TelemetryAttributes& attrs, const TTA::KeyList& keys,
                                        std::string_view defaultRole) {
  // The order of the key list is the order of preference. A key whose value yields no message,
  // such as a blank string, does not stop the search.
  for (const std::string& key : keys)
    if (const auto* v = find(attrs, key)) {
      auto messages = messagesOfValue(*v, defaultRole);
      if (!messages.empty()) return messages;
    }
  return {};
}

// Numbered keys come before the single-text keys, which are consulted only while that side is
// still empty.
void readLegacyAttributes(const tk::TelemetryAttributes& attrs, Found& f) {
  if (f.input.empty()) f.input = indexedMessages(attrs, "gen_ai.prompt.", "user");
  if (f.input.empty()) f.input = plainMessages(attrs, TTA::promptTextKeys, "user");
  if (f.output.empty()) f.output = indexedMessages(attrs, "gen_ai.completion.", "assistant");
  if (f.output.empty()) f.output = plainMessages(attrs, TTA::completionTextKeys, "assistant");
}

// Messages are separated by a blank line and those without text are skipped, leaving no stray
// gaps. Only the ends of the joined text are trimmed. No value, rather than an empty string, means
// there was no text.
std::optional<std::string> joinedTexts(const std::vector<const GenAIMessage*>& messages) {
  std::string out;
  for (const auto* m : messages) {
    const std::string text = m->text();
    if (isBlank(text)) continue;
    if (!out.empty()) out += "\n\n";
    out += text;
  }
  const std::string_view t = TTA::trimmed(out);
  if (t.empty()) return std::nullopt;
  return std::string(t);
}

}  // namespace

std::string GenAIMessage::text() const {
  std::string out;
  auto line = [&out](std::string_view piece) {
    if (!out.empty()) out += '\n';
    out += piece;
  };
  for (const auto& t : texts) line(t);
  // Tool calls and responses stand in only when there is no text. A call f with arguments {"n":1}
  // then shows as f({"n":1}), followed by the responses on lines of their own.
  if (!out.empty()) return out;
  for (const auto& c : toolCalls) line(c.name + "(" + c.arguments + ")");
  for (const auto& r : toolResponses) line(r.response);
  return out;
}

std::optional<std::string> GenAIConversation::promptText() const {
  std::vector<const GenAIMessage*> user, all;
  for (const auto& m : input) {
    all.push_back(&m);
    if (m.role == "user") user.push_back(&m);
  }
  // Falls back to the whole input, system messages included, when no user message has text.
  if (auto text = joinedTexts(user)) return text;
  return joinedTexts(all);
}

std::optional<std::string> GenAIConversation::responseText() const {
  std::vector<const GenAIMessage*> all;
  for (const auto& m : output) all.push_back(&m);
  return joinedTexts(all);
}

// Walks backwards past user messages without text. Unlike promptText, it does not fall back to
// other roles.
std::optional<std::string> GenAIConversation::lastUserText() const {
  for (auto m = input.rbegin(); m != input.rend(); ++m)
    if (m->role == "user")
      if (auto text = joinedTexts({&*m})) return text;
  return std::nullopt;
}

// Takes the last output message with text, whatever its role.
std::optional<std::string> GenAIConversation::lastOutputText() const {
  for (auto m = output.rbegin(); m != output.rend(); ++m)
    if (auto text = joinedTexts({&*m})) return text;
  return std::nullopt;
}

// The order of the three calls is the precedence: current attributes, then events, then legacy
// keys. Each step leaves a filled side untouched, so reordering them changes which recording wins.
GenAIConversation GenAIMessageReader::read(const Span& span) {
  Found f;
  readMessageAttributes(span.attributes, f);
  readEvents(span, f);
  readLegacyAttributes(span.attributes, f);
  return {std::move(f.input), std::move(f.output)};
}

// For attributes without a span: the same precedence, minus the events.
GenAIConversation GenAIMessageReader::read(const AttributeMap& attributes) {
  Found f;
  readMessageAttributes(attributes, f);
  readLegacyAttributes(attributes, f);
  return {std::move(f.input), std::move(f.output)};
}

std::vector<GenAIMessage> GenAIMessageReader::messagesOf(const AttributeValue& value, std::string_view defaultRole) {
  return messagesOfValue(value, defaultRole);
}

std::vector<GenAIMessage> GenAIMessageReader::messagesOf(std::string_view text, std::string_view defaultRole) {
  return messagesOfText(text, defaultRole);
}

// Keep this in step with the attribute keys the readers above consult. Numbered keys match on
// their form alone, so "gen_ai.prompt.0.other" counts although indexedMessages takes nothing from
// it.
bool GenAIMessageReader::isMessageKey(std::string_view key) {
  if (key == inputMessagesKey || key == outputMessagesKey || key == systemInstructionsKey) return true;
  if (indexAfter(key, "gen_ai.prompt.") || indexAfter(key, "gen_ai.completion.")) return true;
  return std::ranges::find(TTA::promptTextKeys, key) != TTA::promptTextKeys.end() ||
         std::ranges::find(TTA::completionTextKeys, key) != TTA::completionTextKeys.end();
}

}  // namespace skorvel
