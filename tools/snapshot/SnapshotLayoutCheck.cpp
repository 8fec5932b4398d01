#include "tools/snapshot/SnapshotLayoutCheck.h"

#include <cmath>
#include <cstdio>

#include "Platform/UI/ViewHost.h"

namespace skorvel::snapshot {

namespace ui = platform::ui;

namespace {

// Rounding and antialiased edges: a point either way is no overlap.
constexpr double tolerance = 1;

bool speaks(const ui::VisibleText& t) { return !t.text.empty() && t.role != "value" && t.role != "image" && t.role != "progress"; }

bool takesPart(const ui::VisibleText& t) { return speaks(t) && !t.visibleFrame.isEmpty(); }

bool overlap(const ui::Rect& a, const ui::Rect& b) {
  const double w = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
  const double h = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  return w > tolerance && h > tolerance;
}

bool outside(const ui::VisibleText& t, ui::Size window) {
  // What the clips inside the window leave of it (a row scrolled half out of a scroll view is
  // held by the scroll view) must lie inside the window.
  const ui::Rect& f = t.frameInClips;
  if (f.isEmpty()) return false;
  return f.x < -tolerance || f.y < -tolerance || f.maxX() > window.width + tolerance || f.maxY() > window.height + tolerance;
}

bool cutSideways(const ui::VisibleText& t) {
  // A column at a sideways scroll's edge is not cut: the scroll brings the rest in.
  if (!t.clipped || t.clippedOnlyByScrolling || t.role != "text") return false;
  const ui::Rect& f = t.frame;
  const ui::Rect& v = t.visibleFrame;
  return f.width - v.width > tolerance && f.height - v.height <= tolerance;
}

std::string shown(const ui::VisibleText& t) {
  auto whole = [](double v) { return std::to_string(std::lround(v)); };
  return "\"" + t.text + "\" (" + whole(t.frame.x) + "," + whole(t.frame.y) + "," + whole(t.frame.width) + "," +
         whole(t.frame.height) + ")";
}

}  // namespace

std::vector<LayoutFinding> layoutFindings(const std::vector<ui::VisibleText>& texts, const std::vector<ui::VisibleText>& pastTheWindow,
                                          ui::Size window) {
  std::vector<LayoutFinding> out;
  for (const ui::VisibleText& t : pastTheWindow)
    if (speaks(t) && outside(t, window)) out.push_back({LayoutFinding::Kind::outsideWindow, t, std::nullopt});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const ui::VisibleText& a = texts[i];
    if (!takesPart(a)) continue;
    if (outside(a, window)) out.push_back({LayoutFinding::Kind::outsideWindow, a, std::nullopt});
    else if (cutSideways(a)) out.push_back({LayoutFinding::Kind::cutSideways, a, std::nullopt});
    if (a.laysOverOnPurpose) continue;
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const ui::VisibleText& b = texts[j];
      if (!takesPart(b) || b.laysOverOnPurpose) continue;
      if (overlap(a.visibleFrame, b.visibleFrame)) out.push_back({LayoutFinding::Kind::overlap, a, b});
    }
  }
  return out;
}

std::string describe(const LayoutFinding& finding) {
  if (finding.kind == LayoutFinding::Kind::outsideWindow) return "outside the window: " + shown(finding.first);
  if (finding.kind == LayoutFinding::Kind::cutSideways) return "cut by a clip: " + shown(finding.first);
  return "overlap: " + shown(finding.first) + " and " + shown(*finding.second);
}

bool reportLayoutFindings(ui::ViewHost& host) {
  std::vector<ui::VisibleText> pastTheWindow;
  const auto shown = ui::visibleTexts(host, pastTheWindow);
  const auto findings = layoutFindings(shown, pastTheWindow, host.size());
  for (const auto& f : findings) std::fprintf(stderr, "layout: %s\n", describe(f).c_str());
  return findings.empty();
}

}  // namespace skorvel::snapshot
