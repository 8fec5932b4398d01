// The atlas screen: header, the canvas (or the empty field), the panels row and the scale axis.
#include <string>

#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel {

namespace ui = platform::ui;
namespace T = SessionDetailFleetTokens;

namespace {

// Builds the whole screen from a single frame: body() computes the nodes once, and the canvas and
// the panels both read that list, so they agree on lanes, ids and selection. Selection and hover
// live in the component's state; the first appearance fills in a selection, and after that the
// canvas callbacks change it. A trace without spans swaps only the canvas for a message, while the
// panels and the axis are still built and have to cope with an empty node list.
ui::View rule(ui::Color color) { return ui::Fill(color).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

// Reads only the session and the close callback, not the frame, so selection and hover have no
// effect on it.
ui::View header(const AtlasSessionDetailView& v) {
  auto dot = [] { return ui::Text("\u00B7").foreground(T::textFaint); };
  auto chipShape = ui::RoundedRectangle(3);
  return ui::HStack(ui::VAlign::center, 14, {
      ui::Text("ATLAS").font(T::labelFont()).tracking(1.5).foreground(T::cyan),
      dot(),
      ui::Text(designchrome::shortTraceID(v.session)).font(T::bodyFont()).foreground(T::textPrimary),
      dot(),
      ui::Text(v.session.deviceName).font(T::mono(14, ui::FontWeight::medium)).foreground(T::text),
      ui::Text(designchrome::upper(TraceRuntimeFilters::shortName(v.session.runtime)))
          .font(T::microFont())
          .tracking(1.2)
          .foreground(T::textMuted)
          .padding(6, 2)
          .overlay(chipShape.strokeBorder(T::rule, 1)),
      ui::Spacer(),
      ui::View(SessionDetailStatusPill{v.session}),
      ui::View(SessionDetailCloseButton{v.onClose}),
  });
}

// The two spacers centre the line vertically, and the unbounded frame takes the room the canvas
// would have had, which keeps the panels at the bottom.
ui::View emptyField() {
  return ui::VStack(ui::HAlign::center, {
                        ui::Spacer(),
                        ui::Text("\u2014 no spans recorded \u2014").font(T::bodyFont()).foreground(T::textFaint),
                        ui::Spacer(),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// The canvas has a fixed size because node positions are computed for exactly that size; extra
// room goes to the spacers on both sides instead of stretching it. With its insets it needs 580 +
// 48 = 628 by 420 + 36 = 456 points.
ui::View fieldArea(const atlas::Frame& f) {
  return ui::HStack({
                        ui::Spacer(0),
                        atlas::atlasCanvas(f).frame(AtlasSessionDetailView::canvasWidth, AtlasSessionDetailView::canvasHeight),
                        ui::Spacer(0),
                    })
      .padding(ui::EdgeInsets{AtlasSessionDetailView::canvasVerticalInset, AtlasSessionDetailView::canvasHorizontalInset,
                              AtlasSessionDetailView::canvasVerticalInset, AtlasSessionDetailView::canvasHorizontalInset})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

// Labels the two ends of the time range that position() spreads over the canvas. A trace of no
// length still gets a right-hand label above zero, through shownLength.
ui::View scaleAxis(const AtlasSessionDetailView& v) {
  auto end = [](std::string text) { return ui::Text(std::move(text)).font(T::microFont()).tracking(0.8).foreground(T::textMuted); };
  return ui::HStack(ui::VAlign::center, {
      end("0 ms"),
      ui::Spacer(),
      end(SessionDetailFormat::duration(AtlasSessionDetailView::shownLength(v.session.trace))),
  });
}

}  // namespace

ui::View AtlasSessionDetailView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  // The frame refers to this view and to `s` without owning them, so it is good only during this
  // call. Callbacks that run later must capture `st` or copies. The nodes are packed anew on each
  // build, and so always belong to the current trace.
  atlas::Frame f{.view = *this, .s = s, .st = st, .reduceMotion = ctx.env().reduceMotion, .nodes = nodes(session.trace)};
  const bool empty = session.trace.orderedSpans().size() == 0;
  std::optional<std::string> firstID;
  // Guarded because front() on an empty sequence is not allowed. The id has the same text form as
  // AtlasNode::id(); any other form would never match a node.
  if (!empty) firstID = session.trace.orderedSpans().front().spanId.text();
  return ui::VStack(ui::HAlign::leading, 0, {
             header(*this).padding(ui::EdgeInsets{18, 24, 18, 24}),
             rule(T::rule),
             empty ? emptyField() : fieldArea(f),
             rule(T::rule),
             atlas::panelsRow(f).padding(ui::EdgeInsets{14, 24, 14, 24}),
             rule(T::ruleFaint),
             scaleAxis(*this).padding(ui::EdgeInsets{10, 24, 10, 24}),
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .focusable()
      .onAppear([st, firstID] {
        // Opening a session selects its first span; an existing selection stays.
        if (!firstID) return;
        // The check sits inside the update so that it looks at the selection as it is when the
        // view appears, not as it was when this body was built.
        st.update([&](State& v) {
          if (!v.selectedSpanID) v.selectedSpanID = firstID;
        });
      });
}

}  // namespace skorvel
