/*
 * Draws status dots, of which only the running one moves. StatusDot picks a colour and returns
 * either a plain circle or a PulseIndicator. The pulse rests on one state flag, animating, which
 * is set after the view appears and whenever isActive changes; the core and the halo both read it.
 */
#include "Skorvel/Components/StatusIndicators.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View PulseIndicator::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const bool active = isActive;
  // The pulse runs whatever the reduce-motion setting says: it carries the running state.
  auto start = [st, active] { st.update([active](State& v) { v.animating = active; }); };
  // The first draw has animating false and a scale of 1.0; onAppear then sets it, and that change
  // is what the pulse animates. An inactive core stays at 1.0 whatever the flag holds.
  ui::View core = ui::Circle()
                      .fill(color)
                      .frame(size, size)
                      .scaleEffect(isActive && s.animating ? 1.15 : 1.0)
                      .animation(Zolva::Motion::pulse(), s.animating);
  // For a size of 8 the halo is 16 across and grows to 22.4 while its opacity falls from 0.6 to 0.
  ui::View halo = ui::If(isActive,
                         ui::Circle()
                             .fill(color.opacity(0.3))
                             .frame(size * 2, size * 2)
                             .scaleEffect(s.animating ? 1.4 : 1.0)
                             .opacity(s.animating ? 0 : 0.6)
                             .animation(Zolva::Motion::pulse(), s.animating),
                         ui::EmptyView());
  return ui::ZStack({halo, core}).onAppear(start).onChange(ui::AnyValue(isActive), start);
}

ui::Color StatusDot::color(Status s) {
  switch (s) {
    case Status::completed: return Zolva::Color::nodeSafety;
    case Status::error: return Zolva::Color::error;
    case Status::running: return Zolva::Color::accent;
    case Status::pending: return Zolva::Color::textGhost;
  }
  return Zolva::Color::textGhost;
}

ui::View StatusDot::body(ui::Context&) const {
  // Only this branch carries pulse state; a step that leaves running is drawn as the still circle
  // below.
  if (status == Status::running) return ui::View(PulseIndicator{color(status), size, true});
  return ui::Circle().fill(color(status)).frame(size, size);
}

}  // namespace skorvel
