#pragma once

// A tool call's input (its arguments) and output (its result), the one reading every view of a
// tool call shares: the keys that view has always read first, then the tool-call keys of the
// GenAI conventions (`TraceTelemetryAttributes::toolCallArgumentsKeys` / `toolCallResultKeys`),
// so a span sent in today's conventions shows its payload wherever a tool call is shown.
// Pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

class ToolCallPayload {
public:
  using AttributeMap = TraceTelemetryAttributes::AttributeMap;
  using Keys = TraceTelemetryAttributes::Keys;

  ToolCallPayload() = delete;

  /// The first usable text (trimmed, as `TraceTelemetryAttributes::stringValue` reads it) of
  /// `readFirst`, then of the conventions' arguments key; nothing when none has one.
  static std::optional<std::string> input(const AttributeMap& attributes, Keys readFirst = {});
  /// The same for the result.
  static std::optional<std::string> output(const AttributeMap& attributes, Keys readFirst = {});

  /// A tool span's own arguments: its attributes (the older tool input keys first), then its
  /// events' in order (a `tool_call` event carries them); nothing when none has any.
  static std::optional<std::string> spanInput(const zolva::tracekit::TelemetrySpan& span);
  /// The same for its result (a `tool_result` event's).
  static std::optional<std::string> spanOutput(const zolva::tracekit::TelemetrySpan& span);

  /// A payload as display lines, decoded when it is JSON text: an object one member a line
  /// (`  "key": value`, values as compact JSON) between "{" and "}", a list one element a line
  /// between "[" and "]", a string its own text, other values as they are. Any other text (not
  /// JSON, or cut off) shows as it was sent, line by line. Nothing for a blank text.
  static std::vector<std::string> displayLines(std::string_view text);
};

}  // namespace skorvel
