#include "Skorvel/Playgrounds/Intelligence/IntelligencePlaygroundVariant.h"

#include "Platform/Host/KeyHints.h"

namespace skorvel::intelligenceplayground {

using V = IntelligencePlaygroundVariant;

std::string_view rawValue(V variant) {
  switch (variant) {
    case V::triage: return "triage";
    case V::console: return "console";
    case V::inspector: return "inspector";
    case V::briefing: break;
  }
  return "briefing";
}

std::optional<V> playgroundVariant(std::string_view raw) {
  for (V v : allPlaygroundVariants)
    if (rawValue(v) == raw) return v;
  return std::nullopt;
}

std::string_view glyph(V variant) {
  switch (variant) {
    case V::triage: return "\u2261";
    case V::console: return "\u25D0";
    case V::inspector: return "\u25E8";
    case V::briefing: break;
  }
  return "\u229E";
}

std::string_view title(V variant) {
  switch (variant) {
    case V::triage: return "Issues";
    case V::console: return "Observability";
    case V::inspector: return "Workbench";
    case V::briefing: break;
  }
  return "Board";
}

std::string_view tooltip(V variant) {
  switch (variant) {
    case V::triage: return "Linear Issues \u00b7 sidebar filter rail + dense list + inline detail";
    case V::console: return "Vercel Observability \u00b7 big-number hero + cluster timeline chart";
    case V::inspector: return "Linear Workbench \u00b7 two-pane list + full-width focused detail";
    case V::briefing: break;
  }
  return "Linear Board \u00b7 Kanban columns by status (Triage / Active / Monitoring)";
}

std::size_t position(V variant) { return static_cast<std::size_t>(variant); }

std::string keyHint(V variant) { return platform::host::commandKeyHint(std::to_string(position(variant) + 1)); }

std::vector<playgrounds::PlaygroundVariantInfo> playgroundVariantInfos() {
  std::vector<playgrounds::PlaygroundVariantInfo> infos;
  for (V v : allPlaygroundVariants)
    infos.push_back({.rawValue = std::string(rawValue(v)),
                     .title = std::string(title(v)),
                     .shortTitle = std::string(title(v)),
                     .glyph = std::string(glyph(v)),
                     .tooltip = std::string(tooltip(v))});
  return infos;
}

}  // namespace skorvel::intelligenceplayground
