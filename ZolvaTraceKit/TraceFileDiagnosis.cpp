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
  // Reads JSON values, each followed by a comma or nothing (the runs of a trace file, or one
  // document), until the text ends or stops being JSON.
  enum class Want { value, valueOrClose, afterValue, key, keyOrClose, colon };
  std::vector<char> open;
  Want want = Want::value;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Past a string that starts at i; false when the text ends inside it.
  auto skipString = [&] {
    for (++i; i < n; ++i) {
      if (text[i] == '\\') ++i;
      else if (text[i] == '"') {
        ++i;
        return true;
      }
    }
    return false;
  };
  for (;;) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i == n) return !open.empty();
    const char c = text[i];
    switch (want) {
      case Want::valueOrClose:
        if (c == ']') {
          open.pop_back();
          ++i;
          want = Want::afterValue;
          break;
        }
        [[fallthrough]];
      case Want::value:
        if (c == '[' || c == '{') {
          open.push_back(c);
          ++i;
          want = c == '[' ? Want::valueOrClose : Want::keyOrClose;
        } else if (c == '"') {
          if (!skipString()) return true;
          want = Want::afterValue;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
          while (i < n && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos) ++i;
          want = Want::afterValue;
        } else {
          for (std::string_view literal : {"true", "false", "null"}) {
            if (literal.front() != c) continue;
            const std::string_view rest = text.substr(i, literal.size());
            if (!literal.starts_with(rest)) return false;
            if (rest.size() < literal.size()) return true;
            i += literal.size();
            want = Want::afterValue;
          }
          if (want != Want::afterValue) return false;
        }
        break;
      case Want::afterValue:
        if (c == ',') {
          ++i;
          want = open.empty() || open.back() == '[' ? Want::value : Want::key;
        } else if (!open.empty() && c == (open.back() == '[' ? ']' : '}')) {
          open.pop_back();
          ++i;
        } else {
          return false;
        }
        break;
      case Want::keyOrClose:
        if (c == '}') {
          open.pop_back();
          ++i;
          want = Want::afterValue;
          break;
        }
        [[fallthrough]];
      case Want::key:
        if (c != '"') return false;
        if (!skipString()) return true;
        want = Want::colon;
        break;
      case Want::colon:
        if (c != ':') return false;
        ++i;
        want = Want::value;
        break;
    }
  }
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
