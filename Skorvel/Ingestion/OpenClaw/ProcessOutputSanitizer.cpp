/*
 * Splits process output into trimmed, non-blank lines and tests each against a fixed list of
 * fragments. One caller-facing method keeps the lines that match nothing, the other asks whether
 * two streams hold only matches. Both use the same splitter and line test, so a new fragment
 * changes both results together.
 */
#include "Skorvel/Ingestion/OpenClaw/ProcessOutputSanitizer.h"

#include <array>
#include <vector>

#include "Platform/Foundation/Unicode.h"

namespace skorvel {
namespace {

namespace pf = platform::foundation;

// Entries must be lower case: they are searched for in a lower-cased line, so a capital letter
// here would never match.
constexpr std::array<std::string_view, 5> kBenignFragments = {
    "cannot index window tabs due to missing main bundle identifier",
    "unable to obtain a task name port right for pid",
    "viewbridge to remoteviewservice terminated:",
    "error domain=com.apple.viewbridge code=18",
    "nsviewbridgeerrorcanceled",
};

// Non-blank trimmed lines, in order.
void appendLines(std::string_view text, std::vector<std::string_view>& out) {
  // The collected views point into the caller's text, which must outlive them. A last line without
  // "\n" is still taken.
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    std::string_view piece = pf::trimWhitespace(text.substr(0, lf));
    if (!piece.empty()) out.push_back(piece);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

}  // namespace

bool ProcessOutputSanitizer::isKnownBenignLine(std::string_view line) {
  const std::string lower = pf::lowercased(line);
  for (std::string_view fragment : kBenignFragments) {
    if (lower.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::string ProcessOutputSanitizer::sanitizedText(std::string_view text) {
  std::vector<std::string_view> lines;
  appendLines(text, lines);
  std::string out;
  for (std::string_view line : lines) {
    if (isKnownBenignLine(line)) continue;
    // The separator goes before each kept line but the first, so the result has no trailing
    // newline.
    if (!out.empty()) out.push_back('\n');
    out.append(line);
  }
  return out;
}

bool ProcessOutputSanitizer::containsOnlyKnownBenignNoise(std::string_view standardOutput,
                                                          std::string_view standardError) {
  std::vector<std::string_view> lines;
  appendLines(standardOutput, lines);
  appendLines(standardError, lines);
  // Without this check, two blank streams would pass the loop below and count as noise.
  if (lines.empty()) return false;
  for (std::string_view line : lines) {
    if (!isKnownBenignLine(line)) return false;
  }
  return true;
}

}  // namespace skorvel
