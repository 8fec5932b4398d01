/*
 * Builds JSON bodies for decoding tests from ordered lists of keys and raw JSON values. A test
 * starts from one of the valid objects, changes a key through with or without, and turns the
 * result into text with render. Rendered objects can then be joined by list and nested as the raw
 * value of another field. Values are inserted unchanged, so a string value must bring its own
 * quotes and escapes, and a test can just as well insert null or a wrong type.
 */
#pragma once
// Valid control-plane flywheel objects as key/raw-JSON lists, so tests can drop, null or retype
// one key and render the body.
#include <string>
#include <utility>
#include <vector>

namespace skorvel::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Fields {"a","1"} and {"b","null"} give {"a":1,"b":null}, and an empty list gives {}. Keys are
// not escaped, so they must be plain text.
inline std::string render(const Fields& fields) {
  std::string out = "{";
  for (const auto& [key, raw] : fields) {
    // The text starts as a single brace, so a length above 1 means that a field has already been
    // written and a comma is due.
    if (out.size() > 1) out += ',';
    out += "\"" + key + "\":" + raw;
  }
  return out + "}";
}

// Works on its own copy, so the shared static lists stay unchanged. A known key keeps its place
// and gets the new raw value: with(evalSetFields(), "name", "null") renders "name":null.
inline Fields with(Fields fields, const std::string& key, const std::string& raw) {
  for (auto& field : fields)
    if (field.first == key) {
      field.second = raw;
      return fields;
    }
  // A key not present yet is added at the end, which lets a test try fields that the valid object
  // lacks.
  fields.emplace_back(key, raw);
  return fields;
}

// Also works on a copy. A key that is not there leaves the fields as they were, so a misspelt key
// goes unnoticed.
inline Fields without(Fields fields, const std::string& key) {
  std::erase_if(fields, [&](const auto& field) { return field.first == key; });
  return fields;
}

// Takes objects that are already rendered and uses the same length test for the commas. No objects
// gives [].
inline std::string list(const std::vector<std::string>& objects) {
  std::string out = "[";
  for (const auto& o : objects) out += (out.size() > 1 ? "," : "") + o;
  return out + "]";
}

// The two times are written differently but name the same instant: 05:04:05 at offset +02:00 is
// 03:04:05 UTC. A decoder that ignores the offset would put them two hours apart.
inline const Fields& evalSetFields() {
  static const Fields f{{"id", R"("es_1")"},
                        {"workspace_id", R"("ws")"},
                        {"name", R"("Billing")"},
                        {"slug", R"("billing")"},
                        {"description", R"("")"},
                        {"status", R"("active")"},
                        {"case_count", "12"},
                        {"created_at", R"("2026-01-02T03:04:05Z")"},
                        {"updated_at", R"("2026-01-02T05:04:05+02:00")"}};
  return f;
}

// The trace ID has spaces around it on purpose for trimming, and unused IDs are empty strings
// rather than null. The metadata is JSON inside a JSON string, hence the escaped quotes: decoding
// it once yields an object whose reason is a number and whose note is text.
inline const Fields& caseProvenanceFields() {
  static const Fields f{{"id", R"("prov_1")"},
                        {"eval_case_id", R"("case_1")"},
                        {"workspace_id", R"("ws")"},
                        {"source_kind", R"("alert")"},
                        {"source_id", R"("al_1")"},
                        {"trace_summary_id", R"("")"},
                        {"trace_id", R"(" tr_9 ")"},
                        {"cluster_id", R"("")"},
                        {"alert_id", R"("al_1")"},
                        {"review_id", R"("rv_1")"},
                        {"metadata_json", R"("{\"reason\":3,\"note\":\"pinned\"}")"},
                        {"created_at", R"("2026-01-02T03:04:05Z")"}};
  return f;
}

// The counts are fixed and agree with each other, 1 + 1 + 0 + 1 = 3, but they do not follow the
// cases passed in. A test that compares them with the list must pass three cases or replace the
// counts.
inline Fields provenanceFields(const std::vector<std::string>& cases) {
  return {{"total_cases", "3"},       {"from_trace_summaries", "1"}, {"from_alerts", "1"},
          {"from_intelligence_clusters", "0"}, {"from_trace_reviews", "1"}, {"cases", list(cases)}};
}

// The counts add up: 3 improved, 2 regressed, 4 equivalent and 0 incomparable make the 9
// succeeded, and 1 failed brings it to the 10 requested. The run starts a minute after its
// creation and lasts five minutes. Keep these sums when changing a value here.
inline const Fields& runFields() {
  static const Fields f{{"id", R"("rr_1")"},
                        {"workspace_id", R"("ws")"},
                        {"eval_set_id", R"("es_1")"},
                        {"candidate_evaluator_id", R"("ev")"},
                        {"candidate_evaluator_version_id", R"("ev_v2")"},
                        {"baseline_replay_run_id", R"("")"},
                        {"underlying_evaluator_run_id", R"("")"},
                        {"status", R"("completed_with_regressions")"},
                        {"dedupe_key", R"("")"},
                        {"requested_case_count", "10"},
                        {"completed_case_count", "10"},
                        {"succeeded_case_count", "9"},
                        {"failed_case_count", "1"},
                        {"improved_case_count", "3"},
                        {"regressed_case_count", "2"},
                        {"equivalent_case_count", "4"},
                        {"incomparable_case_count", "0"},
                        {"last_error", R"("")"},
                        {"started_at", R"("2026-01-02T03:00:00Z")"},
                        {"completed_at", R"("2026-01-02T03:05:00Z")"},
                        {"created_at", R"("2026-01-02T02:59:00Z")"},
                        {"updated_at", R"("2026-01-02T03:05:00Z")"}};
  return f;
}

// Both IDs are parameters so that one body can hold several distinct results. They are put between
// quotes without escaping. The null completion time is a valid value here, unlike the empty
// strings used for missing IDs.
inline Fields caseResultFields(const std::string& id = "res_1", const std::string& evalCase = "case_1") {
  return {{"id", "\"" + id + "\""},
          {"replay_run_id", R"("rr_1")"},
          {"eval_case_id", "\"" + evalCase + "\""},
          {"trace_summary_id", R"("ts_1")"},
          {"trace_id", R"("")"},
          {"candidate_evaluator_run_id", R"("")"},
          {"candidate_evaluator_job_id", R"("")"},
          {"candidate_evaluator_result_id", R"("")"},
          {"status", R"("completed")"},
          {"overall_score", "0.5"},
          {"labels_json", R"("{}")"},
          {"explanation", R"("")"},
          {"raw_output_text", R"("out")"},
          {"error_kind", R"("")"},
          {"error_message", R"("")"},
          {"completed_at", "null"},
          {"created_at", R"("2026-01-02T03:00:00Z")"},
          {"updated_at", R"("2026-01-02T03:00:00Z")"}};
}

// The default case ID is the same as in caseResultFields, so a default result and a default
// comparison belong to one case. The scores match as well: the candidate's 0.5 less the baseline's
// 0.8 gives the delta of -0.3. Passing another outcome leaves the scores and delta as they are.
inline Fields comparisonFields(const std::string& id = "cmp_1", const std::string& evalCase = "case_1",
                               const std::string& outcome = "regressed") {
  return {{"id", "\"" + id + "\""},
          {"replay_run_id", R"("rr_1")"},
          {"eval_case_id", "\"" + evalCase + "\""},
          {"baseline_source_kind", R"("replay")"},
          {"baseline_replay_run_id", R"("")"},
          {"baseline_replay_case_result_id", R"("")"},
          {"baseline_evaluator_result_id", R"("")"},
          {"candidate_evaluator_result_id", R"("")"},
          {"baseline_status", R"("completed")"},
          {"candidate_status", R"("completed")"},
          {"baseline_score", "0.8"},
          {"candidate_score", "0.5"},
          {"score_delta", "-0.3"},
          {"outcome", "\"" + outcome + "\""},
          {"summary", R"("worse")"},
          {"details_json", R"("{}")"},
          {"created_at", R"("2026-01-02T03:00:00Z")"}};
}

// The outcomes add up to the total: 3 + 2 + 6 + 1 = 12. The one blocking regression is among the 2
// regressed cases and is not added again.
inline const Fields& comparisonSummaryFields() {
  static const Fields f{{"candidate_id", R"("c")"},   {"candidate_label", R"("C")"}, {"baseline_id", R"("b")"},
                        {"baseline_label", R"("B")"}, {"total_cases", "12"},         {"improved", "3"},
                        {"regressed", "2"},           {"equivalent", "6"},           {"errored", "1"},
                        {"blocking_regressions", "1"}, {"overall_verdict", R"("fail")"}};
  return f;
}

// The metadata holds two different links under url and issue_url, so a test can tell which one was
// taken. The linked ID is the default one of comparisonFields, and the source ID is the run from
// runFields.
inline const Fields& remediationFields() {
  static const Fields f{{"id", R"("rem_1")"},
                        {"workspace_id", R"("ws")"},
                        {"eval_case_id", R"("case_1")"},
                        {"source_kind", R"("replay")"},
                        {"source_id", R"("rr_1")"},
                        {"kind", R"("issue")"},
                        {"title", R"("Fix grounding")"},
                        {"summary", R"("")"},
                        {"status", R"("in_progress")"},
                        {"external_reference", R"("ENG-1")"},
                        {"owner_user_id", R"("")"},
                        {"metadata_json", R"("{\"url\":\"https://x.test/1\",\"issue_url\":\"https://x.test/2\"}")"},
                        {"created_at", R"("2026-01-02T03:00:00Z")"},
                        {"updated_at", R"("2026-01-02T04:00:00Z")"},
                        {"linked_comparison_ids", R"(["cmp_1"])"}};
  return f;
}

// The two compared values are strings holding numbers, not JSON numbers, so they keep their quotes
// inside the raw text.
inline const Fields& regressionFields() {
  static const Fields f{{"id", R"("reg_1")"},          {"dimension", R"("score")"},       {"severity", R"("critical")"},
                        {"baseline_value", R"("0.9")"}, {"candidate_value", R"("0.4")"}, {"description", R"("d")"},
                        {"is_blocking", "true"}};
  return f;
}

// The nested objects are rendered into text here, so a test cannot change a key inside them
// through with. It has to render its own inner object and replace the whole outer field. The
// single blocking regression and the 12 cases agree with the counts in the nested comparison.
inline Fields releaseFields() {
  return {{"candidate_id", R"("c")"},
          {"candidate_label", R"("C")"},
          {"baseline_id", R"("b")"},
          {"baseline_label", R"("B")"},
          {"eval_set_count", "1"},
          {"total_cases", "12"},
          {"comparison", render(comparisonSummaryFields())},
          {"blocking_regressions", list({render(regressionFields())})},
          {"unresolved_remediations", list({render(remediationFields())})},
          {"recommendation", R"("ship_it")"},
          {"generated_at", R"("2026-01-02T03:00:00Z")"}};
}

// Takes results and comparisons as rendered objects and wraps them with the standard run. The flag
// did_regress is fixed at true, in line with that run's 2 regressed cases, and does not depend on
// the comparisons passed in.
inline std::string runDetailBody(const std::vector<std::string>& results, const std::vector<std::string>& comparisons) {
  return render({{"replay_run", render(runFields())},
                 {"results", list(results)},
                 {"comparisons", list(comparisons)},
                 {"did_regress", "true"}});
}

}  // namespace skorvel::testing
