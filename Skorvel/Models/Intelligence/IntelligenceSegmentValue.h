#pragma once
// A cluster's value along one segment dimension: the field that segments of that dimension group
// clusters by (the dominant version and platform for those two dimensions).
#include "Skorvel/Models/Intelligence/IntelligenceEnums.h"
#include "Skorvel/Models/Intelligence/IntelligenceRecords.h"

namespace skorvel {

const SharedText& segmentValue(const IntelligenceCluster& cluster, IntelligenceSegmentDimension dimension);

}  // namespace skorvel
