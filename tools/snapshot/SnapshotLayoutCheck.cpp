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

// A control that holds one text, its title (a button's "Revoke"); a row that is a control holds
// its cells' texts.
bool titled(const ui::VisibleText& t) {
  const bool control = t.role == "button" || t.role == "toggle" || t.role == "link" || t.role == "menu" || t.role == "picker";
  std::size_t texts = 0;
  for (const auto& p : t.parts) texts += p.role == "text";
  return control && texts == 1;
}

// `aTitle`: the text is a control's title.
bool cutSideways(const ui::VisibleText& t, bool aTitle) {
  // A column at a sideways scroll's edge is not cut: the scroll brings the rest in. A control's
  // title is: "Revoke" cut to "Re" names another action and offers half its target.
  if (!t.clipped || (t.clippedOnlyByScrolling && !aTitle) || t.role != "text") return false;
  const ui::Rect& f = t.frame;
  const ui::Rect& v = t.visibleFrame;
  return f.width - v.width > tolerance && f.height - v.height <= tolerance;
}

std::string frameText(const ui::Rect& f) {
  auto whole = [](double v) { return std::to_string(std::lround(v)); };
  return "(" + whole(f.x) + "," + whole(f.y) + "," + whole(f.width) + "," + whole(f.height) + ")";
}

std::string shown(const ui::VisibleText& t) { return "\"" + t.text + "\" " + frameText(t.frame); }

// Two cells of one row on one line with less than this between them read as one run of words.
constexpr double cellGap = 4;

// Side by side on one line (sharing most of the shorter one's height) with less than a cell's
// gap between them, neither overlapping the other.
bool runsInto(const ui::Rect& a, const ui::Rect& b) {
  const double shared = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
  if (shared < 0.5 * std::min(a.height, b.height)) return false;
  const double gap = std::max(a.x, b.x) - std::min(a.maxX(), b.maxX());
  return gap > -tolerance && gap < cellGap;
}

// A text of more than one character: a glyph ("▲") or a count ("1") sits close to what it marks.
bool word(const ui::VisibleText& t) {
  if (t.role != "text") return false;
  std::size_t characters = 0;
  for (char c : t.text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters > 1;
}

// A count of any length ("23", "1,204") sits close to the caption after it: "23 TRACES" reads as
// one figure and its word, as "2 CLUSTERS" does.
bool countBefore(const ui::VisibleText& a, const ui::VisibleText& b) {
  const ui::VisibleText& left = a.visibleFrame.x <= b.visibleFrame.x ? a : b;
  if (left.text.empty() || left.text.front() < '0' || left.text.front() > '9') return false;
  for (char c : left.text)
    if ((c < '0' || c > '9') && c != ',') return false;
  return true;
}

// Overlaps and sideways cuts among `texts`, then among the texts inside each of them; inside a
// row (`inRow`) its cells must also keep apart, and no scroll excuses a cut control's title
// (`titles`: the texts are a control's).
void findAmong(const std::vector<ui::VisibleText>& texts, ui::Size window, bool inRow, bool titles, std::vector<LayoutFinding>& out) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const ui::VisibleText& a = texts[i];
    if (!takesPart(a)) continue;
    if (outside(a, window)) out.push_back({LayoutFinding::Kind::outsideWindow, a, std::nullopt});
    else if (cutSideways(a, titles)) out.push_back({LayoutFinding::Kind::cutSideways, a, std::nullopt});
    if (a.coveredBy) out.push_back({LayoutFinding::Kind::covered, a, std::nullopt});
    // A row says what its first cut text draws: that text, among its parts, is the finding.
    if (a.role == "text" && a.drawnCut && !a.cutsOnPurpose) out.push_back({LayoutFinding::Kind::drawnCut, a, std::nullopt});
    if (a.role == "text" && a.brokenInsideWord) out.push_back({LayoutFinding::Kind::brokenInsideWord, a, std::nullopt});
    if (!a.parts.empty()) findAmong(a.parts, window, true, titled(a), out);
    if (a.laysOverOnPurpose) continue;
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const ui::VisibleText& b = texts[j];
      if (!takesPart(b) || b.laysOverOnPurpose) continue;
      if (overlap(a.visibleFrame, b.visibleFrame)) out.push_back({LayoutFinding::Kind::overlap, a, b});
      else if (inRow && word(a) && word(b) && !countBefore(a, b) && runsInto(a.visibleFrame, b.visibleFrame))
        out.push_back({LayoutFinding::Kind::runsInto, a, b});
    }
  }
}

}  // namespace

std::vector<LayoutFinding> layoutFindings(const std::vector<ui::VisibleText>& texts, const std::vector<ui::VisibleText>& pastTheWindow,
                                          ui::Size window, const std::vector<ui::VisibleText>& cutAway,
                                          const std::vector<ui::VisibleText>& withoutRoom,
                                          const std::vector<ui::VisibleText>& cutAtAScrollsEdge) {
  std::vector<LayoutFinding> out;
  for (const ui::VisibleText& t : cutAtAScrollsEdge)
    if (speaks(t)) out.push_back({LayoutFinding::Kind::cutAtScrollEdge, t, std::nullopt});
  for (const ui::VisibleText& t : withoutRoom) out.push_back({LayoutFinding::Kind::noRoom, t, std::nullopt});
  for (const ui::VisibleText& t : pastTheWindow)
    if (speaks(t) && outside(t, window)) out.push_back({LayoutFinding::Kind::outsideWindow, t, std::nullopt});
  for (const ui::VisibleText& t : cutAway)
    if (speaks(t)) out.push_back({LayoutFinding::Kind::cutAway, t, std::nullopt});
  findAmong(texts, window, false, false, out);
  return out;
}

std::vector<LayoutFinding> layoutFindings(const ui::LaidOutWindow& laidOut, ui::Size window) {
  return layoutFindings(laidOut.shown, laidOut.pastTheWindow, window, laidOut.cutAway, laidOut.withoutRoom, laidOut.cutAtAScrollsEdge);
}

std::string describe(const LayoutFinding& finding) {
  const ui::VisibleText& t = finding.first;
  if (finding.kind == LayoutFinding::Kind::covered) return "covered by an opaque fill " + frameText(*t.coveredBy) + ": " + shown(t);
  if (finding.kind == LayoutFinding::Kind::drawnCut) return "drawn cut: " + shown(t) + " draws \"" + *t.drawnCut + "\"";
  if (finding.kind == LayoutFinding::Kind::brokenInsideWord)
    return "broken inside a word: " + shown(t) + " draws \"" + *t.brokenInsideWord + "\"";
  if (finding.kind == LayoutFinding::Kind::noRoom)
    return "no room for its content: a scroll view " + frameText(t.frame) + " holding \"" + t.text + "\" shows none of its texts whole";
  if (finding.kind == LayoutFinding::Kind::outsideWindow) return "outside the window: " + shown(finding.first);
  if (finding.kind == LayoutFinding::Kind::cutSideways) return "cut by a clip: " + shown(finding.first);
  if (finding.kind == LayoutFinding::Kind::cutAway) return "hidden by a clip: " + shown(finding.first);
  if (finding.kind == LayoutFinding::Kind::cutAtScrollEdge) return "cut at a scroll's edge: " + shown(finding.first);
  if (finding.kind == LayoutFinding::Kind::runsInto) return "runs into: " + shown(finding.first) + " and " + shown(*finding.second);
  return "overlap: " + shown(finding.first) + " and " + shown(*finding.second);
}

bool reportLayoutFindings(ui::ViewHost& host) {
  const auto findings = layoutFindings(ui::laidOutWindow(host), host.size());
  for (const auto& f : findings) std::fprintf(stderr, "layout: %s\n", describe(f).c_str());
  return findings.empty();
}

}  // namespace skorvel::snapshot
