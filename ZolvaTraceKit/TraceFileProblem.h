#pragma once

// Why an entry of the traces folder gave no traces, in the words a user reads beside its name. The
// log keeps the technical error as well.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zolva::tracekit {

struct TraceFileProblem {
  enum class Kind {
    notTraceFileName,
    emptyFile,
    notJSON,
    cutOff,
    tooLarge,
    unreadable,
    gone,
    notSpanRecords,   // valid JSON of another shape: an OTLP/JSON export, most likely
    runWithoutComma,  // span records, but the run does not end with its comma
    badRecord,
    badTrace,
  };

  Kind kind = Kind::unreadable;
  std::int64_t bytes = 0;  // cutOff: where the content stops; tooLarge: the size cap
  std::string detail;      // badRecord: "<path>: <problem>"; badTrace: what is wrong with the trace

  static TraceFileProblem of(Kind kind, std::int64_t bytes = 0, std::string detail = {}) {
    return TraceFileProblem{kind, bytes, std::move(detail)};
  }

  // The reason shown for `file`. For JSON that is not span records it says how to send the file to
  // the receiver at `receiverTracesURL` instead, with the file's path quoted for the shell.
  std::string text(const std::filesystem::path& file, std::string_view receiverTracesURL) const;

  friend bool operator==(const TraceFileProblem&, const TraceFileProblem&) = default;
};

// curl -H 'Content-Type: application/json' --data-binary @'<file>' <receiverTracesURL>
std::string curlCommandSending(const std::filesystem::path& file, std::string_view receiverTracesURL);

}  // namespace zolva::tracekit
