/*
 * Lists a trace's root spans as clickable rows, built by index from one shared list. The view does
 * not store which row is open: the id comes in as expandedStepSpanId, and a click sends the new
 * one out through setExpandedStepSpanId before reporting the span to onSelectSpan.
 */
#include "Skorvel/Dashboard/Page/ExecutionFlowStandIn.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Dashboard/PageModel/ObservatoryFormatters.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"

namespace skorvel {

namespace ui = platform::ui;

ui::View ExecutionFlowStandIn::body(ui::Context& ctx) const {
  const auto& p = ctx.environment<ZolvaThemeManager>().palette();
  // The row and identity closures can run after body has returned, so they share ownership of the
  // list instead of referring to a local.
  auto roots = std::make_shared<const zolva::tracekit::TraceSpanList>(trace.rootSpans());
  const std::size_t n = roots->size();
  auto row = [roots, p, onSelect = onSelectSpan, expanded = expandedStepSpanId, setExpanded = setExpandedStepSpanId](std::size_t i) {
    const auto& span = (*roots)[i];
    const std::string id = span.spanId.text();
    const bool open = expanded == id;
    ui::View face = ui::HStack(ui::VAlign::center, 8,
                               {ui::Image(open ? "chevron.down" : "chevron.right").font(ui::Font::system(9, ui::FontWeight::semibold)),
                                ui::Text(span.name).font(ui::Font::system(11, ui::FontWeight::medium)).foreground(p.text).lineLimit(1),
                                ui::Spacer(),
                                ui::Text(observatory::formatDuration(span.endTime - span.startTime))
                                    .font(Zolva::Font::dataXs)
                                    .foreground(p.textFaint)})
                        .foreground(p.textFaint)
                        .padding(10, 7)
                        .background(ui::Color::white(1, open ? 0.05 : 0.02))
                        .clipShape(ui::RoundedRectangle(6))
                        .contentShape(ui::Rectangle());
    // The span is captured by copy, so the click handler does not depend on the list.
    return ui::Button(face, [span, id, open, onSelect, setExpanded] {
             // Clicking the open row sends nothing and so closes it; clicking another sends its
             // id, which replaces the previous one, so one id is open at a time. Both callbacks
             // may be unset, and calling an empty std::function would throw.
             if (setExpanded) setExpanded(open ? std::nullopt : std::optional<std::string>(id));
             if (onSelect) onSelect(span);
           })
        .buttonStyle(ui::PlainButtonStyle{});
  };
  // Rows are identified by span id rather than by position.
  return ui::ScrollView(ui::LazyVStack(ui::HAlign::leading, 10, {ui::ForEach(n, [roots](std::size_t i) { return (*roots)[i].spanId.id; }, row)}),
                        ui::ScrollAxes::vertical, false);
}

}  // namespace skorvel
