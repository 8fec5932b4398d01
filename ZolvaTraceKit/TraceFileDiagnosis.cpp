#include "ZolvaTraceKit/TraceFileDiagnosis.h"

#include <simdjson.h>

#include <string>
#include <vector>

namespace zolva::tracekit {

namespace {

using Kind = TraceFileProblem::Kind;

// "[3]": the run itself (an element of the wrapped array), not a record in it.
bool isRunPath(std::string_view path) {
  if (path.size() < 3 || path.front() != '[' || path.back() != ']') return false;
  for (char c : path.substr(1, path.size() - 2)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

TraceFileProblem fromRecordError(const TelemetryJsonError& error) {
  // A run that is an object, a number or text: JSON, but not runs of span records.
  if (isRunPath(error.codingPath)) return TraceFileProblem::of(Kind::notSpanRecords);
  return TraceFileProblem::of(Kind::badRecord, 0, error.plainText());
}

}  // namespace

bool jsonEndsOpen(std::string_view text) {
  std::vector<char> open;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{': open.push_back(c); break;
      case ']':
      case '}':
        if (open.empty() || open.back() != (c == ']' ? '[' : '{')) return false;
        open.pop_back();
        break;
      default: break;
    }
  }
  return inString || !open.empty();
}

TraceFileProblem diagnoseUndecodedTraceFile(std::string_view content, const TraceDecodingError& error) {
  if (error.recordError) return fromRecordError(*error.recordError);
  // Malformed as runs. One run, or one JSON value, that only lacks its comma?
  std::string withComma(content);
  withComma.push_back(',');
  auto again = TraceDecoder{}.decodeSpans(withComma);
  if (again) return TraceFileProblem::of(Kind::runWithoutComma);
  if (again.error().recordError) return fromRecordError(*again.error().recordError);
  if (simdjson::validate_utf8(content.data(), content.size()) && content.find('\0') == std::string_view::npos &&
      jsonEndsOpen(content)) {
    return TraceFileProblem::of(Kind::cutOff, static_cast<std::int64_t>(content.size()));
  }
  return TraceFileProblem::of(Kind::notJSON);
}

}  // namespace zolva::tracekit
