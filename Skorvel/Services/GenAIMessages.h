#pragma once

// The messages of one model call, whichever way the instrumentation recorded them:
//   - `gen_ai.system_instructions`, `gen_ai.input.messages` and `gen_ai.output.messages` (JSON text
//     or structured values: messages of role, parts and finish reason);
//   - the per-message span events (`gen_ai.system.message`, `gen_ai.user.message`,
//     `gen_ai.assistant.message`, `gen_ai.tool.message`, `gen_ai.choice`), and an
//     inference-details event that carries the message attributes;
//   - indexed keys (`gen_ai.prompt.<n>.role` / `.content`, likewise `gen_ai.completion.<n>`);
//   - single texts (TraceTelemetryAttributes::promptTextKeys and completionTextKeys).
// Input and output are each taken from the first of these forms that has them. A value that
// does not parse as messages stays one message holding its raw text. Pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

struct GenAIToolCall {
  std::string id;
  std::string name;
  std::string arguments;  // JSON text as sent, or the text itself when it was a string
  friend bool operator==(const GenAIToolCall&, const GenAIToolCall&) = default;
};

struct GenAIToolResponse {
  std::string id;
  std::string response;  // likewise
  friend bool operator==(const GenAIToolResponse&, const GenAIToolResponse&) = default;
};

struct GenAIMessage {
  std::string role;
  std::vector<std::string> texts;
  std::vector<GenAIToolCall> toolCalls;
  std::vector<GenAIToolResponse> toolResponses;
  std::optional<std::string> finishReason;

  /// The text parts joined by line feeds; without any, the tool calls ("name(arguments)") and
  /// tool responses, one a line.
  std::string text() const;
  bool isEmpty() const { return texts.empty() && toolCalls.empty() && toolResponses.empty(); }
  friend bool operator==(const GenAIMessage&, const GenAIMessage&) = default;
};

struct GenAIConversation {
  std::vector<GenAIMessage> input;  // system instructions first
  std::vector<GenAIMessage> output;

  /// The user messages' texts joined by blank lines (all input texts when no user message has
  /// any), trimmed; nothing when blank.
  std::optional<std::string> promptText() const;
  /// The output messages' texts joined by blank lines, trimmed; nothing when blank.
  std::optional<std::string> responseText() const;
  /// What the user asked last: the last user message with text, trimmed. System instructions
  /// and earlier turns are left out; nothing without a user message.
  std::optional<std::string> lastUserText() const;
  /// What the model answered last: the last output message with text, trimmed.
  std::optional<std::string> lastOutputText() const;
  friend bool operator==(const GenAIConversation&, const GenAIConversation&) = default;
};

class GenAIMessageReader {
public:
  using Span = zolva::tracekit::TelemetrySpan;
  using AttributeMap = zolva::tracekit::TelemetryAttributes;
  using AttributeValue = zolva::tracekit::TelemetryAttributeValue;

  GenAIMessageReader() = delete;

  // Attribute keys of the message forms, most specific first.
  static constexpr std::string_view inputMessagesKey = "gen_ai.input.messages";
  static constexpr std::string_view outputMessagesKey = "gen_ai.output.messages";
  static constexpr std::string_view systemInstructionsKey = "gen_ai.system_instructions";

  static GenAIConversation read(const Span& span);
  /// The same from attributes alone (no events).
  static GenAIConversation read(const AttributeMap& attributes);

  static std::optional<std::string> promptText(const Span& span) { return read(span).promptText(); }
  static std::optional<std::string> responseText(const Span& span) { return read(span).responseText(); }

  /// Messages from one value: a list of messages, one message, a list of parts or a plain text
  /// (the latter two become one message of `defaultRole`). Blank values give nothing.
  static std::vector<GenAIMessage> messagesOf(const AttributeValue& value, std::string_view defaultRole);
  static std::vector<GenAIMessage> messagesOf(std::string_view text, std::string_view defaultRole);

  /// True when a key belongs to one of the message forms (not shown again as a plain attribute).
  static bool isMessageKey(std::string_view key);
};

}  // namespace skorvel
