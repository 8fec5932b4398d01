#include "Skorvel/Playgrounds/SessionDetail/SessionDetailVariant.h"

#include <string>

namespace skorvel {

namespace {

constexpr std::array<SessionDetailVariantFacts, kAllSessionDetailVariants.size()> kFacts{{
    {"vitals", "Vitals", "\u2665", "Triage-first. Hero is the worst alarm \u2014 healthy collapses to a strip."},
    {"timeline", "Timeline", "\u2500", "Real proportional span timeline as the spine of the screen."},
    {"reader", "Reader", "\u00B6", "Postmortem-style narrative document, top to bottom."},
    {"inspector", "Inspector", "\u25A3", "Three-pane Mac-app idiom \u2014 outline \u00B7 attributes \u00B7 events."},
    {"ledger", "Ledger", "\u2263", "Single sortable register; every datum is a row."},
    {"compare", "Compare", "\u21C4", "This session vs. peer baseline, side by side."},
    {"reel", "Reel", "\u22B3", "One-thing-at-a-time horizontal stepper, keyboard-driven."},
    {"atlas", "Atlas", "\u2726", "Spans laid out spatially by parent/child + severity."},
}};

}  // namespace

const SessionDetailVariantFacts& facts(SessionDetailVariant variant) { return kFacts[position(variant)]; }

std::size_t position(SessionDetailVariant variant) { return static_cast<std::size_t>(variant); }

std::optional<SessionDetailVariant> sessionDetailVariantFromRaw(std::string_view raw) {
  for (SessionDetailVariant variant : kAllSessionDetailVariants)
    if (facts(variant).rawValue == raw) return variant;
  return std::nullopt;
}

std::vector<playgrounds::PlaygroundVariantInfo> sessionDetailVariantInfos() {
  std::vector<playgrounds::PlaygroundVariantInfo> infos;
  for (SessionDetailVariant variant : kAllSessionDetailVariants) {
    const auto& f = facts(variant);
    infos.push_back({.rawValue = std::string(f.rawValue), .title = std::string(f.title),
                     .shortTitle = std::string(f.title), .glyph = std::string(f.glyph),
                     .tooltip = std::string(f.description)});
  }
  return infos;
}

}  // namespace skorvel
