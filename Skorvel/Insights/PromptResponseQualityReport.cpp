#include "Skorvel/Insights/PromptResponseQualityReport.h"

#include <cmath>

#include "Platform/Foundation/Json.h"

namespace skorvel {

using platform::foundation::JsonWriter;
using simdjson::dom::element;
using simdjson::dom::element_type;

std::string_view rawValue(PromptResponseIssueSeverity severity) {
  switch (severity) {
    case PromptResponseIssueSeverity::high: return "high";
    case PromptResponseIssueSeverity::medium: return "medium";
    case PromptResponseIssueSeverity::low: return "low";
  }
  return "low";
}

std::optional<PromptResponseIssueSeverity> promptResponseIssueSeverityFromRawValue(std::string_view text) {
  if (text == "high") return PromptResponseIssueSeverity::high;
  if (text == "medium") return PromptResponseIssueSeverity::medium;
  if (text == "low") return PromptResponseIssueSeverity::low;
  return std::nullopt;
}

std::string_view PromptResponseQualityReport::tierForScore(std::int64_t score) {
  if (score >= 97 && score <= 100) return "S+";
  if (score >= 92 && score <= 96) return "S";
  if (score >= 85 && score <= 91) return "A";
  if (score >= 75 && score <= 84) return "B";
  if (score >= 65 && score <= 74) return "C";
  if (score >= 50 && score <= 64) return "D";
  return "F";
}

std::string_view description(QualityReportDecodingError error) {
  switch (error) {
    case QualityReportDecodingError::invalidJson: return "The quality report is not valid JSON.";
    case QualityReportDecodingError::missingKey: return "The quality report is missing a required key.";
    case QualityReportDecodingError::wrongType: return "A quality report value has the wrong type.";
    case QualityReportDecodingError::unknownSeverity: return "A quality report issue has an unknown severity.";
  }
  return "The quality report could not be read.";
}

void writeJson(JsonWriter& w, const PromptResponseEvidenceRange& r) {
  w.beginObject();
  w.key("startUTF16");
  w.value(r.startUTF16);
  w.key("endUTF16");
  w.value(r.endUTF16);
  w.key("lineStart");
  w.value(r.lineStart);
  w.key("lineEnd");
  w.value(r.lineEnd);
  w.key("snippet");
  w.value(std::string_view(r.snippet));
  w.endObject();
}

void writeJson(JsonWriter& w, const PromptResponseIssue& issue) {
  w.beginObject();
  w.key("id");
  w.value(std::string_view(issue.id));
  w.key("severity");
  w.value(rawValue(issue.severity));
  w.key("title");
  w.value(std::string_view(issue.title));
  w.key("detail");
  w.value(std::string_view(issue.detail));
  w.key("recommendation");
  w.value(std::string_view(issue.recommendation));
  w.key("evidence");
  w.beginArray();
  for (const auto& r : issue.evidence) writeJson(w, r);
  w.endArray();
  w.endObject();
}

namespace {

void writeStrings(JsonWriter& w, const std::vector<std::string>& list) {
  w.beginArray();
  for (const auto& s : list) w.value(std::string_view(s));
  w.endArray();
}

template <class T>
using Result = std::expected<T, QualityReportDecodingError>;

Result<element> member(element object, std::string_view key) {
  element value;
  if (object[key].get(value) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::missingKey);
  return value;
}

Result<std::int64_t> integerMember(element object, std::string_view key) {
  auto value = member(object, key);
  if (!value) return std::unexpected(value.error());
  switch (value->type()) {
    case element_type::INT64: return std::int64_t(*value);
    case element_type::UINT64: return std::unexpected(QualityReportDecodingError::wrongType);
    case element_type::DOUBLE: {
      // An integral number written with a fraction part reads; a fractional one does not.
      double d = double(*value);
      if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::unexpected(QualityReportDecodingError::wrongType);
      return static_cast<std::int64_t>(d);
    }
    default: return std::unexpected(QualityReportDecodingError::wrongType);
  }
}

Result<std::string> stringMember(element object, std::string_view key) {
  auto value = member(object, key);
  if (!value) return std::unexpected(value.error());
  std::string_view s;
  if (value->get(s) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
  return std::string(s);
}

Result<std::vector<std::string>> stringsMember(element object, std::string_view key) {
  auto value = member(object, key);
  if (!value) return std::unexpected(value.error());
  simdjson::dom::array array;
  if (value->get(array) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
  std::vector<std::string> out;
  for (element e : array) {
    std::string_view s;
    if (e.get(s) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
    out.emplace_back(s);
  }
  return out;
}

#define SKORVEL_TRY(var, expr)                              \
  auto var##_r = (expr);                                    \
  if (!var##_r) return std::unexpected(var##_r.error());    \
  auto var = std::move(*var##_r)

}  // namespace

void writeJson(JsonWriter& w, const PromptResponseQualityReport& report) {
  w.beginObject();
  w.key("score");
  w.value(report.score);
  w.key("summary");
  w.value(std::string_view(report.summary));
  w.key("strengths");
  writeStrings(w, report.strengths);
  w.key("issues");
  w.beginArray();
  for (const auto& issue : report.issues) writeJson(w, issue);
  w.endArray();
  w.key("suggestions");
  writeStrings(w, report.suggestions);
  w.key("characterCount");
  w.value(report.characterCount);
  w.key("wordCount");
  w.value(report.wordCount);
  w.key("readingSeconds");
  w.value(report.readingSeconds);
  w.endObject();
}

std::string toJson(const PromptResponseQualityReport& report) {
  JsonWriter w;
  writeJson(w, report);
  return w.take();
}

std::expected<PromptResponseEvidenceRange, QualityReportDecodingError> evidenceRangeFromJson(element e) {
  if (!e.is_object()) return std::unexpected(QualityReportDecodingError::wrongType);
  PromptResponseEvidenceRange r;
  SKORVEL_TRY(start, integerMember(e, "startUTF16"));
  SKORVEL_TRY(end, integerMember(e, "endUTF16"));
  SKORVEL_TRY(lineStart, integerMember(e, "lineStart"));
  SKORVEL_TRY(lineEnd, integerMember(e, "lineEnd"));
  SKORVEL_TRY(snippet, stringMember(e, "snippet"));
  r.startUTF16 = start;
  r.endUTF16 = end;
  r.lineStart = lineStart;
  r.lineEnd = lineEnd;
  r.snippet = std::move(snippet);
  return r;
}

std::expected<PromptResponseIssue, QualityReportDecodingError> issueFromJson(element e) {
  if (!e.is_object()) return std::unexpected(QualityReportDecodingError::wrongType);
  PromptResponseIssue issue;
  SKORVEL_TRY(id, stringMember(e, "id"));
  SKORVEL_TRY(severityText, stringMember(e, "severity"));
  auto severity = promptResponseIssueSeverityFromRawValue(severityText);
  if (!severity) return std::unexpected(QualityReportDecodingError::unknownSeverity);
  SKORVEL_TRY(title, stringMember(e, "title"));
  SKORVEL_TRY(detail, stringMember(e, "detail"));
  SKORVEL_TRY(recommendation, stringMember(e, "recommendation"));
  issue.id = std::move(id);
  issue.severity = *severity;
  issue.title = std::move(title);
  issue.detail = std::move(detail);
  issue.recommendation = std::move(recommendation);
  element evidence;
  if (e["evidence"].get(evidence) == simdjson::SUCCESS && !evidence.is_null()) {
    simdjson::dom::array array;
    if (evidence.get(array) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
    for (element item : array) {
      SKORVEL_TRY(range, evidenceRangeFromJson(item));
      issue.evidence.push_back(std::move(range));
    }
  }
  return issue;
}

std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(element e) {
  if (!e.is_object()) return std::unexpected(QualityReportDecodingError::wrongType);
  PromptResponseQualityReport report;
  SKORVEL_TRY(score, integerMember(e, "score"));
  SKORVEL_TRY(summary, stringMember(e, "summary"));
  SKORVEL_TRY(strengths, stringsMember(e, "strengths"));
  SKORVEL_TRY(issuesElement, member(e, "issues"));
  simdjson::dom::array issues;
  if (issuesElement.get(issues) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
  for (element item : issues) {
    SKORVEL_TRY(issue, issueFromJson(item));
    report.issues.push_back(std::move(issue));
  }
  SKORVEL_TRY(suggestions, stringsMember(e, "suggestions"));
  SKORVEL_TRY(characterCount, integerMember(e, "characterCount"));
  SKORVEL_TRY(wordCount, integerMember(e, "wordCount"));
  SKORVEL_TRY(readingSeconds, integerMember(e, "readingSeconds"));
  report.score = score;
  report.summary = std::move(summary);
  report.strengths = std::move(strengths);
  report.suggestions = std::move(suggestions);
  report.characterCount = characterCount;
  report.wordCount = wordCount;
  report.readingSeconds = readingSeconds;
  return report;
}

std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(std::string_view json) {
  auto document = platform::foundation::JsonDocument::parse(json);
  if (!document) return std::unexpected(QualityReportDecodingError::invalidJson);
  return qualityReportFromJson(document->root());
}

}  // namespace skorvel
