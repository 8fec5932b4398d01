#pragma once
// Where "Promote To Eval Set" leaves its draft: the page that owns promotion drafts puts one of
// these in the environment. Without one the button still shows and does nothing.
#include <functional>

#include "Skorvel/Intelligence/Model/IntelligenceRecords.h"

namespace skorvel {

struct IntelligencePromotionTarget {
  std::function<void(const IntelligenceCluster& cluster)> promote;
};

}  // namespace skorvel
