#pragma once
// The intelligence API's wire form: the four envelopes and their records, read member by member
// as required, lenient or optional, and mapped to model values (category, status and band
// lower-cased first, kind exact; unmatched texts are `unknown`; empty dimension texts absent;
// absent JSON-as-text members empty). Statuses map to IntelligenceAPIError; error bodies give
// their message cleaned for display.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Skorvel/ControlPlane/StrictJson.h"
#include "Skorvel/Models/Intelligence/IntelligenceAPIClient.h"

namespace skorvel::intelligencewire {

using controlplane::JsonElement;
using controlplane::Read;

inline constexpr std::size_t maxErrorMessageCharacters = 500;

Read<IntelligenceCluster> decodeCluster(JsonElement record);
Read<IntelligenceIssueSummary> decodeSummary(JsonElement record);
Read<IntelligenceClusterMembership> decodeMember(JsonElement record);
// The bucket takes the dimension that was asked for, whatever the wire says.
Read<IntelligenceSegmentBucket> decodeBucket(JsonElement record, IntelligenceSegmentDimension dimension);

Read<std::vector<IntelligenceCluster>> decodeClustersBody(std::string_view body);
Read<IntelligenceClusterDetail> decodeDetailBody(std::string_view body);
Read<std::vector<IntelligenceClusterMembership>> decodeMembersBody(std::string_view body);
Read<std::vector<IntelligenceSegmentBucket>> decodeSegmentsBody(std::string_view body,
                                                                IntelligenceSegmentDimension dimension);

// The bodies the decoders above read, written from the same member tables (absent dimensions as
// null; a bucket's dimension is not on the wire): fixtures for tests and previews.
std::string encodeClustersBody(const std::vector<IntelligenceCluster>& clusters);
std::string encodeDetailBody(const IntelligenceClusterDetail& detail);
std::string encodeMembersBody(const std::vector<IntelligenceClusterMembership>& members);
std::string encodeSegmentsBody(const std::vector<IntelligenceSegmentBucket>& buckets, IntelligenceSegmentDimension dimension);

// The `error` text of an error body, else the whole body as text (empty when not UTF-8); control
// and bidi-override characters dropped, cut to 500 characters.
std::string errorMessage(std::string_view body);
// The error a status gives (none for 2xx); only 400 and the unlisted statuses read the body.
std::optional<IntelligenceAPIError> errorForStatus(int status, std::string_view body);

// `text` without control characters (C0, DEL, C1) and bidi controls, at most `maxCharacters` long.
std::string displaySafe(std::string_view text, std::size_t maxCharacters);

}  // namespace skorvel::intelligencewire
