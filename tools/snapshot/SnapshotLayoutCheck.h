#pragma once
// The layout check of a rendered window: no two texts overlap (unless one lies over others on
// purpose), nothing lies outside the window, no fixed clip hides a text for good, no opaque panel
// lies over a text, no text is drawn cut unless it may be, and no scroll view is left without
// room for what it holds.
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/TextDump.h"

namespace skorvel::snapshot {

struct LayoutFinding {
  enum class Kind { overlap, outsideWindow, cutSideways, cutAway, runsInto, covered, drawnCut, noRoom, brokenInsideWord, cutAtScrollEdge };
  Kind kind = Kind::overlap;
  platform::ui::VisibleText first;
  std::optional<platform::ui::VisibleText> second;  // the other text of an overlap
};

// Two texts overlap when what their clips leave of them shares more than a point each way;
// values (which sit on their labels) and symbol images take no part. An element lies outside
// the window when what the clips inside the window leave of it runs past the window's edge,
// whether the window shows it (`texts`) or its centre lies past the edge (`pastTheWindow`). A
// text is cut sideways when a clip takes its start or its end but leaves its whole height: a
// row scrolled half out of view is cut across, a word cut to "Timeou" along; a scroll view's
// viewport excuses the cut of a plain text along its axes (the scroll brings the rest in), never
// that of a control's title (a control of one text), and such a control its edge cuts, its centre
// past it, is a finding of its own (`cutAtAScrollsEdge`: a "Revoke" button drawn as "Re"; the
// cells of a row and the cards of a strip scroll in). The texts inside a
// row (an element that speaks for them) are held to the same two rules among themselves, and two
// of its texts side by side on one line keep a few points apart (a name running into the
// duration beside it reads as one word; a glyph, or a count before its caption, "23 TRACES", sits
// close on purpose). What a clip hides for good (`cutAway`: a column past a
// panel's edge, no scroll to bring it in) is a finding of its own. So are a text an opaque fill
// painted after it covers (`covered`: a detail panel laid over a column's headers), a text drawn
// cut (an ellipsis put in, lines left out) that no view marks as cut on purpose, and each scroll
// view of `withoutRoom` (`noRoom`: a section squeezed until none of its texts shows whole), and a
// text whose lines break inside a word ("ERRO" over "RS": a word wider than its line).
std::vector<LayoutFinding> layoutFindings(const std::vector<platform::ui::VisibleText>& texts,
                                          const std::vector<platform::ui::VisibleText>& pastTheWindow, platform::ui::Size window,
                                          const std::vector<platform::ui::VisibleText>& cutAway = {},
                                          const std::vector<platform::ui::VisibleText>& withoutRoom = {},
                                          const std::vector<platform::ui::VisibleText>& cutAtAScrollsEdge = {});

// The findings over a laid-out window, as `platform::ui::laidOutWindow` gathers it.
std::vector<LayoutFinding> layoutFindings(const platform::ui::LaidOutWindow& laidOut, platform::ui::Size window);

// "overlap: "Runtimes" (280,600,80,14) and "DEVICE" (280,606,60,12)"; "outside the window: ...";
// "hidden by a clip: ..."; "cut at a scroll's edge: ..."; "runs into: ... and ..."; "covered by an opaque fill (x,y,w,h): ...";
// "drawn cut: ... draws "PROJ…""; "broken inside a word: ... draws "ERRO|RS""; "no room for its content: a scroll view (x,y,w,h) holding ...".
std::string describe(const LayoutFinding& finding);

// The findings of the laid-out window, one line each on standard error; whether there were none.
bool reportLayoutFindings(platform::ui::ViewHost& host);

}  // namespace skorvel::snapshot
