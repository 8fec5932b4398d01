/*
 * Maps a segment dimension to the cluster field it groups by. The result is a reference into the
 * cluster passed in, so it must not outlive that cluster.
 */
#include "Skorvel/Models/Intelligence/IntelligenceSegmentValue.h"

namespace skorvel {

const SharedText& segmentValue(const IntelligenceCluster& c, IntelligenceSegmentDimension dimension) {
  switch (dimension) {
    case IntelligenceSegmentDimension::project: return c.projectID;
    case IntelligenceSegmentDimension::app: return c.appID;
    case IntelligenceSegmentDimension::environment: return c.environmentID;
    case IntelligenceSegmentDimension::version: return c.dominantAppVersion;
    case IntelligenceSegmentDimension::platform: return c.dominantPlatform;
    case IntelligenceSegmentDimension::provider: return c.provider;
    case IntelligenceSegmentDimension::model: return c.model;
    // Leaves the switch for the final return, so every path returns a field.
    case IntelligenceSegmentDimension::toolPath: break;
  }
  return c.toolPath;
}

}  // namespace skorvel
