/*
 * Maps a workspace design to the words and glyph the switcher shows for it, all read from one
 * constant table. A design's enum value is its index into that table, while the lookup by name
 * scans the designs and compares raw names. The playground's list is built from the same rows.
 */
#include "Skorvel/Playgrounds/Workspace/WorkspaceVariant.h"

namespace skorvel {

namespace {

struct Row {
  std::string_view raw, title, label, glyph;
};

// The rows must stand in the order of the enum, because row() indexes by enum value: linearInbox
// has the value 3 and reads the fourth row.
constexpr std::array<Row, 8> kRows{{
    {"vercelDeploy", "Vercel \u00B7 Deploy", "Deploy", "\u25B2"},
    {"vercelAnalytics", "Vercel \u00B7 Analytics", "Analytics", "\u25E2"},
    {"vercelCLI", "Vercel \u00B7 CLI", "CLI", ">_"},
    {"linearInbox", "Linear \u00B7 Inbox", "Inbox", "\u2709"},
    {"linearCycle", "Linear \u00B7 Cycle", "Cycle", "\u25EF"},
    {"linearProject", "Linear \u00B7 Project", "Project", "\u25C9"},
    {"constellation", "Constellation", "Constellation", "\u2726"},
    {"stackedCards", "Stacked Cards", "Cards", "\u2752"},
}};

const Row& row(WorkspaceVariant variant) { return kRows[position(variant)]; }

}  // namespace

std::size_t position(WorkspaceVariant variant) { return static_cast<std::size_t>(variant); }

std::string_view rawValue(WorkspaceVariant variant) { return row(variant).raw; }
std::string_view switcherTitle(WorkspaceVariant variant) { return row(variant).title; }
std::string_view pillLabel(WorkspaceVariant variant) { return row(variant).label; }
std::string_view pillGlyph(WorkspaceVariant variant) { return row(variant).glyph; }

// Matches the whole name, case included; an unknown or empty name gives nullopt.
std::optional<WorkspaceVariant> workspaceVariant(std::string_view raw) {
  for (WorkspaceVariant v : allWorkspaceVariants)
    if (rawValue(v) == raw) return v;
  return std::nullopt;
}

const std::vector<playgrounds::PlaygroundVariantInfo>& workspaceVariantInfos() {
  // Built once, on the first call, so the returned reference stays valid afterwards.
  static const std::vector<playgrounds::PlaygroundVariantInfo> infos = [] {
    std::vector<playgrounds::PlaygroundVariantInfo> out;
    for (const Row& r : kRows)
      out.push_back({.rawValue = std::string(r.raw), .title = std::string(r.title), .shortTitle = std::string(r.label),
                     .glyph = std::string(r.glyph), .tooltip = {}});
    return out;
  }();
  return infos;
}

}  // namespace skorvel
