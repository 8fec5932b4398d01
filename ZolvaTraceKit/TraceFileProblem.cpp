/*
 * A switch over the problem's kind picks a fixed sentence, puts the byte count into words or
 * passes the detail through unchanged. The file path and receiver URL matter only for JSON that is
 * not span records, where they become a curl command.
 */
#include "ZolvaTraceKit/TraceFileProblem.h"

#include <fmt/format.h>

#include "Platform/Foundation/ShellQuote.h"

namespace zolva::tracekit {

namespace {

constexpr std::int64_t kMegabyte = 1'048'576;

// Only exact multiples are shortened, so the text never rounds: 52428800 gives "50 MB", while
// 52428801 gives "52428801 bytes".
std::string sizeText(std::int64_t bytes) {
  if (bytes > 0 && bytes % kMegabyte == 0) return fmt::format("{} MB", bytes / kMegabyte);
  return fmt::format("{} bytes", bytes);
}

}  // namespace

std::string curlCommandSending(const std::filesystem::path& file, std::string_view receiverTracesURL) {
  return fmt::format("curl -H 'Content-Type: application/json' --data-binary @{} {}",
                     platform::foundation::shellQuoted(file.string()), receiverTracesURL);
}

std::string TraceFileProblem::text(const std::filesystem::path& file, std::string_view receiverTracesURL) const {
  switch (kind) {
    case Kind::notTraceFileName: return "not a trace file name (trace files are named by the time they were written)";
    case Kind::emptyFile: return "empty file";
    case Kind::notJSON: return "not JSON";
    case Kind::cutOff: return fmt::format("cut off at byte {}", bytes);
    case Kind::tooLarge: return "larger than " + sizeText(bytes);
    case Kind::unreadable: return "could not be read";
    case Kind::gone: return "removed before it could be read";
    case Kind::notSpanRecords:
      return "valid JSON but not span records: an OTLP/JSON export? Send it to the receiver: " +
             curlCommandSending(file, receiverTracesURL);
    case Kind::runWithoutComma: return "span records, but without the comma that ends each run";
    case Kind::badRecord:
    case Kind::badTrace: return detail;
  }
  // With no default label above, a compiler can warn when a new Kind lacks a case; this line
  // answers only for values outside the enumeration.
  return "could not be read";
}

}  // namespace zolva::tracekit
