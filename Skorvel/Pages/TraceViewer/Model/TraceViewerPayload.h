#pragma once
// Reading payload lines for display, without a JSON reader: each line is classified with string
// tests, so cut-off, pretty-printed or plain-text payloads all take the same road and nothing
// fails on malformed input. Also the one-line JSON highlighter of the code blocks.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"

namespace skorvel::traceviewer {

enum class CodeSyntax { json, plain };

enum class PayloadFieldTone { normal, number, boolean };

struct PayloadField {
  std::string key;
  std::string value;
  PayloadFieldTone tone = PayloadFieldTone::normal;
  friend bool operator==(const PayloadField&, const PayloadField&) = default;
};

struct PayloadPresentation {
  enum class Kind { messages, fields, text, rawCode };
  Kind kind = Kind::rawCode;
  std::vector<InferencePayloadMessage> messages;
  std::vector<PayloadField> fields;
  std::string text;
  friend bool operator==(const PayloadPresentation&, const PayloadPresentation&) = default;
};

PayloadPresentation payloadPresentation(const std::vector<std::string>& lines, CodeSyntax syntax);
std::vector<InferencePayloadMessage> payloadMessages(const std::vector<std::string>& contentLines);
std::vector<PayloadField> payloadFields(const std::vector<std::string>& contentLines);
// The value of `"key": "value"` in the line (first match), up to the next double quote.
std::optional<std::string> quotedValue(std::string_view key, std::string_view line);
PayloadFieldTone payloadFieldTone(std::string_view value);

// A short failure text when the lines report a failed call.
std::optional<std::string> failureSummary(const std::vector<std::string>& lines);
// The non-blank lines, unchanged, joined by line feeds.
std::string fallbackText(const std::vector<std::string>& lines);

// Coloured runs of one JSON line: quoted strings, then literals (true, false, null, numbers) as
// whole words, which win where they overlap. Byte ranges, in line order, not overlapping.
struct JsonRun {
  enum class Kind { string, literal };
  std::size_t begin = 0, end = 0;
  Kind kind = Kind::string;
  friend bool operator==(const JsonRun&, const JsonRun&) = default;
};
std::vector<JsonRun> highlightJSON(std::string_view line);
// The byte ranges the two passes colour, before overlaps are resolved (for checking).
std::vector<std::pair<std::size_t, std::size_t>> jsonStringMatches(std::string_view line);
std::vector<std::pair<std::size_t, std::size_t>> jsonLiteralMatches(std::string_view line);

}  // namespace skorvel::traceviewer
