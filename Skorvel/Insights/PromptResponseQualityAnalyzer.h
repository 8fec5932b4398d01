#pragma once

// Heuristic scoring of a prompt (request) or a model response: token lists matched against the
// normalized text, length thresholds and line-level evidence located in the text as received.
// Pure functions; safe on any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Insights/PromptResponseQualityReport.h"

namespace skorvel {

class PromptResponseQualityAnalyzer {
 public:
  PromptResponseQualityAnalyzer() = delete;

  // The rule set's tag, as the evaluation engine records it.
  static constexpr std::string_view analyzerTag = "pra-v2";

  static PromptResponseQualityReport analyzeRequest(std::string_view text);
  static PromptResponseQualityReport analyzeResponse(std::string_view response,
                                                     std::optional<std::string_view> requestContext = std::nullopt);

  // One line of a text; the terminator is excluded.
  struct TextLineRecord {
    std::int64_t lineNumber = 0;
    std::int64_t utf16Location = 0;
    std::int64_t utf16Length = 0;
    std::string_view text;  // into the analysed text
  };
  struct Highlight {
    std::int64_t location = 0;
    std::int64_t length = 0;
  };

  // Shared helpers (exposed for tests and for the evaluation engine's diagnostics).
  static std::string normalized(std::string_view text);
  static bool containsAny(std::string_view text, const std::vector<std::string_view>& tokens);
  static std::int64_t wordCount(std::string_view text);
  static std::int64_t readingSeconds(std::string_view text);
  static std::vector<TextLineRecord> lineRecords(std::string_view text);
  static PromptResponseEvidenceRange evidenceRecord(const TextLineRecord& line, std::optional<Highlight> highlight);
  static std::vector<PromptResponseEvidenceRange> duplicateLineEvidence(std::string_view text, std::size_t maxMatches);
  static std::vector<PromptResponseEvidenceRange> tokenLineEvidence(std::string_view text,
                                                                    const std::vector<std::string_view>& tokens,
                                                                    std::size_t maxMatches);
  static std::vector<std::string> suggestions(const std::vector<PromptResponseIssue>& issues);

  static const std::vector<std::string_view> requestGoalTokens;
  static const std::vector<std::string_view> constraintTokens;
  static const std::vector<std::string_view> outputFormatTokens;
  static const std::vector<std::string_view> acceptanceTokens;
  static const std::vector<std::string_view> researchTokens;
  static const std::vector<std::string_view> citationTokens;
  static const std::vector<std::string_view> hedgingTokens;
  static const std::vector<std::string_view> completionTokens;
  static const std::vector<std::string_view> monthTokens;

  // Response helpers.
  static bool looksStructured(std::string_view text);
  static std::int64_t hedgingCount(std::string_view text);
  static bool hasNumericClaims(std::string_view text);
  static std::vector<PromptResponseEvidenceRange> numericClaimEvidence(std::string_view text, std::size_t maxMatches);
  static std::vector<PromptResponseEvidenceRange> citationMissingEvidence(std::string_view text);
};

}  // namespace skorvel
