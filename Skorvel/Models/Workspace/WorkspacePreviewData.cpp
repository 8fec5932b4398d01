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

std::string_view WorkspaceMemberPreview::hex(AvatarTint tint) {
  switch (tint) {
    case Tint::indigo: return "7170FF";
    case Tint::mauve: return "B196FF";
    case Tint::teal: return "4DD4C4";
    case Tint::amber: return "F2C94C";
    case Tint::rose: return "EB5C8A";
    case Tint::lime: return "B7E36C";
    case Tint::sky: return "4EA7FC";
  }
  return "7170FF";
}

ui::Color WorkspaceMemberPreview::color(AvatarTint tint) { return wsHex(hex(tint)); }

std::string_view rawValue(WorkspaceTier tier) {
  switch (tier) {
    case WorkspaceTier::free: return "Free";
    case WorkspaceTier::pro: return "Pro";
    case WorkspaceTier::enterprise: return "Enterprise";
  }
  return "Free";
}

ui::Color wsHex(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  std::uint64_t value = 0;
  bool valid = !text.empty() && text.size() <= 16;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) valid = false;
    value = value << 4 | std::uint64_t(digit < 0 ? 0 : digit);
  }
  if (!valid) value = 0;
  return ui::Color::rgb8(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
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

const std::vector<WorkspaceMemberPreview>& WorkspacePreviewData::members() {
  static const std::vector<WorkspaceMemberPreview> samples{
      {"m1", "Jorvan Abel", Tint::indigo}, {"m2", "Mira Okafor", Tint::teal},   {"m3", "Alex Brandt", Tint::mauve},
      {"m4", "Dev Patel", Tint::amber},    {"m5", "Lina Sato", Tint::rose},     {"m6", "Yuki Tanaka", Tint::lime},
      {"m7", "Sam Rivera", Tint::sky},     {"m8", "Noor Haddad", Tint::indigo}, {"m9", "Ines Duarte", Tint::teal},
      {"m10", "Theo Lind", Tint::mauve},   {"m11", "Ada Moreau", Tint::amber},  {"m12", "Kofi Mensah", Tint::rose},
  };
  return samples;
}

const std::vector<WorkspaceActivityPreview>& WorkspacePreviewData::activity() {
  using Kind = WorkspaceActivityPreview::Kind;
  static const std::vector<WorkspaceActivityPreview> samples{
      {"a1", "mira", Tint::teal, "promoted", "checkout-api", "to production", "14:22", "Today", Kind::deploy},
      {"a2", "jorvan", Tint::indigo, "rotated", "qz_prod_m4Kd", std::nullopt, "13:58", "Today", Kind::key},
      {"a3", "alex", Tint::mauve, "invited", "ines@orbit.dev", "as member", "11:40", "Today", Kind::member},
      {"a4", "dev", Tint::amber, "raised", "trace limit", "to 5M", "09:12", "Today", Kind::billing},
      {"a5", "lina", Tint::rose, "rolled back", "hotfix-503", std::nullopt, "18:31", "Yesterday", Kind::deploy},
      {"a6", "yuki", Tint::lime, "enabled", "release gate", "on evals", "16:05", "Yesterday", Kind::settings},
      {"a7", "mira", Tint::teal, "revoked", "qz_sand_5c2e", std::nullopt, "12:47", "Yesterday", Kind::key},
      {"a8", "sam", Tint::sky, "joined", "Dava iOS", std::nullopt, "10:03", "Mon", Kind::member},
      {"a9", "jorvan", Tint::indigo, "renamed", "staging", "to preview", "15:20", "Sun", Kind::settings},
      {"a10", "dev", Tint::amber, "paid", "INV-2026-04", std::nullopt, "09:00", "Sat", Kind::billing},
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
