/*
 * Converts quality reports to and from JSON and maps severities, scores and errors to their texts.
 * One field table per type ties each key to a member and a value kind, and both writeObject and
 * readFields work from it, so the two directions share the same keys. Reading goes from readObject
 * through a QualitySource to the valueOf overload for the field's kind, and back into readObject
 * for nested records. A failure is held in the source and comes out as the error of the whole
 * read.
 */
#include "Skorvel/Insights/PromptResponseQualityReport.h"

#include <cmath>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonFields.h"

namespace skorvel {

using platform::foundation::JsonWriter;
using simdjson::dom::element;
using simdjson::dom::element_type;

// The spelling stored in JSON. promptResponseIssueSeverityFromRawValue must accept exactly these
// words, or written reports could not be read back.
std::string_view rawValue(PromptResponseIssueSeverity severity) {
  switch (severity) {
    case PromptResponseIssueSeverity::high: return "high";
    case PromptResponseIssueSeverity::medium: return "medium";
    case PromptResponseIssueSeverity::low: return "low";
  }
  // Reached only by a value that is none of the enumerators, such as one made by a cast.
  return "low";
}

// The comparison is exact: "High" gives nothing, and reading it in a report fails as
// unknownSeverity.
std::optional<PromptResponseIssueSeverity> promptResponseIssueSeverityFromRawValue(std::string_view text) {
  if (text == "high") return PromptResponseIssueSeverity::high;
  if (text == "medium") return PromptResponseIssueSeverity::medium;
  if (text == "low") return PromptResponseIssueSeverity::low;
  return std::nullopt;
}

// The bands meet without gaps for whole numbers: 84 is B and 85 is A. Anything below 50 is F, and
// so is a score above 100.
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

namespace {

namespace jf = platform::foundation::jsonfields;

template <class T>
using Result = std::expected<T, QualityReportDecodingError>;

using jf::defaulted, jf::optional, jf::required;

// The cast names the one signature wanted, so the address stays unambiguous if rawValue is
// overloaded.
constexpr auto severity = jf::enumeration<PromptResponseIssueSeverity>(
    static_cast<std::string_view (*)(PromptResponseIssueSeverity)>(&rawValue), &promptResponseIssueSeverityFromRawValue);

// The tables are defined from the inside out, because each is a template argument of the next:
// ranges, then issues, then the report.
constexpr auto rangeFields = jf::table(
    required("startUTF16", &PromptResponseEvidenceRange::startUTF16, jf::integer),
    required("endUTF16", &PromptResponseEvidenceRange::endUTF16, jf::integer),
    required("lineStart", &PromptResponseEvidenceRange::lineStart, jf::integer),
    required("lineEnd", &PromptResponseEvidenceRange::lineEnd, jf::integer),
    required("snippet", &PromptResponseEvidenceRange::snippet, jf::text));

// "evidence" is the one defaulted key, so issues stored without it still read.
constexpr auto issueFields = jf::table(
    required("id", &PromptResponseIssue::id, jf::text), required("severity", &PromptResponseIssue::severity, severity),
    required("title", &PromptResponseIssue::title, jf::text),
    required("detail", &PromptResponseIssue::detail, jf::text),
    required("recommendation", &PromptResponseIssue::recommendation, jf::text),
    defaulted("evidence", &PromptResponseIssue::evidence,
              jf::list(jf::object<PromptResponseEvidenceRange, rangeFields>())));

// Every key is required. A report with no strengths, issues or suggestions must still carry the
// empty arrays.
constexpr auto reportFields = jf::table(
    required("score", &PromptResponseQualityReport::score, jf::integer),
    required("summary", &PromptResponseQualityReport::summary, jf::text),
    required("strengths", &PromptResponseQualityReport::strengths, jf::list(jf::text)),
    required("issues", &PromptResponseQualityReport::issues, jf::list(jf::object<PromptResponseIssue, issueFields>())),
    required("suggestions", &PromptResponseQualityReport::suggestions, jf::list(jf::text)),
    required("characterCount", &PromptResponseQualityReport::characterCount, jf::integer),
    required("wordCount", &PromptResponseQualityReport::wordCount, jf::integer),
    required("readingSeconds", &PromptResponseQualityReport::readingSeconds, jf::integer));

// Declared ahead because the two call each other: QualitySource reads nested records with
// readObject, which creates a QualitySource for each object.
template <class T, class Fields>
Result<T> readObject(element e, const Fields& fields);

// The stored report's reading: a missing key fails as missingKey; a null one, or one of another
// type, as wrongType; only an issue's "evidence" may be missing or null.
class QualitySource {
 public:
  explicit QualitySource(element object) : object_(object) {}
  bool failed() const { return error_.has_value(); }
  const std::optional<QualityReportDecodingError>& error() const { return error_; }

  // An empty result has two meanings, told apart by error_: a defaulted field that is absent or
  // null leaves it unset, while a failure sets it.
  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    element value;
    const bool found = object_[field.name].get(value) == simdjson::SUCCESS;
    // Decided at compile time from the field's type. A defaulted value that is present and not
    // null is checked like any other.
    if constexpr (F::presence == jf::Presence::defaulted) {
      if (!found || value.is_null()) return std::nullopt;
    } else if (!found) {
      error_ = QualityReportDecodingError::missingKey;
      return std::nullopt;
    }
    // The type of field.kind selects the overload. A null in a required field gets this far and
    // fails there as wrongType.
    auto read = valueOf(field.kind, value);
    if (!read) {
      error_ = read.error();
      return std::nullopt;
    }
    return std::move(*read);
  }

 private:
  static Result<std::int64_t> valueOf(jf::Integer, element value) {
    switch (value.type()) {
      case element_type::INT64: return std::int64_t(value);
      case element_type::DOUBLE: {
        // An integral number written with a fraction part reads; a fractional one does not.
        double d = double(value);
        // The upper bound is excluded because 2^63 does not fit in Int64 and casting it would be
        // undefined; -2^63 fits and is allowed. So 12.0 reads as 12, and 12.5 is a wrong type.
        if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0) break;
        return static_cast<std::int64_t>(d);
      }
      // Includes UINT64, which simdjson uses for whole numbers too large for Int64.
      default: break;
    }
    return std::unexpected(QualityReportDecodingError::wrongType);
  }

  static Result<std::string> valueOf(jf::Text, element value) {
    std::string_view s;
    if (value.get(s) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
    // Copied, because the view points into memory of the parsed document and the result may
    // outlive it.
    return std::string(s);
  }

  // Keeps two failures apart: a value that isn't a string is wrongType, a string that parse
  // doesn't know is unknownSeverity.
  template <class E>
  static Result<E> valueOf(jf::Enumeration<E> kind, element value) {
    auto text = valueOf(jf::text, value);
    if (!text) return std::unexpected(text.error());
    auto parsed = kind.parse(*text);
    if (!parsed) return std::unexpected(QualityReportDecodingError::unknownSeverity);
    return *parsed;
  }

  // All or nothing: the first bad element fails the whole list with its own error, and the
  // elements read before it are dropped.
  template <class Kind>
  static Result<typename jf::List<Kind>::value_type> valueOf(jf::List<Kind> kind, element value) {
    simdjson::dom::array array;
    if (value.get(array) != simdjson::SUCCESS) return std::unexpected(QualityReportDecodingError::wrongType);
    typename jf::List<Kind>::value_type out;
    for (element item : array) {
      auto one = elementOf(kind.element, item);
      if (!one) return std::unexpected(one.error());
      out.push_back(std::move(*one));
    }
    return out;
  }

  static Result<std::string> elementOf(jf::Text kind, element item) { return valueOf(kind, item); }
  template <class T, class Fields>
  static Result<T> elementOf(jf::Record<T, const Fields*> kind, element item) {
    // reader points to the field table of the nested type.
    return readObject<T>(item, *kind.reader);
  }

  // A handle into the parsed document, which must stay alive while the source is in use.
  element object_;
  std::optional<QualityReportDecodingError> error_;
};

template <class T, class Fields>
Result<T> readObject(element e, const Fields& fields) {
  // Checked before the source is made, so the key lookups in read always have an object to work
  // on.
  if (!e.is_object()) return std::unexpected(QualityReportDecodingError::wrongType);
  QualitySource source(e);
  T value;
  jf::readFields(source, value, fields);
  // A partly filled value is never returned.
  if (source.error()) return std::unexpected(*source.error());
  return value;
}

}  // namespace

void writeJson(JsonWriter& w, const PromptResponseEvidenceRange& range) { (void)jf::writeObject(w, range, rangeFields); }
void writeJson(JsonWriter& w, const PromptResponseIssue& issue) { (void)jf::writeObject(w, issue, issueFields); }
void writeJson(JsonWriter& w, const PromptResponseQualityReport& report) {
  (void)jf::writeObject(w, report, reportFields);  // no reals or dates: always complete
}

std::string toJson(const PromptResponseQualityReport& report) {
  JsonWriter w;
  writeJson(w, report);
  return w.take();
}

std::expected<PromptResponseEvidenceRange, QualityReportDecodingError> evidenceRangeFromJson(element e) {
  return readObject<PromptResponseEvidenceRange>(e, rangeFields);
}

std::expected<PromptResponseIssue, QualityReportDecodingError> issueFromJson(element e) {
  return readObject<PromptResponseIssue>(e, issueFields);
}

std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(element e) {
  return readObject<PromptResponseQualityReport>(e, reportFields);
}

// Text that doesn't parse is invalidJson; valid JSON of another shape, such as "[]", fails later
// as wrongType. The document ends with this call, which the report survives because its strings
// are copies.
std::expected<PromptResponseQualityReport, QualityReportDecodingError> qualityReportFromJson(std::string_view json) {
  auto document = platform::foundation::JsonDocument::parse(json);
  if (!document) return std::unexpected(QualityReportDecodingError::invalidJson);
  return qualityReportFromJson(document->root());
}

}  // namespace skorvel
