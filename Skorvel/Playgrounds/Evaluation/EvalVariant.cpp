#include "Skorvel/Playgrounds/Evaluation/EvalVariant.h"

namespace skorvel {

namespace {

struct Row {
  std::string_view raw, title, shortTitle, glyph;
};

// In declaration order of EvalVariant.
constexpr std::array<Row, kEvalVariants.size()> kRows{{
    {"classic", "Eval \u00B7 Classic", "Classic", "\u25A1"},
    {"refined", "Eval \u00B7 Refined", "Refined", "\u2726"},
    {"linearWorkspace", "Linear \u00B7 Workspace", "Workspace", "\u25A3"},
    {"changes", "Eval \u00B7 Changes", "Changes", "\u0394"},
    {"list", "Linear \u00B7 List", "List", "\u2261"},
    {"triage", "Linear \u00B7 Triage", "Triage", "\u2298"},
    {"board", "Linear \u00B7 Board", "Board", "\u25A6"},
    {"cycle", "Linear \u00B7 Cycle", "Cycle", "\u25EF"},
    {"insights", "Linear \u00B7 Insights", "Insights", "\u25C6"},
    {"roadmap", "Linear \u00B7 Roadmap", "Roadmap", "\u25A4"},
    {"project", "Linear \u00B7 Project", "Project", "\u25C9"},
    {"inbox", "Linear \u00B7 Inbox", "Inbox", "\u2709"},
}};

const Row& row(EvalVariant variant) { return kRows[static_cast<std::size_t>(variant)]; }

}  // namespace

std::string_view rawValue(EvalVariant variant) { return row(variant).raw; }
std::string_view title(EvalVariant variant) { return row(variant).title; }
std::string_view shortTitle(EvalVariant variant) { return row(variant).shortTitle; }
std::string_view glyph(EvalVariant variant) { return row(variant).glyph; }
std::size_t indexOf(EvalVariant variant) { return static_cast<std::size_t>(variant); }

std::optional<EvalVariant> evalVariant(std::string_view raw) {
  for (auto variant : kEvalVariants)
    if (rawValue(variant) == raw) return variant;
  return std::nullopt;
}

std::vector<playgrounds::PlaygroundVariantInfo> evalVariantInfos() {
  std::vector<playgrounds::PlaygroundVariantInfo> infos;
  for (auto variant : kEvalVariants)
    infos.push_back({.rawValue = std::string(rawValue(variant)),
                     .title = std::string(title(variant)),
                     .shortTitle = std::string(shortTitle(variant)),
                     .glyph = std::string(glyph(variant)),
                     .tooltip = {}});
  return infos;
}

}  // namespace skorvel
