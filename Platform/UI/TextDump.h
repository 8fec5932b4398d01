#pragma once
// What a laid-out view tree shows as words: one entry per visible text or accessibility element in
// reading (tree) order, with its frame in root coordinates. A control or a labelled element
// speaks for everything inside it; hidden, transparent and clipped-away elements say nothing.
#include <initializer_list>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace platform::ui {

class ViewHost;

struct VisibleText {
  Rect frame;
  // "text", "label", "value", "button", "toggle", "slider", "textField", "picker", "menu", "link",
  // "progress" or "image".
  std::string role;
  std::string text;
  // A text drawn cut: what it draws (an ellipsis in it, lines left out), else nothing; for an
  // element that speaks for its children, what the first of their texts drawn cut draws.
  std::optional<std::string> drawnCut;
  // Where the layout check asks: a text whose lines break inside a word, its lines joined by "|".
  std::optional<std::string> brokenInsideWord;
  // A text whose frame runs past what its clips leave visible; and whether only scroll views'
  // viewports cut it (a scroll brings the rest in).
  bool clipped = false;
  bool clippedOnlyByScrolling = false;
  // What its clips leave of the frame; what the clips inside the window (scroll views, clipped
  // cells) leave of it, the window aside; and whether it lies over other texts on purpose.
  Rect visibleFrame;
  Rect frameInClips;
  bool laysOverOnPurpose = false;
  // Whether it may be drawn cut on purpose (an identifier, a name in a list).
  bool cutsOnPurpose = false;
  // Its place in paint order among the texts and opaque fills of the walk (what comes later is
  // painted over it), and, where the layout check asks, what an opaque fill painted after it
  // leaves of its visible frame when that is not all of it: the fill's visible frame.
  std::size_t paintOrder = 0;
  std::optional<Rect> coveredBy;
  // For an element that speaks for its children: the texts inside it that show, each with its
  // own frame, so that a row's name running into its next cell can be told.
  std::vector<VisibleText> parts;
  friend bool operator==(const VisibleText&, const VisibleText&) = default;
};

// Whether the laid-out content holds an element with this accessibility identifier, shown or not
// (at opacity 0 before its entrance, say): what a tool waiting for a view to be built asks.
bool laysOutIdentifier(ViewHost& host, std::string_view identifier);
// Whether it holds an element with any of these identifiers, in one walk over the content.
bool laysOutAnyIdentifier(ViewHost& host, std::initializer_list<std::string_view> identifiers);

// The content's entries, then those of a presented menu. Call after the host has laid out.
std::vector<VisibleText> visibleTexts(ViewHost& host);

// The same, with what `textsPastTheWindow` lists gathered into `pastTheWindow` in the same walk.
std::vector<VisibleText> visibleTexts(ViewHost& host, std::vector<VisibleText>& pastTheWindow);

// The same, also gathering into `cutAway` the texts and elements whose centre lies outside a clip
// inside the window that no scroll brings them into: a column past a fixed panel's edge, a row
// pushed below a clipped sidebar. A clip with nothing left of it (a collapsed section) hides
// what it holds on purpose and takes no part.
std::vector<VisibleText> visibleTexts(ViewHost& host, std::vector<VisibleText>& pastTheWindow, std::vector<VisibleText>& cutAway);

// What a layout check asks of the laid-out window, in one walk: the entries `visibleTexts` gives,
// each marked with what an opaque fill painted after it covers of it (a panel laid over a column);
// what lies past the window and what clips hide for good, as above; and `withoutRoom`, the scroll
// views inside the window given so little room that none of the texts they hold shows whole
// (each as an entry of role "scroll": its viewport's frame and the first text it holds); and
// `cutAtAScrollsEdge`, the controls of one text (a button and its title) that do not show because
// their centre lies past a sideways scroll's edge though part of them shows there (a table's
// "Revoke" button drawn as "Re"; a card of many texts in a strip that scrolls is not one).
struct LaidOutWindow {
  std::vector<VisibleText> shown;
  std::vector<VisibleText> pastTheWindow;
  std::vector<VisibleText> cutAway;
  std::vector<VisibleText> withoutRoom;
  std::vector<VisibleText> cutAtAScrollsEdge;
};
LaidOutWindow laidOutWindow(ViewHost& host);

// The texts and elements that do not show (their centre lies past the window's edge or a clip's)
// though what the clips inside the window (a scroll view's viewport, a clipped cell) leave of them
// runs past the window: pushed off it. Their frames as `visibleTexts` gives them. Call after the
// host has laid out.
std::vector<VisibleText> textsPastTheWindow(ViewHost& host);

// The centre of the first shown element in reading order whose own text or accessibility label,
// trimmed, is `text` and that a click at its centre reaches: elements covered by something in
// front are skipped. Nothing when there is none.
std::optional<Point> clickPointOf(ViewHost& host, std::string_view text);

// "x,y,w,h<TAB>role<TAB>text", the frame in whole points; line breaks in the text become spaces.
// A text drawn cut gains "<TAB>cut<TAB>" and what it draws; one its clips cut, "<TAB>clipped";
// one an opaque fill painted after it covers (as `laidOutWindow` marks it), "<TAB>covered".
std::string textDumpLine(const VisibleText& entry);

}  // namespace platform::ui
