// libFuzzer target: the flywheel control plane's answers (eval sets, provenance, promotion, replay
// runs, a run's detail, comparison, remediations, release quality) as the HTTP client's worker job
// reads them: the strict wire decoding, then the mapping to records. The first byte picks the
// answer. Beyond not crashing: an error names a wire key path ("eval_sets[0].slug") and quotes no
// value; decoding is deterministic; lists hold no more records than the body has objects.
#include <vector>

#include "FuzzSupport.h"
#include "Skorvel/Models/Flywheel/FlywheelWireMapping.h"

namespace {

using skorvel::fuzz::require;
namespace fw = skorvel::flywheelwire;

// What the client's job gives: the mapped records, or the decoding error.
template <class Wire, class Map>
auto readAnswer(std::string_view body, fw::Decoded<Wire> (*decode)(std::string_view), Map map)
    -> std::expected<decltype(map(std::declval<const Wire&>())), skorvel::FlywheelDecodingError> {
  auto wire = decode(body);
  if (!wire) return std::unexpected(wire.error());
  return map(*wire);
}

template <class Wire, class Map>
auto listMapper(Map map) {
  return [map](const std::vector<Wire>& wire) {
    std::vector<decltype(map(wire.front()))> out;
    out.reserve(wire.size());
    for (const auto& element : wire) out.push_back(map(element));
    return out;
  };
}

template <class Wire, class Map>
auto check(std::string_view body, fw::Decoded<Wire> (*decode)(std::string_view), Map map) {
  return skorvel::fuzz::decodeTwice(body, [&](std::string_view b) { return readAnswer(b, decode, map); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace skorvel;
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  const std::size_t objects = fuzz::objectBound(body);
  auto bounded = [&](std::size_t count) { require(count <= objects, "no more records than objects"); };
  switch (data[0] % 8) {
    case 0: {
      auto sets = check(body, fw::decodeEvalSets, listMapper<fw::EvalSetWireDTO>(fw::mapEvalSetEntry));
      if (sets) bounded(sets->size());
      break;
    }
    case 1: {
      auto provenance = check(body, fw::decodeProvenance, fw::mapEvalSetProvenance);
      if (provenance) bounded(provenance->cases.size());
      break;
    }
    case 2: (void)check(body, fw::decodePromotion, fw::mapPromotionResponse); break;
    case 3: {
      auto runs = check(body, fw::decodeReplayRuns, listMapper<fw::ReplayRunWireDTO>(fw::mapReplayRunSummary));
      if (runs) bounded(runs->size());
      break;
    }
    case 4: {
      auto run = check(body, fw::decodeReplayRunDetail, fw::mapReplayRunDetail);
      if (!run) break;
      bounded(run->caseResults.size());
      for (const auto& result : run->caseResults) require(result.regressionDetails.size() <= 1, "one detail per case");
      break;
    }
    case 5: (void)check(body, fw::decodeComparison, fw::mapComparisonSummary); break;
    case 6: {
      auto links = check(body, fw::decodeRemediations, listMapper<fw::RemediationWireDTO>(fw::mapRemediation));
      if (links) bounded(links->size());
      break;
    }
    default: {
      auto summary = check(body, fw::decodeReleaseQuality, fw::mapReleaseQualitySummary);
      if (!summary) break;
      bounded(summary->blockingRegressions.size());
      bounded(summary->unresolvedRemediations.size());
      break;
    }
  }
  return 0;
}
