#pragma once
// How the HTTP client turns decoded wire records into flywheel records, and a promotion into its
// request body. Pure functions that never fail: unknown enumeration texts take fixed fallbacks,
// blank optional texts become absent, lists keep the wire order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/Models/Flywheel/FlywheelEvalSetRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelRemediationRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelReplayRecords.h"
#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"

namespace skorvel::flywheelwire {

// Trimmed of white space and line breaks; absent when nothing is left.
std::optional<std::string> nilIfEmpty(std::string_view text);
// From a metadata object's text: the first string under "reason", "note", "summary"
// (decodeMetadataText) or "url", "issue_url" (decodeMetadataURL); absent when the text is not a
// JSON object or none of the keys holds a string.
std::optional<std::string> decodeMetadataText(std::string_view metadataJson);
std::optional<std::string> decodeMetadataURL(std::string_view metadataJson);

FlywheelEvalSetEntry mapEvalSetEntry(const EvalSetWireDTO& wire);
EvalSetProvenance mapEvalSetProvenance(const EvalSetProvenanceWireDTO& wire);
PromotionResponse mapPromotionResponse(const WorkspaceEvalPromotionEnvelope& wire);
// The promotion body: compact JSON, snake_case keys, absent fields left out.
std::string promotionBody(const PromotionRequest& request);
ReplayRun mapReplayRunSummary(const ReplayRunWireDTO& wire);
ReplayRun mapReplayRunDetail(const ReplayRunDetailEnvelope& wire);
ReplayRunCaseResult mapReplayCaseResult(const ReplayCaseResultWireDTO& result,
                                        const ReplayCaseComparisonWireDTO* comparison);
std::vector<RegressionDetail> regressionDetails(const ReplayCaseComparisonWireDTO& comparison);
ComparisonSummary mapComparisonSummary(const ComparisonSummaryWireDTO& wire);
RemediationLink mapRemediation(const RemediationWireDTO& wire);
ReleaseQualitySummary mapReleaseQualitySummary(const ReleaseQualityWireDTO& wire);

}  // namespace skorvel::flywheelwire
