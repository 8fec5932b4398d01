// The active-incidents and recent-sessions cards.
#include <cctype>

#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeStyle.h"
#include "Skorvel/Playgrounds/MissionControl/VercelEdge/VercelEdgeText.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::vedge {

namespace ui = platform::ui;
using W = ui::FontWeight;

namespace {

// Changes single bytes, so the result has as many bytes as the input. The unsigned char cast keeps
// toupper within the range it accepts.
std::string edgeListUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Gives a session's dot the accent that TraceRuntimeFilters assigns to its runtime, so the colour
// isn't chosen in this card.
ui::Color edgeListAccent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

// The caller supplies now, so the row never reads the clock itself and the ages in one card are
// all measured from the same moment.
ui::View incidentRow(const Incident& incident, Date now) {
  // Only two looks exist: a severity other than critical, including one added later, is shown as
  // WARNING in the warning colour. The dot and the word share the tone.
  const bool critical = incident.severity == Incident::IncidentSeverity::critical;
  const ui::Color tone = critical ? VedgePalette::red : VedgePalette::warn;
  // The dot is pushed down 4 points because the row is aligned to the top; without that it would
  // sit above the middle of the description's first line. Descriptions are held to two lines, so a
  // long one can't stretch the card.
  return ui::HStack(ui::VAlign::top, 10, {
                        ui::Circle().fill(tone).frame(7, 7).padding(ui::Edges(ui::Edge::top), 4),
                        ui::VStack(ui::HAlign::leading, 4, {
                                       ui::Text(incident.description)
                                           .font(edgeSans(11, W::medium))
                                           .foreground(VedgePalette::text)
                                           .lineLimit(2),
                                       ui::HStack(ui::VAlign::center, 8, {
                                                      ui::Text(critical ? "CRITICAL" : "WARNING")
                                                          .font(edgeMono(9, W::semibold))
                                                          .tracking(0.8)
                                                          .foreground(tone),
                                                      ui::Text("\u00b7").foreground(VedgePalette::textGhost),
                                                      ui::Text(timeAgoLabel(incident.timeAgo, now))
                                                          .font(edgeMono(9, W::regular))
                                                          .foreground(VedgePalette::textFaint),
                                                  }),
                                   }),
                        ui::Spacer(),
                    });
}

// The end-to-end time goes through edgeMsText, the same formatter as the latency card, so a value
// reads alike in both places. The 8 points above and below belong to the row itself, as the list
// that holds it adds no spacing.
ui::View sessionRow(const SessionSummary& s) {
  return ui::HStack(ui::VAlign::center, 10, {
                        ui::Circle().fill(edgeListAccent(s.runtime)).frame(6, 6),
                        ui::VStack(ui::HAlign::leading, 2, {
                                       ui::Text(s.deviceName).font(edgeSans(11, W::medium)).foreground(VedgePalette::text).lineLimit(1),
                                       ui::Text(edgeListUpper(TraceRuntimeFilters::shortName(s.runtime)))
                                           .font(edgeMono(9, W::semibold))
                                           .tracking(0.8)
                                           .foreground(VedgePalette::textFaint),
                                   }),
                        ui::Spacer(),
                        ui::Text(edgeMsText(s.e2e)).font(edgeMono(11, W::medium)).foreground(VedgePalette::text),
                    })
      .padding(ui::Edges::vertical(), 8);
}

}  // namespace

// Lists every active incident in the order given, with no cap, so the number in the header matches
// the rows below it. Each row carries its incident's id, which lets it keep its identity when the
// list changes.
ui::View incidentsCard(const MissionControlMetrics& m, Date now) {
  ui::Views rows;
  for (const auto& incident : m.activeIncidents) rows.push_back(incidentRow(incident, now).id(incident.id));
  // With no incidents the list holds this one line, while the header count, taken from the metrics
  // and not from the rows, still reads 0.
  if (rows.empty())
    rows.push_back(ui::Text("NO ACTIVE INCIDENTS").font(edgeMono(10, W::medium)).tracking(0.8).foreground(VedgePalette::textFaint));
  return edgeCard(cardStack({
      ui::HStack(ui::VAlign::center, {
                     cardLabel("ACTIVE INCIDENTS"),
                     ui::Spacer(),
                     ui::Text(std::to_string(m.activeIncidents.size()))
                         .font(edgeMono(11, W::semibold))
                         .foreground(VedgePalette::textMuted),
                 }),
      ui::VStack(ui::HAlign::leading, 10, std::move(rows)),
  }));
}

// The choice and order of sessions are left to recentSessions; this function only lays out what
// comes back. An empty result leaves the label alone, without a line of text in its place.
ui::View sessionsStripCard(const std::vector<SessionSummary>& sessions) {
  const auto rows = recentSessions(sessions);
  ui::Views stack;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A divider goes before each row except the first, so none hangs at the top or bottom: three
    // rows give row, divider, row, divider, row.
    if (i > 0)
      stack.push_back(ui::Fill(VedgePalette::divider)
                          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1})
                          .accessibilityIdentifier("edge-session-divider"));
    // The items of rows are dereferenced here, while sessions is still alive in the caller. The id
    // tells the rows apart; the accessibility identifier is the same for them all, so it finds the
    // rows as a group, not a particular session.
    stack.push_back(sessionRow(*rows[i]).id(rows[i]->id()).accessibilityIdentifier("edge-session-row"));
  }
  return edgeCard(cardStack({cardLabel("RECENT SESSIONS"), ui::VStack(ui::HAlign::leading, 0, std::move(stack))}));
}

}  // namespace skorvel::vedge
