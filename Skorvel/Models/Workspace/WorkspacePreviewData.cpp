/*
 * Supplies fixed sample data and turns tints and numbers into display form. A tint goes through
 * hex() to wsHex(), which builds the colour. Each sample list is a const static made on first call
 * and shared by reference. Position matters in them: activity() names people by index into
 * members(), and the sample deploy rows take workspaces() in order.
 */
#include "Skorvel/Models/Workspace/WorkspacePreviewData.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/LocaleText.h"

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

// Each string must be plain hex digits, since wsHex() turns anything else into black without
// reporting it.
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
  // The order of the two steps counts: "#+FF" loses both signs, while "+#FF" keeps its "#", which
  // is no digit, and reads as black.
  if (text.starts_with('#')) text.remove_prefix(1);
  if (text.starts_with('+')) text.remove_prefix(1);
  // Anything but hex digits, or a value past 32 bits, reads as black.
  std::uint64_t value = 0;
  bool valid = !text.empty();
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) {
      valid = false;
      break;
    }
    // A short text is not widened: "FFF" is 0x000FFF, so red 0, green 15, blue 255.
    value = value << 4 | std::uint64_t(digit);
    // Tested after each digit, so the value fits 32 bits before the next shift and the 64-bit
    // variable cannot overflow, however long the text. Leading zeros do not count towards the
    // limit.
    if (value > 0xFFFF'FFFFull) {
      valid = false;
      break;
    }
  }
  if (!valid) value = 0;
  // "#7170FF" gives 0x71, 0x70 and 0xFF, that is 113, 112 and 255; the top byte of an eight-digit
  // value is dropped.
  return ui::Color::rgb8(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF);
}

// DeployRow::all() pairs these by position with its own sample columns, so reordering them gives a
// workspace another's branch and commit.
const std::vector<WorkspacePreview>& WorkspacePreviewData::workspaces() {
  static const std::vector<WorkspacePreview> samples{
      {"ws-dava-ios", "Dava iOS", "dava-ios", WorkspaceTier::pro, 24, 7, 1'842'106, 5'000'000, 17'240, 25'000, "A",
       Tint::indigo, "13 mo"},
      {"ws-galdro", "Galdro Cash", "galdro-cash", WorkspaceTier::enterprise, 96, 22, 14'200'000, 50'000'000, 412'318,
       1'000'000, "G", Tint::mauve, "2 yr"},
      {"ws-orbit", "Orbit Labs", "orbit-labs", WorkspaceTier::pro, 11, 4, 482'109, 5'000'000, 6'120, 25'000, "O",
       Tint::teal, "8 mo"},
      {"ws-anchor", "Anchor", "anchor", WorkspaceTier::free, 3, 1, 22'804, 50'000, 412, 1'000, "N", Tint::amber,
       "21 d"},
      {"ws-reverie", "Reverie", "reverie", WorkspaceTier::pro, 18, 9, 3'104'557, 5'000'000, 24'018, 25'000, "R",
       Tint::rose, "1 yr"},
      {"ws-mosaic", "Mosaic", "mosaic", WorkspaceTier::enterprise, 142, 38, 28'000'000, 50'000'000, 612'990,
       1'000'000, "M", Tint::sky, "3 yr"},
  };
  return samples;
}

const std::vector<WorkspaceMemberPreview>& WorkspacePreviewData::members() {
  static const std::vector<WorkspaceMemberPreview> samples{
      {"m1", "Jorvan Abel", Tint::indigo}, {"m2", "Mira Okafor", Tint::mauve},  {"m3", "Alex Brandt", Tint::teal},
      {"m4", "Dev Patel", Tint::amber},    {"m5", "Lina Sato", Tint::rose},     {"m6", "Yuki Tanaka", Tint::lime},
      {"m7", "Sam Rivera", Tint::sky},     {"m8", "Noor Haddad", Tint::indigo}, {"m9", "Ines Duarte", Tint::teal},
      {"m10", "Theo Lind", Tint::mauve},   {"m11", "Ada Moreau", Tint::rose},   {"m12", "Kofi Mensah", Tint::amber},
  };
  return samples;
}

const std::vector<WorkspaceActivityPreview>& WorkspacePreviewData::activity() {
  using Kind = WorkspaceActivityPreview::Kind;
  // The static's initialiser copies the names from here into its own strings on the first call.
  // Indexing is unchecked, and entry a7 uses m[11], so members() must keep at least twelve
  // entries.
  const auto& m = members();
  static const std::vector<WorkspaceActivityPreview> samples{
      {"a1", m[0].name, Tint::indigo, "invited", "ines@example.com", "as Admin", "10:42", "Today", Kind::member},
      {"a2", m[2].name, Tint::teal, "rotated", "qz_live_\u2022\u2022\u2022\u2022m4Kd", "iOS Production", "10:18", "Today",
       Kind::key},
      {"a3", m[1].name, Tint::mauve, "connected", "Slack", "to #trace-alerts", "09:55", "Today", Kind::settings},
      {"a4", "System", Tint::sky, "billed", "$240.00", "12 seats \u00B7 Pro", "09:00", "Today", Kind::billing},
      {"a5", m[3].name, Tint::amber, "created", "Project \u00B7 Checkout", std::nullopt, "17:31", "Yesterday",
       Kind::settings},
      {"a6", m[2].name, Tint::teal, "promoted", m[4].name, "Member \u2192 Admin", "14:12", "Yesterday", Kind::member},
      {"a7", m[0].name, Tint::indigo, "removed", m[11].name, "from Backend", "11:48", "Yesterday", Kind::member},
      {"a8", "System", Tint::sky, "upgraded", "plan", "Free \u2192 Pro", "16:04", "Mon, Apr 28", Kind::billing},
      {"a9", m[1].name, Tint::mauve, "revoked", "qz_test_\u2022\u2022\u2022\u20225c2e", std::nullopt, "10:09", "Mon, Apr 28",
       Kind::key},
      {"a10", m[5].name, Tint::lime, "joined", "workspace", std::nullopt, "09:31", "Mon, Apr 28", Kind::member},
  };
  return samples;
}

const std::vector<double>& WorkspacePreviewData::traceVolumeSeries() {
  static const std::vector<double> values{38,  42,  49,  47,  51,  60,  58,  62,  71,  68,  73,  80,  84,  79,  88,
                                          91,  96,  102, 99,  110, 118, 124, 121, 130, 138, 142, 149, 156, 161, 168};
  return values;
}

std::string WorkspaceNumberFormat::grouped(std::int64_t n) { return platform::foundation::formatGrouped(n); }

std::string WorkspaceNumberFormat::compact(std::int64_t n) {
  char buffer[48];
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64, where
  // -n would overflow. Choosing the unit by magnitude lets negatives use the same steps: -17240
  // becomes "-17.2K".
  const std::uint64_t magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
  if (magnitude > 999'999) {
    // The unit is chosen before rounding, so values just under a million stay in K. snprintf takes
    // its decimal point from the C locale.
    std::snprintf(buffer, sizeof buffer, "%.1fM", double(n) / 1'000'000);
  } else if (magnitude >= 1000) {
    std::snprintf(buffer, sizeof buffer, "%.1fK", double(n) / 1000);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(n));
  }
  return buffer;
}

}  // namespace skorvel
