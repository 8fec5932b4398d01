/*
 * Draws a span's events as a three-column table whose cells are produced on demand from one shared
 * copy of the list. The events model decides how many rows are visible and whether a footer is
 * needed; the footer's switch flips the state and so changes the row count at the next render.
 */
#include "Skorvel/Pages/SpanInspector/SpanEventsTable.h"

#include "Platform/Host/Pasteboard.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Table.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Services/CredentialMasking.h"
#include "Skorvel/Services/TraceFormatter.h"
#include "Skorvel/Models/SpanInspector/EventsDocument.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::View;

View SpanEventsTable::body(State& s, ui::Context& ctx) const {
  if (items.empty()) return ui::ContentUnavailableView("No Events", "clock.badge.exclamationmark", "This span has no events");
  auto st = ctx.state(s);
  // The cell and button closures outlive this call, so they share ownership of one immutable copy
  // instead of each holding the whole list.
  auto list = std::make_shared<const std::vector<TraceEventItem>>(items);
  // Cells index the full list directly, so this count must not exceed its size.
  const std::size_t visible = EventsTableModel::visibleCount(items.size(), maxRows, s.showAll);
  const ui::Font mono{11, ui::FontWeight::regular, ui::FontDesign::monospaced};
  const std::string zone = timeZone;
  std::vector<ui::TableColumn> columns{
      {"Name", 200, 120, [list](std::size_t i) { return ui::Text((*list)[i].name).font(Zolva::Font::caption).lineLimit(1); }},
      {"Timestamp", 160, 80,
       [list, mono, zone](std::size_t i) { return ui::Text(TraceFormatter::timestamp((*list)[i].timestamp, zone)).font(mono); }},
      {"Attributes", 240, 80, [list, mono](std::size_t i) {
         // Shown values follow the credential rule; the raw text never reaches the screen.
         std::string text;
         // Pairs are joined with "; " and no separator leads: a=1 and b=2 read "a=1; b=2".
         for (const auto& [k, v] : (*list)[i].attributes) text += (text.empty() ? "" : "; ") + k + "=" + displayedAttributeValue(k, v);
         return ui::Text(text).font(mono).lineLimit(1);
       }}};
  ui::Views parts{ui::Table(std::move(columns), visible)};
  // Without a footer text neither the switch nor the copy button is shown.
  if (auto footer = EventsTableModel::footerText(items.size(), maxRows, s.showAll)) {
    parts.push_back(ui::HStack(ui::VAlign::center,
                               {ui::Text(*footer).font(Zolva::Font::labelSm).foreground(Zolva::Color::textFaint),
                                ui::Button(s.showAll ? "Show fewer" : "Show all",
                                           [st] { st.update([](State& x) { x.showAll = !x.showAll; }); })
                                    .buttonStyle(ui::BorderedButtonStyle{}),
                                ui::Spacer(),
                                ui::Button("Copy events JSON",
                                           [list] {
                                             // Builds the document from the whole list, not just
                                             // the visible rows. The empty check stands before the
                                             // clearing, so a failed build leaves the pasteboard's
                                             // contents as they were.
                                             const std::string doc = EventsTableModel::eventsJsonDocument(*list);
                                             if (doc.empty()) return;
                                             platform::host::Pasteboard::clearContents();
                                             platform::host::Pasteboard::setString(doc);
                                           })
                                    .buttonStyle(ui::BorderedButtonStyle{})}));
  }
  return ui::VStack(ui::HAlign::center, 8, std::move(parts));
}

}  // namespace skorvel
