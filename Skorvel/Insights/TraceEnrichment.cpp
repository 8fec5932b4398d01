/*
 * Maps the enrichment enums to fixed texts and back, and reduces the variant values to a
 * description, a snapshot pointer or a status. The two visitors have one overload per alternative,
 * so a new alternative does not compile until it is handled here. snapshot() tests two
 * alternatives by hand and would answer nullptr for a new one.
 */
#include "Skorvel/Insights/TraceEnrichment.h"

#include <array>

namespace skorvel {

std::string_view rawValue(TraceEnrichmentProviderKind kind) {
  // Any value but foundationModels reads as "rules", so a third provider needs its own branch
  // here.
  return kind == TraceEnrichmentProviderKind::foundationModels ? "foundationModels" : "rules";
}

std::optional<TraceEnrichmentProviderKind> traceEnrichmentProviderKindFromRawValue(std::string_view text) {
  if (text == "foundationModels") return TraceEnrichmentProviderKind::foundationModels;
  if (text == "rules") return TraceEnrichmentProviderKind::rules;
  return std::nullopt;
}

std::string_view rawValue(TraceEnrichmentPhase phase) {
  switch (phase) {
    case TraceEnrichmentPhase::plan: return "plan";
    case TraceEnrichmentPhase::gather: return "gather";
    case TraceEnrichmentPhase::analyze: return "analyze";
    case TraceEnrichmentPhase::synthesize: return "synthesize";
    case TraceEnrichmentPhase::complete: return "complete";
    case TraceEnrichmentPhase::unknown: return "unknown";
  }
  return "unknown";
}

std::optional<TraceEnrichmentPhase> traceEnrichmentPhaseFromRawValue(std::string_view text) {
  // Comparing through rawValue keeps both directions in step, but a new phase must also join this
  // list. The text "unknown" yields the unknown case, while unrecognised text yields nothing.
  for (auto p : {TraceEnrichmentPhase::plan, TraceEnrichmentPhase::gather, TraceEnrichmentPhase::analyze,
                 TraceEnrichmentPhase::synthesize, TraceEnrichmentPhase::complete, TraceEnrichmentPhase::unknown})
    if (rawValue(p) == text) return p;
  return std::nullopt;
}

std::string TraceEnrichmentError::description() const {
  struct Visitor {
    std::string operator()(const Unavailable& u) const { return u.reason; }
    std::string operator()(const Failed& f) const { return f.reason; }
    std::string operator()(const Timeout&) const { return "Timed out generating enrichment."; }
    std::string operator()(const ParseFailure&) const { return "Unable to parse enrichment payload."; }
  };
  return std::visit(Visitor{}, value);
}

// The pointer leads into this resolution's own variant, so it dangles once the resolution is
// destroyed or given another value.
const TraceEnrichmentSnapshot* TraceEnrichmentResolution::snapshot() const {
  if (auto r = std::get_if<Ready>(&value)) return &r->snapshot;
  if (auto f = std::get_if<Fallback>(&value)) return &f->snapshot;
  return nullptr;
}

TraceEnrichmentStatus TraceEnrichmentStatus::from(const TraceEnrichmentResolution& resolution) {
  struct Visitor {
    TraceEnrichmentStatus operator()(const TraceEnrichmentResolution::Ready& r) const {
      return ready(r.snapshot.provider);
    }
    TraceEnrichmentStatus operator()(const TraceEnrichmentResolution::Fallback& f) const {
      // Only the provider and the reason are taken over; the snapshot stays with the resolution.
      return fallback(f.snapshot.provider, f.reason);
    }
    TraceEnrichmentStatus operator()(const TraceEnrichmentResolution::Unavailable& u) const {
      return unavailable(u.reason);
    }
    TraceEnrichmentStatus operator()(const TraceEnrichmentResolution::Failed& f) const { return failed(f.message); }
  };
  return std::visit(Visitor{}, resolution.value);
}

}  // namespace skorvel
