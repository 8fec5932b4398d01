/*
 * Builds the display and accessibility strings of the intelligence screens from plain values, with
 * no state of its own. Trace ids are cut through lastCharacters, member places go through
 * joinPresent, and the bucket label reuses bucketValue and fixed, so a change in one of these
 * helpers shows in each text built on it.
 */
#include "Skorvel/Models/Intelligence/IntelligenceTexts.h"

#include <cstdio>
#include <vector>

#include "Platform/Foundation/Unicode.h"

namespace skorvel::intelligencetext {

namespace pf = platform::foundation;

std::string fixed(double value, int decimals) {
  // snprintf never writes past the buffer: output longer than 63 characters is cut there.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string lastCharacters(std::string_view text, std::size_t count) {
  const std::size_t total = pf::graphemeCount(text);
  // This return also keeps `total - count` below from wrapping, as both are unsigned. With 15
  // characters and a count of 12, the loop steps over 3 boundaries and the rest is returned.
  if (total <= count) return std::string(text);
  std::size_t pos = 0;
  for (std::size_t skipped = 0; skipped < total - count; ++skipped) pos = pf::nextGraphemeBoundary(text, pos);
  return std::string(text.substr(pos));
}

std::string shortTraceID(std::string_view traceID) {
  if (pf::graphemeCount(traceID) <= 12) return std::string(traceID);
  return "…" + lastCharacters(traceID, 12);
}

namespace {

// The separator depends on what is already written, not on the position, so an absent first part
// leaves no leading separator: no project, app "a1" and environment "prod" give "a1 / prod".
std::string joinPresent(std::initializer_list<const SharedText*> parts, std::string_view separator) {
  std::string out;
  for (const auto* part : parts) {
    if (!*part || (**part).empty()) continue;
    if (!out.empty()) out += separator;
    out += **part;
  }
  return out.empty() ? "—" : out;
}

}  // namespace

std::string projectAppEnv(const IntelligenceClusterMembership& m) {
  return joinPresent({&m.projectID, &m.appID, &m.environmentID}, " / ");
}

std::string versionPlatform(const IntelligenceClusterMembership& m) {
  return joinPresent({&m.appVersion, &m.platform}, " · ");
}

// Works one code point at a time, with `wordStart` carried between them. Letters after the first
// of a word are lowered, so "maxRISK_2x" becomes "Maxrisk 2x": the digit takes the word start and
// the x after it stays small.
std::string rankingLabel(std::string_view name) {
  std::string out;
  bool wordStart = true;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    auto c = pf::decodeUtf8(name, pos);
    if (!c) {  // not UTF-8: kept as it is
      out += name[start];
      // Sets the position one byte past the bad one, so the loop moves on whatever the failed
      // decode did to `pos`.
      pos = start + 1;
      wordStart = false;
      continue;
    }
    std::string piece;
    if (*c == '_') {
      out += ' ';
      wordStart = true;
      continue;
    }
    pf::appendUtf8(piece, *c);
    if (*c == ' ') {
      out += piece;
      wordStart = true;
      continue;
    }
    out += wordStart ? pf::uppercased(piece) : pf::lowercased(piece);
    wordStart = false;
  }
  return out;
}

std::string clustersSubHeader(std::size_t critical, std::size_t active) {
  if (critical < 1) return std::to_string(active) + " active";
  return std::to_string(critical) + " critical · " + std::to_string(active) + " active";
}

std::string traceNotLoadedMessage(std::string_view traceID) {
  return "Trace " + lastCharacters(traceID, 12) +
         " is not loaded locally. Trace id copied to the clipboard so you can pull it into the ingest source.";
}

std::string bucketValue(const IntelligenceSegmentBucket& bucket) {
  return bucket.value.empty() ? "— unattributed —" : bucket.value;
}

std::string bucketAccessibilityLabel(const IntelligenceSegmentBucket& b) {
  return std::string(title(b.dimension)) + " " + bucketValue(b) + ". " + std::to_string(b.clusterCount) +
         " clusters, " + std::to_string(b.traceCount) + " traces, priority " + fixed(b.priorityScore, 1) + ".";
}

std::string clusterRowAccessibilityLabel(const IntelligenceCluster& c) {
  return c.title + ", " + std::string(title(c.priorityBand)) + " priority. " + std::to_string(c.traceCount) +
         " traces, " + std::to_string(c.negativeFeedbackCount) + " negative feedback, " +
         std::to_string(c.escalatedReviewCount) + " escalated reviews, " + std::to_string(c.openAlertCount) +
         " open alerts.";
}

}  // namespace skorvel::intelligencetext
