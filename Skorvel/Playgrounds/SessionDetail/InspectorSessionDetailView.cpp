// The inspector screen: title strip and KPI marquee, the outline, inspector and chronology panes,
// and the footer; ↑ and ↓ step the selection through the outline while the design has the keys.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = designchrome;

ui::View InspectorSessionDetailView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  inspector::Frame f{.view = *this, .s = s, .st = st, .reduceMotion = ctx.env().reduceMotion,
                     .selected = selectedSpan(session.trace, s.selectedSpanID)};
  C::SessionDetailDesignChrome chrome{.session = session, .designWord = "Inspector", .peerCount = std::nullopt,
                                      .onClose = onClose, .beforeDivider = std::nullopt};
  auto vrule = [] { return ui::Fill(C::rule).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}); };
  auto column = [](ui::View pane) {
    return ui::VStack(ui::HAlign::leading, 0, {pane}).frame(ui::FrameBounds{.maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  };
  auto content = ui::HStack(ui::VAlign::center, 0, {
                                column(inspector::outlinePane(f)).frame(340).background(C::surfaceLow),
                                vrule(),
                                column(inspector::inspectorPane(f)).frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity,
                                                                                          .alignment = ui::Alignment::topLeading()}),
                                vrule(),
                                column(inspector::chronologyPane(f)).frame(320).background(C::surfaceLow),
                            })
                     .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
  const ui::Color accent = C::sessionAccent(session);
  auto glow = ui::Fill(ui::RadialGradient{.gradient = ui::Gradient::colors({accent.opacity(0.05), ui::Color::clear()}),
                                          .center = ui::UnitPoint::topLeading(),
                                          .startRadius = 0,
                                          .endRadius = 700})
                  .allowsHitTesting(false);
  const auto trace = session.trace;
  const auto defaultID = defaultSelection(trace);
  return ui::VStack(ui::HAlign::leading, 0, {
             chrome.titleStrip(),
             C::band(),
             chrome.kpiMarquee(f.reduceMotion),
             C::band(),
             content,
             C::band(),
             inspector::footerStrip(f),
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(glow)
      .contentShape(ui::Rectangle())
      // A click anywhere in the design gives it the keyboard.
      .onTapGesture([st] {
        const auto* now = st.get();
        if (now && !now->focused) st.update([](State& v) { v.focused = true; });
      })
      .focusable()
      .onKeyPress([st, trace](const ui::KeyPress& press) {
        const bool up = press.key == ui::KeyEquivalent::upArrow, down = press.key == ui::KeyEquivalent::downArrow;
        if (!up && !down) return ui::KeyResult::ignored;
        if (press.phase == ui::KeyPhase::up) return ui::KeyResult::handled;
        const auto* now = st.get();
        if (!now) return ui::KeyResult::handled;
        const auto next = steppedSelection(trace, now->selectedSpanID, up ? -1 : 1);
        st.update([&](State& v) { v.selectedSpanID = next; });
        return ui::KeyResult::handled;
      })
      .focused({[st] { return st.get() && st.get()->focused; },
                [st](bool on) {
                  const auto* now = st.get();
                  if (now && now->focused != on) st.update([on](State& v) { v.focused = on; });
                }})
      .onAppear([st, defaultID] {
        st.update([&](State& v) {
          if (!v.selectedSpanID) v.selectedSpanID = defaultID;
          // The column takes the keyboard when it appears, so ↑ and ↓ work at once.
          v.focused = true;
        });
      });
}

}  // namespace skorvel
