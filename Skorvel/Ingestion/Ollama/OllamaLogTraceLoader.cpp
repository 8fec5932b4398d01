/*
 * Reads the request lines of Ollama server logs and turns each one into a trace with a single
 * server span. loadRecent drives the work: serverLogFiles picks the files, splitLines and parse
 * produce entries, the newest entries are kept, and renderSpans converts them in order. Unreadable
 * files and lines that do not parse are skipped without an error, so a partly damaged folder still
 * gives results. Trace and span ids are hashes of file name and line number, so loading an
 * unchanged log again gives the same ids.
 */
#include "Skorvel/Ingestion/Ollama/OllamaLogTraceLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Sha256.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Services/StandardFolders.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
namespace pf = platform::foundation;
namespace fs = std::filesystem;

// Compiled once on first use; a pattern that fails to compile ends the process. The seven groups
// are date, time, status, duration, client, method and path, and parse relies on that order. The
// duration and client groups run up to the next bar, so they carry padding that has to be trimmed.
const pf::Regex& lineRegex() {
  static const pf::Regex regex = [] {
    auto r = pf::Regex::make(
        R"re(^\[GIN\]\s+(\d{4}/\d{2}/\d{2})\s+-\s+(\d{2}:\d{2}:\d{2})\s+\|\s+(\d{3})\s+\|\s+([^|]+)\|\s+([^|]+)\|\s+([A-Z]+)\s+"([^"]+)")re");
    if (!r) {
      std::fputs("Invalid Ollama GIN log regex.\n", stderr);
      std::abort();
    }
    return std::move(*r);
  }();
  return regex;
}

// Matches hours, minutes and seconds in that order, each optional, with a fraction allowed on the
// seconds only. Since all parts are optional it also matches empty text, which parseDuration
// rejects through its total.
const pf::Regex& compositeDurationRegex() {
  static const pf::Regex regex = [] {
    auto r = pf::Regex::make(R"(^(?:(\d+)h)?(?:(\d+)m)?(?:(\d+(?:\.\d+)?)s)?$)");
    if (!r) {
      std::fputs("Invalid composite duration regex.\n", stderr);
      std::abort();
    }
    return std::move(*r);
  }();
  return regex;
}

// Accepts ASCII digits only, without sign or spaces. There is no overflow check; parseClock passes
// at most four digits.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? std::nullopt : std::optional<int>(value);
}

// "yyyy/MM/dd HH:mm:ss" as a wall-clock time of the machine's time zone.
std::optional<tk::TelemetryDate> parseClock(std::string_view date, std::string_view time) {
  // The fixed lengths and separators are checked first, so the substr calls below stay in range.
  if (date.size() != 10 || time.size() != 8 || date[4] != '/' || date[7] != '/' || time[2] != ':' || time[5] != ':') {
    return std::nullopt;
  }
  auto year = digits(date.substr(0, 4)), month = digits(date.substr(5, 2)), day = digits(date.substr(8, 2));
  auto hour = digits(time.substr(0, 2)), minute = digits(time.substr(3, 2)), second = digits(time.substr(6, 2));
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *year - 1900;
  tm.tm_mon = *month - 1;
  tm.tm_mday = *day;
  tm.tm_hour = *hour;
  tm.tm_min = *minute;
  tm.tm_sec = *second;
  // Minus one lets mktime work out whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  // mktime normalizes its argument, so it works on a copy and the original fields remain for
  // comparison. The hour is left out of that comparison because mktime may shift a time that falls
  // in a daylight saving gap. Hour 24 is still refused, since it rolls the day over.
  std::tm check = tm;
  std::time_t t = std::mktime(&check);
  // Minus one is both mktime's failure value and the second before the Unix epoch, so a local date
  // of 31 December 1969 is not taken for a failure here.
  if (t == static_cast<std::time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) {
    return std::nullopt;
  }
  // mktime rolls impossible dates over (month 13, February 30); those are not dates.
  if (check.tm_year != tm.tm_year || check.tm_mon != tm.tm_mon || check.tm_mday != tm.tm_mday ||
      check.tm_min != tm.tm_min || check.tm_sec != tm.tm_sec) {
    return std::nullopt;
  }
  return pf::dateFromUnixSeconds(static_cast<double>(t));
}

// A duration's number: finite and not negative (a damaged line must not start its span after it ends).
std::optional<double> decimalNumber(std::string_view text) {
  if (text.empty() || pf::isWhitespaceOrNewline(static_cast<unsigned char>(text.front()))) return std::nullopt;
  auto value = pf::parseDouble(text);
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return value;
}

// Breaks at LF, CR or CRLF, with CRLF counted once. Blank lines are kept so that line numbers stay
// right: "a\r\n\nb" gives "a", "" and "b". A final line break adds no extra line. The views point
// into text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Reads eight bytes, first byte highest, so offset may be at most 24.
std::uint64_t readBigEndian(const std::array<std::uint8_t, 32>& bytes, std::size_t offset) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | bytes[offset + i];
  return v;
}

// Starts from fixed defaults, then applies the comma-separated key=value members of
// OTEL_RESOURCE_ATTRIBUTES. A member may replace a default, and the last of several equal keys
// wins.
tk::TelemetryAttributes processResource() {
  tk::TelemetryAttributes attributes;
  attributes["service.name"] = tk::TelemetryAttributeValue::makeString("unknown_service");
  attributes["telemetry.sdk.language"] = tk::TelemetryAttributeValue::makeString("cpp");
  attributes["telemetry.sdk.name"] = tk::TelemetryAttributeValue::makeString("opentelemetry");
  if (const char* env = std::getenv("OTEL_RESOURCE_ATTRIBUTES")) {
    std::string_view rest = env;
    while (!rest.empty()) {
      std::size_t comma = rest.find(',');
      std::string_view member = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". Members without
      // a sign or with a blank key are skipped.
      std::size_t eq = member.find('=');
      if (eq == std::string_view::npos) continue;
      std::string_view key = pf::trimWhitespace(member.substr(0, eq));
      if (key.empty()) continue;
      attributes[std::string(key)] =
          tk::TelemetryAttributeValue::makeString(std::string(pf::trimWhitespace(member.substr(eq + 1))));
    }
  }
  return attributes;
}

}  // namespace

fs::path OllamaLogTraceLoader::defaultLogsDirectoryURL() {
  return platform::services::StandardFolders::home() / ".ollama" / "logs";
}

// Returns seconds, or nullopt if the text is not a duration. The suffix tests run from specific to
// general because the sub-second units also end in "s": "250ms" must become 0.25 before the plain
// seconds case sees it.
std::optional<double> OllamaLogTraceLoader::parseDuration(std::string_view raw) {
  std::string_view text = pf::trimWhitespace(raw);
  auto endsWith = [&](std::string_view suffix) { return text.ends_with(suffix); };
  // The micro sign takes two bytes in UTF-8, so the suffix length is taken from the literal rather
  // than counted as two characters.
  if (endsWith("\u00b5s")) {
    auto n = decimalNumber(text.substr(0, text.size() - std::string_view("\u00b5s").size()));
    return n ? std::optional<double>(*n / 1'000'000.0) : std::nullopt;
  }
  if (endsWith("us")) {
    auto n = decimalNumber(text.substr(0, text.size() - 2));
    return n ? std::optional<double>(*n / 1'000'000.0) : std::nullopt;
  }
  if (endsWith("ms")) {
    auto n = decimalNumber(text.substr(0, text.size() - 2));
    return n ? std::optional<double>(*n / 1'000.0) : std::nullopt;
  }
  // An "m" or "h" in the text means a composite such as "1m30.5s", which is left to the regex
  // below.
  if (endsWith("s") && text.find('m') == std::string_view::npos && text.find('h') == std::string_view::npos) {
    return decimalNumber(text.substr(0, text.size() - 1));
  }
  auto match = compositeDurationRegex().firstMatch(text);
  if (!match) return std::nullopt;
  // The groups hold the captures without the whole match, so hours are at index 0. A part that is
  // absent gives an empty view and counts as zero.
  auto group = [&](std::size_t i) -> std::string_view {
    if (i >= match->groups.size() || !match->groups[i]) return {};
    return text.substr(match->groups[i]->begin, match->groups[i]->length());
  };
  const double hours = static_cast<double>(pf::parseInt64(group(0)).value_or(0));
  const double minutes = static_cast<double>(pf::parseInt64(group(1)).value_or(0));
  const double seconds = group(2).empty() ? 0.0 : decimalNumber(group(2)).value_or(0.0);
  // For "1m30.5s" this is 0 + 60 + 30.5 = 90.5, and for "2h" it is 7200.
  const double total = hours * 3600.0 + minutes * 60.0 + seconds;
  // Refuses empty text and composites that add up to zero, such as "0h0m". A plain "0s" has
  // already returned 0 above.
  if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
  return total;
}

// Returns nullopt if any field fails, so an entry is never half filled. The logged time is stored
// as the end of the request; renderSpans derives the start from the duration.
std::optional<OllamaLogTraceLoader::ParsedEntry> OllamaLogTraceLoader::parse(std::string_view line,
                                                                             std::string_view fileName,
                                                                             std::int64_t lineNumber) {
  // Bounds the regex work on very long lines. If the cut removes the path's closing quote, the
  // line no longer matches and is skipped.
  if (line.size() > kMaxLineBytes) line = line.substr(0, kMaxLineBytes);
  auto match = lineRegex().firstMatch(line);
  if (!match || match->groups.size() != 7) return std::nullopt;
  std::vector<std::string_view> g;
  for (const auto& range : match->groups) {
    if (!range) return std::nullopt;
    g.push_back(line.substr(range->begin, range->length()));
  }
  auto status = pf::parseInt64(pf::trimWhitespace(g[2]));
  if (!status) return std::nullopt;
  auto end = parseClock(g[0], g[1]);
  if (!end) return std::nullopt;
  auto duration = parseDuration(g[3]);
  if (!duration) return std::nullopt;
  ParsedEntry entry;
  entry.fileName = std::string(fileName);
  entry.lineNumber = lineNumber;
  entry.method = std::string(pf::trimWhitespace(g[5]));
  entry.path = std::string(pf::trimWhitespace(g[6]));
  entry.statusCode = *status;
  entry.clientIP = std::string(pf::trimWhitespace(g[4]));
  entry.duration = *duration;
  entry.endTime = *end;
  return entry;
}

// Lists files whose names start with "server" and end in ".log", ignoring case and leaving out
// dotfiles, oldest modification first. A folder that cannot be opened gives an empty list.
std::vector<fs::path> OllamaLogTraceLoader::serverLogFiles(const fs::path& folder) {
  struct Candidate {
    fs::path path;
    std::optional<fs::file_time_type> modified;
    std::string name;
  };
  std::vector<Candidate> candidates;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return {};
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::string lower = pf::lowercased(name);
    if (pf::lowercased(entry.path().extension().string()) != ".log" || !lower.starts_with("server")) continue;
    // The error_code overload keeps one unreadable timestamp from throwing; the file stays a
    // candidate without a time.
    std::error_code timeError;
    auto modified = fs::last_write_time(entry.path(), timeError);
    candidates.push_back({entry.path(), timeError ? std::nullopt : std::optional(modified), name});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    // Files without a time sort ahead of all dated ones, and equal times fall back to the name.
    // Treating the missing case explicitly keeps the ordering consistent, as stable_sort requires.
    if (a.modified != b.modified) {
      if (!a.modified) return true;
      if (!b.modified) return false;
      return *a.modified < *b.modified;
    }
    return a.name < b.name;
  });
  std::vector<fs::path> out;
  for (auto& c : candidates) out.push_back(std::move(c.path));
  return out;
}

// Gives exactly one span per entry, in the same order; loadRecent pairs the two vectors by index.
std::vector<tk::TelemetrySpan> OllamaLogTraceLoader::renderSpans(const std::vector<ParsedEntry>& entries) {
  std::vector<tk::TelemetrySpan> spans;
  if (entries.empty()) return spans;
  const tk::TelemetryResource resource{processResource()};
  const tk::SharedTelemetryScope scope(tk::TelemetryScope{"com.zolva.skorvel.ollama-log-loader", "1", {}, {}});
  spans.reserve(entries.size());
  for (const auto& entry : entries) {
    using TV = tk::TelemetryAttributeValue;
    const std::string method = entry.method.empty() ? "HTTP" : entry.method;
    const std::string path = entry.path.empty() ? "/api" : entry.path;
    tk::TelemetrySpan span;
    const std::string seed = fmt::format("ollama-log\n{}\n{}", entry.fileName, entry.lineNumber);
    const auto digest = pf::sha256(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()));
    // Digest bytes 0 to 15 form the trace id and bytes 16 to 23 the span id. An all-zero id is
    // invalid in OpenTelemetry, so zero is replaced by 1.
    span.traceId = {readBigEndian(digest, 0), readBigEndian(digest, 8)};
    if (span.traceId == tk::TelemetryTraceId{}) span.traceId.idLo = 1;
    span.spanId = {readBigEndian(digest, 16)};
    if (span.spanId.id == 0) span.spanId.id = 1;
    // Bit 0 is the sampled flag of W3C Trace Context.
    span.traceFlags = {1};
    span.resource = resource;
    span.instrumentationScope = scope;
    span.name = method + " " + path;
    span.kind = tk::TelemetrySpanKind::server;
    span.endTime = entry.endTime;
    // An end at 100 s with a duration of 1.5 s gives a start at 98.5 s. parseDuration returns no
    // negative values, so a parsed entry cannot start after it ends.
    span.startTime = entry.endTime - entry.duration;
    span.attributes = {
        {"zolva.runtime", TV::makeString("ollama")},
        {"gen_ai.provider.name", TV::makeString("ollama")},
        {"http.method", TV::makeString(method)},
        {"http.route", TV::makeString(path)},
        {"http.status_code", TV::makeInt(entry.statusCode)},
        {"net.peer.ip", TV::makeString(entry.clientIP)},
        {"source.file", TV::makeString(entry.fileName)},
        {"source.line", TV::makeInt(entry.lineNumber)},
        {"source.kind", TV::makeString("ollama.server.log")},
    };
    // Redirects and other codes below 400 count as ok; 404 becomes an error with the text "HTTP
    // 404".
    span.status = entry.statusCode < 400 ? tk::TelemetryStatus::ok()
                                         : tk::TelemetryStatus::error(fmt::format("HTTP {}", entry.statusCode));
    span.hasEnded = true;
    span.totalAttributeCount = static_cast<std::int64_t>(span.attributes.size());
    spans.push_back(std::move(span));
  }
  return spans;
}

// Returns an empty result for a limit of zero or less, for a folder without matching files and
// when no line parses.
OllamaLogTraceLoadResult OllamaLogTraceLoader::loadRecent(std::int64_t maxEntries, const fs::path& logsDirectoryURL) {
  OllamaLogTraceLoadResult result;
  if (maxEntries <= 0) return result;
  const auto files = serverLogFiles(logsDirectoryURL);
  if (files.empty()) return result;

  std::vector<ParsedEntry> entries;
  // Only a size hint. The cap keeps a huge limit from reserving memory for more than two million
  // entries up front.
  entries.reserve(static_cast<std::size_t>(std::min<std::int64_t>(maxEntries, 1'000'000) * 2));
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One invalid UTF-8 sequence drops the whole file, while the other files are still read.
    if (in.bad() || !pf::isValidUtf8(text)) continue;
    const std::string fileName = file.filename().string();
    std::int64_t lineNumber = 0;
    for (std::string_view line : splitLines(text)) {
      // Counts every line, including those skipped below, because the number goes into the ids and
      // must match the position in the file.
      ++lineNumber;
      // A cheap prefix test that spares other log output the regex.
      if (!line.starts_with("[GIN]")) continue;
      if (auto entry = parse(line, fileName, lineNumber)) entries.push_back(std::move(*entry));
    }
  }
  if (entries.empty()) return result;

  // Orders entries from all files by end time, so that the oldest are at the front for the trim
  // below. File name and line number break ties and make the order repeatable.
  std::stable_sort(entries.begin(), entries.end(), [](const ParsedEntry& a, const ParsedEntry& b) {
    if (a.endTime != b.endTime) return a.endTime < b.endTime;
    if (a.fileName != b.fileName) return a.fileName < b.fileName;
    return a.lineNumber < b.lineNumber;
  });
  // Taken before the trim, so callers can see how many entries were found: with 1200 parsed and a
  // limit of 500, this is 1200 while at most 500 traces come back.
  result.totalEntries = static_cast<std::int64_t>(entries.size());
  if (static_cast<std::int64_t>(entries.size()) > maxEntries) {
    entries.erase(entries.begin(), entries.end() - maxEntries);
  }

  auto spans = renderSpans(entries);
  for (std::size_t i = 0; i < std::min(entries.size(), spans.size()); ++i) {
    const double millis = std::floor(entries[i].endTime * 1000.0);
    // Converting a negative double to an unsigned integer is undefined, so times before zero are
    // stamped 0.
    const std::uint64_t stamp = millis > 0 ? static_cast<std::uint64_t>(millis) : 0;
    // File name and line number keep the names distinct for requests that ended in the same
    // millisecond.
    std::string name = fmt::format("{}-ollama-{}-{}", stamp, entries[i].fileName, entries[i].lineNumber);
    auto trace = tk::Trace::make(std::move(name), {spans[i]});
    if (trace) result.traces.push_back(std::move(*trace));
  }
  return result;
}

}  // namespace skorvel
