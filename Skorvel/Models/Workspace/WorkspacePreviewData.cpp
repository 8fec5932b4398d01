#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

#include <cstdio>
#include <cstdlib>

namespace skorvel {

namespace ui = platform::ui;
using Tint = WorkspaceMemberPreview::AvatarTint;

std::string_view WorkspaceMemberPreview::rawValue(AvatarTint tint) {
  switch (tint) {
    case Tint::indigo: return "indigo";
    case Tint::mauve: return "mauve";
    case Tint::teal: return "teal";
    case Tint::amber: return "amber";
    case Tint::rose: return "rose";
    case Tint::lime: return "lime";
    case Tint::sky: return "sky";
  }
  return "indigo";
}

ui::Color WorkspaceMemberPreview::color(AvatarTint tint) {
  auto hex = [](std::uint32_t rgb) { return ui::Color::rgb8(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); };
  switch (tint) {
    case Tint::indigo: return hex(0x7170FF);
    case Tint::mauve: return hex(0xB196FF);
    case Tint::teal: return hex(0x4DD4C4);
    case Tint::amber: return hex(0xF2C94C);
    case Tint::rose: return hex(0xEB5C8A);
    case Tint::lime: return hex(0xB7E36C);
    case Tint::sky: return hex(0x4EA7FC);
  }
  return hex(0x7170FF);
}

const std::vector<WorkspacePreview>& WorkspacePreviewData::workspaces() {
  static const std::vector<WorkspacePreview> samples{
      {"ws-dava-ios", "Dava iOS", "dava-ios", WorkspaceTier::pro, 8, 3, 1'842'106, 5'000'000, 12'400, 25'000, "D",
       Tint::indigo, "13 mo"},
      {"ws-galdro", "Galdro Cash", "galdro-cash", WorkspaceTier::enterprise, 42, 11, 14'200'000, 50'000'000, 188'000,
       500'000, "G", Tint::teal, "2 yr"},
      {"ws-orbit", "Orbit Labs", "orbit-labs", WorkspaceTier::pro, 6, 2, 482'109, 5'000'000, 3'120, 25'000, "O",
       Tint::mauve, "8 mo"},
      {"ws-anchor", "Anchor", "anchor", WorkspaceTier::free, 2, 1, 22'804, 100'000, 140, 1'000, "A", Tint::amber,
       "3 mo"},
      {"ws-reverie", "Reverie", "reverie", WorkspaceTier::pro, 11, 4, 3'104'557, 5'000'000, 20'950, 25'000, "R",
       Tint::rose, "1 yr"},
      {"ws-mosaic", "Mosaic", "mosaic", WorkspaceTier::enterprise, 64, 17, 28'000'000, 50'000'000, 402'000, 500'000,
       "M", Tint::lime, "2 yr"},
  };
  return samples;
}

std::string WorkspaceNumberFormat::compact(std::int64_t n) {
  char buffer[48];
  const std::uint64_t magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
  if (magnitude > 999'999) {
    std::snprintf(buffer, sizeof buffer, "%.1fM", double(n) / 1'000'000);
  } else if (magnitude >= 1000) {
    std::snprintf(buffer, sizeof buffer, "%.1fK", double(n) / 1000);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
  }
  return buffer;
}

}  // namespace skorvel
