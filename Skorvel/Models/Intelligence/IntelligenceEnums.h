#pragma once
// The closed sets of the issue-intelligence model with their raw values and the display values
// (title, tint, symbol) every intelligence screen shows them with, so a band or a status reads
// and looks the same everywhere. A raw value converts back only on an exact, case-sensitive match.
#include <array>
#include <optional>
#include <string_view>

#include "Platform/UI/Color.h"

namespace skorvel {

enum class IntelligenceClusterCategory { quality, feedback, review, tooling, behavior, operations, unknown };
enum class IntelligenceClusterKind {
  qualityRegression,
  negativeFeedback,
  reviewEscalation,
  reviewFailure,
  toolPathFailure,
  edgeCasePattern,
  alertCorrelated,
  unknown
};
enum class IntelligenceClusterStatus { active, monitoring, unknown };
// Most urgent first; where clusters are ranked by band the heavier band comes first.
enum class IntelligencePriorityBand { critical, high, medium, low, unknown };
enum class IntelligenceSegmentDimension { project, app, environment, version, platform, provider, model, toolPath };

inline constexpr std::array allIntelligenceCategories{
    IntelligenceClusterCategory::quality,    IntelligenceClusterCategory::feedback, IntelligenceClusterCategory::review,
    IntelligenceClusterCategory::tooling,    IntelligenceClusterCategory::behavior,
    IntelligenceClusterCategory::operations, IntelligenceClusterCategory::unknown};
inline constexpr std::array allIntelligenceBands{IntelligencePriorityBand::critical, IntelligencePriorityBand::high,
                                                 IntelligencePriorityBand::medium, IntelligencePriorityBand::low,
                                                 IntelligencePriorityBand::unknown};
inline constexpr std::array allIntelligenceDimensions{
    IntelligenceSegmentDimension::project,  IntelligenceSegmentDimension::app,
    IntelligenceSegmentDimension::environment, IntelligenceSegmentDimension::version,
    IntelligenceSegmentDimension::platform, IntelligenceSegmentDimension::provider,
    IntelligenceSegmentDimension::model,    IntelligenceSegmentDimension::toolPath};

std::string_view rawValue(IntelligenceClusterCategory value);
std::string_view rawValue(IntelligenceClusterKind value);
std::string_view rawValue(IntelligenceClusterStatus value);
std::string_view rawValue(IntelligencePriorityBand value);
std::string_view rawValue(IntelligenceSegmentDimension value);

std::optional<IntelligenceClusterCategory> intelligenceCategory(std::string_view raw);
std::optional<IntelligenceClusterKind> intelligenceKind(std::string_view raw);
std::optional<IntelligenceClusterStatus> intelligenceStatus(std::string_view raw);
std::optional<IntelligencePriorityBand> intelligenceBand(std::string_view raw);
std::optional<IntelligenceSegmentDimension> intelligenceDimension(std::string_view raw);

std::string_view title(IntelligenceClusterCategory value);
std::string_view title(IntelligenceClusterKind value);
std::string_view title(IntelligenceClusterStatus value);
std::string_view title(IntelligencePriorityBand value);
std::string_view title(IntelligenceSegmentDimension value);

platform::ui::Color tint(IntelligenceClusterStatus value);
platform::ui::Color tint(IntelligencePriorityBand value);
std::string_view symbolName(IntelligenceClusterCategory value);
// critical 4, high 3, medium 2, low 1, unknown 0.
int rankingWeight(IntelligencePriorityBand value);

}  // namespace skorvel
