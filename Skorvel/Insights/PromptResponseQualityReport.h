#pragma once

// The scored verdict on one prompt or one response: score, summary, strengths, issues with their
// evidence ranges, suggestions and size figures. Built only by PromptResponseQualityAnalyzer and
// never changed afterwards. The JSON form (one object per type, keys = field names) is what the
// evaluation store keeps inside its runs.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/JsonElementForward.h"
#include "Platform/Foundation/JsonWriter.h"

namespace skorvel {

enum class PromptResponseIssueSeverity { high, medium, low };

// "high", "medium", "low".
std::string_view rawValue(PromptResponseIssueSeverity severity);
std::optional<PromptResponseIssueSeverity> promptResponseIssueSeverityFromRawValue(std::string_view text);

struct PromptResponseEvidenceRange {
  std::int64_t startUTF16 = 0;  // UTF-16 units from the start of the text as received
  std::int64_t endUTF16 = 0;    // exclusive; never below startUTF16
  std::int64_t lineStart = 0;   // lines counted from 1
  std::int64_t lineEnd = 0;
  std::string snippet;          // trimmed line, at most 180 characters and "…"

  friend bool operator==(const PromptResponseEvidenceRange&, const PromptResponseEvidenceRange&) = default;
};

struct PromptResponseIssue {
  std::string id;
  PromptResponseIssueSeverity severity = PromptResponseIssueSeverity::low;
  std::string title;
  std::string detail;
  std::string recommendation;
  std::vector<PromptResponseEvidenceRange> evidence;

  friend bool operator==(const PromptResponseIssue&, const PromptResponseIssue&) = default;
};

struct PromptResponseQualityReport {
  std::int64_t score = 0;
  std::string summary;
  std::vector<std::string> strengths;
  std::vector<PromptResponseIssue> issues;
  std::vector<std::string> suggestions;
  std::int64_t characterCount = 0;
  std::int64_t wordCount = 0;
  std::int64_t readingSeconds = 0;

  // "S+" (97-100), "S" (92-96), "A" (85-91), "B" (75-84), "C" (65-74), "D" (50-64), else "F".
  std::string_view tier() const { return tierForScore(score); }
  static std::string_view tierForScore(std::int64_t score);

  friend bool operator==(const PromptResponseQualityReport&, const PromptResponseQualityReport&) = default;
};

// Why a stored report could not be read.
enum class QualityReportDecodingError {
  invalidJson,
  missingKey,
  wrongType,
  unknownSeverity,
};

// Fixed English texts.
std::string_view description(QualityReportDecodingError error);

// Writes the object in field order; "evidence" is always written ([] when empty).
void writeJson(platform::foundation::JsonWriter& writer, const PromptResponseEvidenceRange& range);
void writeJson(platform::foundation::JsonWriter& writer, const PromptResponseIssue& issue);
void writeJson(platform::foundation::JsonWriter& writer, const PromptResponseQualityReport& report);
std::string toJson(const PromptResponseQualityReport& report);

// Reads the objects; unknown keys are ignored, an issue's missing or null "evidence" reads as [].
std::expected<PromptResponseEvidenceRange, QualityReportDecodingError> evidenceRangeFromJson(
    simdjson::dom::element element);
std::expected<PromptResponseIssue, QualityReportDecodingError> issueFromJson(simdjson::dom::element element);
std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(
    simdjson::dom::element element);
std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(std::string_view json);

}  // namespace skorvel
