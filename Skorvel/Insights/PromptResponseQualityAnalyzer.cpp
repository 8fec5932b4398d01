/*
 * Scores a prompt or a response by starting at 100 and taking off a fixed number of points for
 * each check that finds an issue. The checks run on the normalized text, while evidence is
 * gathered from the text as received, so its UTF-16 ranges and line numbers fit what the caller
 * holds. Evidence finders share one path: lineRecords splits the text, a match inside a line
 * becomes a Highlight, and evidenceRecord turns it into a range with a snippet. The issues are
 * collected in check order, and that order decides which recommendations reach the suggestions.
 */
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {

namespace fnd = platform::foundation;
using Analyzer = PromptResponseQualityAnalyzer;
using Severity = PromptResponseIssueSeverity;

// Matched as substrings, so "summar" covers both "summary" and "summarize". The trailing space in
// "who " keeps it from matching inside "whole".
const std::vector<std::string_view> Analyzer::requestGoalTokens{
    "summar", "explain", "build", "generate", "create", "analyze", "debug", "fix",
    "implement", "compare", "plan", "who ", "what ", "how ", "why "};
const std::vector<std::string_view> Analyzer::constraintTokens{"must",    "only",     "include",  "exclude",
                                                               "avoid",   "do not",   "at least", "at most",
                                                               "limit",   "strict",   "without"};
const std::vector<std::string_view> Analyzer::outputFormatTokens{"json",    "bullet", "table",  "markdown",
                                                                 "section", "format", "schema", "list"};
const std::vector<std::string_view> Analyzer::acceptanceTokens{"acceptance", "success criteria", "done when",
                                                               "verify",     "test",             "proof"};
// Tested against the prompt in analyzeRequest and against the request context, not the response,
// in analyzeResponse.
const std::vector<std::string_view> Analyzer::researchTokens{"research", "latest",   "sources",
                                                             "citations", "evidence", "factual"};
// Serves both directions: in a prompt a match counts as asking for references, in a response as
// giving them.
const std::vector<std::string_view> Analyzer::citationTokens{"http://",   "https://",  "source:", "sources:",
                                                             "citation",  "citations", "[1]",     "[2]",
                                                             "according to"};
const std::vector<std::string_view> Analyzer::hedgingTokens{"maybe", "might", "possibly", "i think", "not sure", "likely"};
const std::vector<std::string_view> Analyzer::completionTokens{"complete", "done", "final", "summary"};
// The same twelve names as in dateClaimPattern; change both together, or a date could count as a
// claim without its line being found as evidence.
const std::vector<std::string_view> Analyzer::monthTokens{"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};

namespace {

// Counted in graphemes after trimming; the ellipsis comes on top of it.
constexpr std::size_t kSnippetCharacters = 180;
constexpr std::string_view kEllipsis = "\u2026";

// Holds views of string literals, which lets the issue tables below be constexpr; makeIssue copies
// them into owned strings.
struct IssueText {
  std::string_view id;
  Severity severity;
  std::string_view title;
  std::string_view detail;
  std::string_view recommendation;
};

// Among the request issues only kDuplicateLines and kResearchNoCitations are given evidence; the
// others concern something absent or the prompt as a whole.
constexpr IssueText kEmptyRequest{"empty-request", Severity::high, "Empty request body",
                                  "No prompt content was captured for this trace.",
                                  "Provide a concrete goal, constraints, and expected output format."};
constexpr IssueText kThinContext{"thin-context", Severity::high, "Thin context",
                                 "Prompt is very short and may under-specify the task.",
                                 "Add intent, constraints, and acceptance criteria."};
constexpr IssueText kUnclearGoal{"unclear-goal", Severity::medium, "Unclear goal",
                                 "No clear action verb or objective was detected.",
                                 "State the goal explicitly (for example: summarize, compare, implement, debug)."};
constexpr IssueText kMissingConstraints{
    "missing-constraints", Severity::low, "Missing constraints",
    "Constraints such as limits, exclusions, or strict requirements were not detected.",
    "Specify must/avoid/include rules to reduce ambiguous output."};
constexpr IssueText kMissingFormat{"missing-format", Severity::low, "No output format guidance",
                                   "The model may choose an inconsistent output shape.",
                                   "Specify output style (JSON, bullets, sections, table)."};
constexpr IssueText kMissingAcceptance{"missing-acceptance", Severity::low, "No acceptance criteria",
                                       "No explicit quality/completion criteria were found.",
                                       "Add \"done when\" or verification criteria."};
constexpr IssueText kDuplicateLines{"duplicate-lines", Severity::medium, "Repeated prompt lines",
                                    "Duplicated lines can bias or over-weight specific instructions.",
                                    "Remove repeated lines unless intentional for priority."};
constexpr IssueText kPromptLength{"prompt-length", Severity::medium, "Very long prompt",
                                  "Large prompts can dilute key intent and increase latency.",
                                  "Move low-priority context to appendices and keep a concise task header."};
constexpr IssueText kResearchNoCitations{"research-no-citations", Severity::medium,
                                         "Research request without citation requirement",
                                         "The prompt asks for research but does not require references.",
                                         "Require links or citations for factual claims."};

// Among the response issues kHedging, kMissingCitations and kNumericNoProof are given evidence
// ranges.
constexpr IssueText kEmptyResponse{"empty-response", Severity::high, "Empty response body",
                                   "No completion content was captured for this trace.",
                                   "Inspect model/tool output capture and ensure completion text attributes are emitted."};
constexpr IssueText kUnstructured{"unstructured-long-response", Severity::low, "Long unstructured response",
                                  "Dense paragraphs reduce scanability in trace review.",
                                  "Use sections, bullets, or numbered steps."};
constexpr IssueText kHedging{"hedging-language", Severity::medium, "High hedging language",
                             "Repeated uncertainty terms can signal weak confidence.",
                             "Require explicit confidence statements and cite supporting evidence."};
constexpr IssueText kMissingCitations{"missing-citations", Severity::high, "No citations in research response",
                                      "Research-style response does not include links/sources.",
                                      "Include source URLs or citation references for factual claims."};
constexpr IssueText kNumericNoProof{"numeric-no-proof", Severity::medium, "Numeric/date claims without references",
                                    "Detected factual claims with numbers/dates but no attribution.",
                                    "Add references for measurable claims."};
constexpr IssueText kThinResponse{"thin-response", Severity::medium, "Very short response",
                                  "Response may not sufficiently address the request.",
                                  "Add explicit answer plus supporting rationale."};

PromptResponseIssue makeIssue(const IssueText& t, std::vector<PromptResponseEvidenceRange> evidence = {}) {
  return {std::string(t.id), t.severity, std::string(t.title), std::string(t.detail), std::string(t.recommendation),
          std::move(evidence)};
}

std::string snippetOf(std::string_view line) {
  std::string_view trimmed = fnd::trimWhitespace(line);
  std::string_view head = fnd::prefixGraphemes(trimmed, kSnippetCharacters);
  std::string out(head);
  // The head is a prefix of the trimmed line, so a smaller byte size means that text was cut; a
  // line of exactly 180 graphemes gets no ellipsis.
  if (head.size() < trimmed.size()) out += kEllipsis;
  return out;
}

std::int64_t utf16Units(std::string_view s) { return static_cast<std::int64_t>(fnd::utf16Length(s)); }

// The line terminator starting at byte i, as its byte length; 0 when none starts there.
std::size_t terminatorLength(std::string_view s, std::size_t i) {
  // Unsigned, because a plain char may be signed and would then never equal 0xC2 or 0xE2.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == '\n') return 1;
  // CR LF is taken as one terminator of two bytes; otherwise each such pair would add an empty
  // line and shift the later line numbers.
  if (c == '\r') return (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
  // U+0085 (next line), encoded as C2 85.
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return 2;
  // U+2028 and U+2029, the line and paragraph separators, encoded as E2 80 A8 and E2 80 A9.
  if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
    const auto d = static_cast<unsigned char>(s[i + 2]);
    if (d == 0xA8 || d == 0xA9) return 3;
  }
  return 0;
}

// UTF-16 length of the code point that starts at byte i, and its byte length.
std::pair<std::int64_t, std::size_t> stepUtf16(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return {1, 1};
  // decodeUtf8 moves pos past the code point, so pos - i below is its byte length.
  std::size_t pos = i;
  auto cp = fnd::decodeUtf8(s, pos);
  if (!cp) return {1, 1};  // an invalid byte reads as one replacement character
  // Code points from U+10000 up take a surrogate pair: U+1F600 is four bytes and two units, while
  // U+00E9 is two bytes and one unit.
  return {*cp >= 0x10000 ? 2 : 1, pos - i};
}

// Compiled once, on first use. The result of make is dereferenced directly, so the pattern has to
// be a valid one; the same goes for the two patterns below.
const fnd::Regex& numericClaimPattern() {
  static const fnd::Regex r = *fnd::Regex::make(R"(\b\d{2,}\b)");
  return r;
}
// Lower case only, so the text must be lowercased first. The word boundaries keep "may" from
// matching inside "maybe".
const fnd::Regex& dateClaimPattern() {
  static const fnd::Regex r = *fnd::Regex::make(
      R"(\b(january|february|march|april|may|june|july|august|september|october|november|december)\b)");
  return r;
}
// Picks the part of a line to highlight, with an optional fraction: "12.5" is marked as a whole,
// not just its "12".
const fnd::Regex& numericEvidencePattern() {
  static const fnd::Regex r = *fnd::Regex::make(R"(\b\d{2,4}(?:[.,]\d+)?\b)");
  return r;
}

// The cuts at 85 and 65 coincide with the lower ends of tiers A and C in tierForScore; the one at
// 40 lies inside tier F.
std::string_view requestSummary(std::int64_t s) {
  if (s > 84) return "Prompt is clear and actionable.";
  if (s >= 65) return "Prompt is usable but could be tightened.";
  if (s >= 40) return "Prompt has moderate ambiguity and may drift.";
  return "Prompt quality is weak; high risk of off-target output.";
}

std::string_view responseSummary(std::int64_t s) {
  if (s > 84) return "Response quality looks strong.";
  if (s >= 65) return "Response is mostly good with minor quality gaps.";
  if (s >= 40) return "Response has quality risks that affect trust.";
  return "Response quality is weak; review output fidelity.";
}

}  // namespace

// Gives the form the token lists are written for: they are all lower case, so containsAny needs
// its text lowercased. A text of nothing but whitespace becomes empty, which the analyses treat as
// an empty body.
std::string Analyzer::normalized(std::string_view text) {
  return fnd::lowercased(fnd::trimWhitespace(fnd::collapseWhitespaceRuns(text)));
}

bool Analyzer::containsAny(std::string_view text, const std::vector<std::string_view>& tokens) {
  for (auto t : tokens)
    if (text.find(t) != std::string_view::npos) return true;
  return false;
}

// Counts the changes from separator to non-separator, so leading, trailing and doubled separators
// add nothing: "one  two" gives 2.
std::int64_t Analyzer::wordCount(std::string_view text) {
  std::int64_t count = 0;
  bool inWord = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++count;
    }
  }
  return count;
}

std::int64_t Analyzer::readingSeconds(std::string_view text) {
  const std::int64_t w = wordCount(text);
  if (w == 0) return 0;
  // Three words a second, rounded up: 7 words give (7 + 2) / 3 = 3 seconds.
  return std::max<std::int64_t>(1, (w + 2) / 3);
}

std::vector<Analyzer::TextLineRecord> Analyzer::lineRecords(std::string_view text) {
  std::vector<TextLineRecord> lines;
  if (text.empty()) return lines;
  std::size_t lineStartByte = 0;
  std::int64_t lineStartUnits = 0;
  std::int64_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Blank lines get a record too, so that line numbers stay true to the text.
    if (std::size_t t = terminatorLength(text, i)) {
      lines.push_back({static_cast<std::int64_t>(lines.size()) + 1, lineStartUnits, units - lineStartUnits,
                       text.substr(lineStartByte, i - lineStartByte)});
      // Every terminator here is one UTF-16 unit per character (CR LF: two).
      units += (t == 2 && text[i] == '\r') ? 2 : 1;
      // Bytes and units advance separately: U+2028 moves i by three but units by one.
      i += t;
      lineStartByte = i;
      lineStartUnits = units;
      continue;
    }
    auto [u, bytes] = stepUtf16(text, i);
    units += u;
    i += bytes;
  }
  // Adds the last line when no terminator ends it; a text that ends in a terminator gets no extra
  // empty line.
  if (lineStartByte < text.size())
    lines.push_back({static_cast<std::int64_t>(lines.size()) + 1, lineStartUnits, units - lineStartUnits,
                     text.substr(lineStartByte)});
  if (lines.empty()) lines.push_back({1, 0, units, text});
  return lines;
}

// The range is half-open and lies within the line. Without a highlight it covers the whole line.
PromptResponseEvidenceRange Analyzer::evidenceRecord(const TextLineRecord& line, std::optional<Highlight> highlight) {
  const std::int64_t l0 = line.utf16Location;
  const std::int64_t l1 = line.utf16Location + line.utf16Length;
  PromptResponseEvidenceRange r;
  if (highlight) {
    const std::int64_t h0 = highlight->location;
    const std::int64_t h1 = highlight->location + highlight->length;
    // Highlights are measured in the lowercased line, whose length may differ from the original
    // for some letters, so both ends are clamped. On a line spanning 10 to 20, a highlight at 18
    // of length 5 becomes 18 to 20. The start is clamped first because it is the lower bound for
    // the end.
    r.startUTF16 = std::clamp(h0, l0, l1);
    r.endUTF16 = std::clamp(h1, r.startUTF16, l1);
  } else {
    r.startUTF16 = l0;
    r.endUTF16 = l1;
  }
  r.lineStart = r.lineEnd = line.lineNumber;
  r.snippet = snippetOf(line.text);
  return r;
}

std::vector<PromptResponseEvidenceRange> Analyzer::duplicateLineEvidence(std::string_view text, std::size_t maxMatches) {
  std::vector<PromptResponseEvidenceRange> out;
  if (maxMatches == 0) return out;
  const auto lines = lineRecords(text);
  std::unordered_map<std::string, std::size_t> firstByKey;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string key = normalized(lines[i].text);
    // Blank lines would otherwise count as repeats of one another.
    if (key.empty()) continue;
    // emplace leaves an existing entry alone, so the map keeps the index of the first occurrence.
    // The key may have been moved from and is not used afterwards.
    auto [it, inserted] = firstByKey.emplace(std::move(key), i);
    if (inserted) continue;
    const auto& first = lines[it->second];
    const auto& later = lines[i];
    PromptResponseEvidenceRange r;
    r.startUTF16 = std::min(first.utf16Location, later.utf16Location);
    r.endUTF16 = std::max(first.utf16Location + first.utf16Length, later.utf16Location + later.utf16Length);
    r.lineStart = std::min(first.lineNumber, later.lineNumber);
    r.lineEnd = std::max(first.lineNumber, later.lineNumber);
    // The snippet shows the repeat, although the range begins at the first occurrence.
    r.snippet = snippetOf(later.text);
    out.push_back(std::move(r));
    if (out.size() >= maxMatches) break;
  }
  return out;
}

// Gives at most one range per line, for the first token in list order rather than the leftmost
// one. With researchTokens, "sources of research" is highlighted at "research", offset 11.
std::vector<PromptResponseEvidenceRange> Analyzer::tokenLineEvidence(std::string_view text,
                                                                     const std::vector<std::string_view>& tokens,
                                                                     std::size_t maxMatches) {
  std::vector<PromptResponseEvidenceRange> out;
  std::vector<std::string> prepared;
  for (auto t : tokens) {
    std::string p(fnd::trimWhitespace(fnd::lowercased(t)));
    // An empty token would be found at position 0 of every line.
    if (!p.empty()) prepared.push_back(std::move(p));
  }
  if (prepared.empty() || maxMatches == 0) return out;
  for (const auto& line : lineRecords(text)) {
    const std::string lower = fnd::lowercased(line.text);
    for (const auto& token : prepared) {
      const auto pos = lower.find(token);
      if (pos == std::string::npos) continue;
      // find gives a byte position, while ranges are in UTF-16 units; the two differ as soon as a
      // non-ASCII character comes before the match.
      const auto offset = static_cast<std::int64_t>(fnd::utf16OffsetFromByte(lower, pos));
      out.push_back(evidenceRecord(line, Highlight{line.utf16Location + offset, utf16Units(token)}));
      break;
    }
    if (out.size() >= maxMatches) break;
  }
  return out;
}

// Keeps the issue order, so the four places go to the earliest checks whatever their severity.
// Blank and repeated recommendations take no place.
std::vector<std::string> Analyzer::suggestions(const std::vector<PromptResponseIssue>& issues) {
  std::vector<std::string> out;
  for (const auto& issue : issues) {
    std::string r(fnd::trimWhitespace(issue.recommendation));
    if (r.empty() || std::find(out.begin(), out.end(), r) != out.end()) continue;
    out.push_back(std::move(r));
    if (out.size() >= 4) break;
  }
  return out;
}

// For example, "fix the bug" has 11 characters: 76 for thin context, then 8, 7 and 8 off for
// missing constraints, format and acceptance words, which leaves 53. "fix" satisfies the goal
// check.
PromptResponseQualityReport Analyzer::analyzeRequest(std::string_view text) {
  const std::string n = normalized(text);
  PromptResponseQualityReport report;
  // Also taken for whitespace alone. The counts are not set on this path, and the single
  // suggestion is written directly.
  if (n.empty()) {
    report.score = 20;
    report.summary = "Request is empty.";
    report.issues.push_back(makeIssue(kEmptyRequest));
    report.suggestions = {std::string(kEmptyRequest.recommendation)};
    return report;
  }
  const auto c = static_cast<std::int64_t>(fnd::graphemeCount(n));
  std::int64_t score = 100;

  if (c >= 40) {
    report.strengths.emplace_back("Prompt has enough context to infer a task.");
  } else {
    report.issues.push_back(makeIssue(kThinContext));
    // The first deduction, so assigning 76 equals taking 24 off 100. Keep this check ahead of the
    // others, or it would overwrite what they took off.
    score = 76;
  }
  if (containsAny(n, requestGoalTokens)) {
    report.strengths.emplace_back("Prompt expresses a concrete user intent.");
  } else {
    report.issues.push_back(makeIssue(kUnclearGoal));
    score -= 16;
  }
  if (containsAny(n, constraintTokens)) {
    report.strengths.emplace_back("Prompt includes explicit constraints.");
  } else {
    report.issues.push_back(makeIssue(kMissingConstraints));
    score -= 8;
  }
  if (containsAny(n, outputFormatTokens)) {
    report.strengths.emplace_back("Prompt defines an output format.");
  } else {
    report.issues.push_back(makeIssue(kMissingFormat));
    score -= 7;
  }
  if (containsAny(n, acceptanceTokens)) {
    report.strengths.emplace_back("Prompt includes verification/acceptance language.");
  } else {
    report.issues.push_back(makeIssue(kMissingAcceptance));
    score -= 8;
  }
  // Needs the text as received, because lines are compared with one another and the ranges refer
  // to the caller's text.
  if (auto duplicates = duplicateLineEvidence(text, 4); !duplicates.empty()) {
    report.issues.push_back(makeIssue(kDuplicateLines, std::move(duplicates)));
    score -= 12;
  }
  // Cannot occur together with thin context, which needs fewer than 40 characters.
  if (c > 3500) {
    report.issues.push_back(makeIssue(kPromptLength));
    score -= 10;
  }
  // The issue is raised only when the prompt speaks of research and holds no citation token;
  // "sources:" is in effect both, so it never triggers this.
  if (containsAny(n, researchTokens) && !containsAny(n, citationTokens)) {
    report.issues.push_back(makeIssue(kResearchNoCitations, tokenLineEvidence(text, researchTokens, 3)));
    score -= 10;
  }

  // No clamp is needed: with all deductions that can occur together the score is still 15.
  report.score = score;
  report.summary = requestSummary(score);
  report.suggestions = suggestions(report.issues);
  report.characterCount = c;
  report.wordCount = wordCount(n);
  report.readingSeconds = readingSeconds(n);
  return report;
}

// Expects the response before normalization, since each marker starts with a line feed. A marker
// on the very first line has none before it, so a list that begins there is recognized from its
// second item: "1. a\n2. b" matches on "\n2.".
bool Analyzer::looksStructured(std::string_view text) {
  static constexpr std::string_view markers[] = {"\n- ", "\n1.", "\n2.", "\n### ", "\n**", "\n\u2022 "};
  for (auto m : markers)
    if (text.find(m) != std::string_view::npos) return true;
  return false;
}

// Counts different tokens, not occurrences: "maybe, maybe" gives 1 and "might possibly" gives 2,
// the number from which analyzeResponse raises the hedging issue.
std::int64_t Analyzer::hedgingCount(std::string_view text) {
  std::int64_t count = 0;
  for (auto t : hedgingTokens)
    if (text.find(t) != std::string_view::npos) ++count;
  return count;
}

// Expects lowercased text, because dateClaimPattern is in lower case.
bool Analyzer::hasNumericClaims(std::string_view text) {
  return numericClaimPattern().matches(text) || dateClaimPattern().matches(text);
}

// Marks at most one spot per line. A number goes before a month name, so "may 2024" is highlighted
// at 4 to 8. Without a number, the months are tried in calendar order, not by their place in the
// line.
std::vector<PromptResponseEvidenceRange> Analyzer::numericClaimEvidence(std::string_view text, std::size_t maxMatches) {
  std::vector<PromptResponseEvidenceRange> out;
  if (maxMatches == 0) return out;
  for (const auto& line : lineRecords(text)) {
    const std::string lower = fnd::lowercased(line.text);
    std::optional<Highlight> highlight;
    if (auto m = numericEvidencePattern().firstMatch(lower)) {
      const auto offset = static_cast<std::int64_t>(fnd::utf16OffsetFromByte(lower, m->range.begin));
      highlight = Highlight{line.utf16Location + offset,
                            utf16Units(std::string_view(lower).substr(m->range.begin, m->range.length()))};
    } else {
      for (auto month : monthTokens) {
        const auto pos = lower.find(month);
        if (pos == std::string::npos) continue;
        const auto offset = static_cast<std::int64_t>(fnd::utf16OffsetFromByte(lower, pos));
        highlight = Highlight{line.utf16Location + offset, utf16Units(month)};
        break;
      }
    }
    if (!highlight) continue;
    out.push_back(evidenceRecord(line, highlight));
    if (out.size() >= maxMatches) break;
  }
  return out;
}

// Prefers up to two lines with numbers or months, as these most need a source. Failing that, the
// first line that isn't blank is marked in full, so the issue still points at some text.
std::vector<PromptResponseEvidenceRange> Analyzer::citationMissingEvidence(std::string_view text) {
  auto numeric = numericClaimEvidence(text, 2);
  if (!numeric.empty()) return numeric;
  for (const auto& line : lineRecords(text)) {
    if (!normalized(line.text).empty()) return {evidenceRecord(line, std::nullopt)};
  }
  return {};
}

// For a research request, "Revenue grew 40 percent in 2023." loses 18 for missing citations and 10
// for the unsupported number, which leaves 72. Its 32 characters are just enough to avoid the
// thin-response deduction.
PromptResponseQualityReport Analyzer::analyzeResponse(std::string_view response,
                                                      std::optional<std::string_view> requestContext) {
  const std::string n = normalized(response);
  PromptResponseQualityReport report;
  if (n.empty()) {
    report.score = 10;
    report.summary = "Response is empty.";
    report.issues.push_back(makeIssue(kEmptyResponse));
    report.suggestions = {std::string(kEmptyResponse.recommendation)};
    return report;
  }
  const auto c = static_cast<std::int64_t>(fnd::graphemeCount(n));
  std::int64_t score = 100;

  // A plain response of up to 280 characters gets neither the strength nor the issue.
  if (looksStructured(response)) {
    report.strengths.emplace_back("Response uses readable structure.");
  } else if (c > 280) {
    report.issues.push_back(makeIssue(kUnstructured));
    // As in analyzeRequest, the assignment is right only while this is the first deduction; it
    // equals 9 off 100.
    score = 91;
  }
  if (hedgingCount(n) >= 2) {
    report.issues.push_back(makeIssue(kHedging, tokenLineEvidence(response, hedgingTokens, 4)));
    score -= 12;
  }
  // Without a request context no token is found, so the research rule stays off.
  const bool researchLike = containsAny(normalized(requestContext.value_or(std::string_view{})), researchTokens);
  const bool cited = containsAny(n, citationTokens);
  if (researchLike && !cited) {
    report.issues.push_back(makeIssue(kMissingCitations, citationMissingEvidence(response)));
    score -= 18;
  } else if (cited) {
    report.strengths.emplace_back("Response includes source/citation signals.");
  }
  // Independent of the research rule: a research response with uncited numbers gets both issues.
  if (!cited && hasNumericClaims(n)) {
    report.issues.push_back(makeIssue(kNumericNoProof, numericClaimEvidence(response, 3)));
    score -= 10;
  }
  if (c < 30) {
    report.issues.push_back(makeIssue(kThinResponse));
    score -= 14;
  }
  // Strengths never change the score; a missing completion word costs nothing.
  if (containsAny(n, completionTokens)) report.strengths.emplace_back("Response includes explicit completion signal.");

  report.score = score;
  report.summary = responseSummary(score);
  report.suggestions = suggestions(report.issues);
  report.characterCount = c;
  report.wordCount = wordCount(n);
  report.readingSeconds = readingSeconds(n);
  return report;
}

}  // namespace skorvel
