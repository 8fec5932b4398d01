#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitMissionControlView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitModel.h"
#include "Skorvel/Playgrounds/MissionControl/LinearSplit/LinearSplitPalette.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = Zolva::Color;
namespace P = linearsplit::SplitPalette;
using namespace linearsplit;

namespace {

ui::Color accent(TraceRuntimeFilter runtime) {
  const auto c = TraceRuntimeFilters::accentColor(runtime);
  return ui::Color::rgb(c.red, c.green, c.blue);
}

ui::View hairlineRule() { return ui::Fill(P::hairline).frame(ui::FrameBounds{.maxWidth = ui::infinity}).frame(std::nullopt, 1); }

ui::View listHeader(const std::vector<SessionSummary>& sessions, bool live) {
  const ui::Color liveColor = live ? P::blurple : C::textGhost;
  return ui::HStack(ui::VAlign::center, 10, {
                        ui::Circle().fill(liveColor).frame(7, 7).overlay(
                            ui::Circle().stroke(live ? P::blurple.opacity(0.35) : ui::Color::clear(), 2)),
                        ui::VStack(ui::HAlign::leading, 2, {
                                       ui::Text("Sessions").font(ui::Font::system(13, ui::FontWeight::semibold)).foreground(C::text),
                                       ui::Text(headerSubtitle(sessions)).font(ui::Font::system(11)).foreground(C::textFaint),
                                   }),
                        ui::Spacer(0),
                        ui::Text(live ? "LIVE" : "IDLE")
                            .font(ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                            .tracking(1.2)
                            .foreground(liveColor)
                            .padding(6, 2)
                            .overlay(ui::RoundedRectangle(3).strokeBorder(live ? P::blurple.opacity(0.4) : P::hairlineStrong, 1)),
                    })
      .padding(ui::EdgeInsets{.top = 14, .leading = 16, .bottom = 14, .trailing = 16});
}

ui::View errorPill(std::int64_t errors) {
  const ui::Font font = ui::Font::system(9, ui::FontWeight::semibold, ui::FontDesign::monospaced);
  auto shape = ui::RoundedRectangle(3);
  if (errors >= 1)
    return ui::Text(std::to_string(errors)).font(font).foreground(C::error).padding(5, 1).background(shape.fill(C::error.opacity(0.12)));
  return ui::Text("OK").font(font).foreground(C::textGhost).padding(5, 1).overlay(shape.strokeBorder(P::hairlineStrong, 1));
}

ui::View sessionRow(const SessionSummary& session, bool selected, std::function<void()> select) {
  const std::string shortName(TraceRuntimeFilters::shortName(session.runtime));
  const ui::Font mono10 = ui::Font::system(10, ui::FontWeight::regular, ui::FontDesign::monospaced);
  auto label = ui::HStack(ui::VAlign::center, 10, {
                              ui::Color_(ui::Color::clear()).frame(2, 1),
                              ui::VStack(ui::HAlign::leading, 4, {
                                             ui::HStack(ui::VAlign::center, 8, {
                                                            ui::Circle().fill(accent(session.runtime)).frame(6, 6),
                                                            ui::Text(session.deviceName)
                                                                .font(ui::Font::system(12, ui::FontWeight::medium))
                                                                .foreground(C::text)
                                                                .lineLimit(1)
                                                                .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                                                            ui::Spacer(4),
                                                            errorPill(session.errorCount),
                                                        }),
                                             ui::HStack(ui::VAlign::center, 6, {
                                                            ui::Text(shortName).font(mono10).foreground(C::textFaint),
                                                            ui::Text("\u00b7").font(ui::Font::system(10)).foreground(C::textGhost),
                                                            ui::Text(std::to_string(session.spanCount) + " spans").font(mono10).foreground(C::textFaint),
                                                            ui::Spacer(4),
                                                            ui::Text("#" + shortID(session.id()))
                                                                .font(ui::Font::system(9, ui::FontWeight::medium, ui::FontDesign::monospaced))
                                                                .foreground(C::textGhost),
                                                        }),
                                         })
                                  .padding(ui::EdgeInsets{.top = 11, .leading = 0, .bottom = 11, .trailing = 14}),
                          })
                   .fixedSize(false, true)
                   .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                   // The accent bar runs the row's full height.
                   .overlay(ui::Fill(selected ? P::blurple : ui::Color::clear())
                                .frame(ui::FrameBounds{.minWidth = 2, .maxWidth = 2, .maxHeight = ui::infinity}),
                            ui::Alignment::leading())
                   .background(ui::Fill(selected ? P::rowSelectedBG : ui::Color::clear()))
                   .contentShape(ui::Rectangle());
  return ui::Button(std::move(label), std::move(select))
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel("Session " + session.deviceName + ", " + shortName + ", " + std::to_string(session.errorCount) +
                          " errors, " + std::to_string(session.spanCount) + " spans");
}

}  // namespace

ui::View LinearSplitMissionControlView::body(State& s, ui::Context& ctx) const {
  static const MissionControlMetrics kEmpty;
  static const std::vector<SessionSummary> kNone;
  const auto& all = sessions ? *sessions : kNone;
  const auto ordered = orderedSessions(all);
  const SessionSummary* selected = selectedSession(ordered, s.selectedID);
  const Date now = playgrounds::PlaygroundClock::now();
  auto st = ctx.state(s);

  ui::Views rows;
  for (const auto& session : ordered) {
    const std::string id = session.id();
    rows.push_back(ui::VStack(ui::HAlign::center, 0, {
                                  sessionRow(session, selected && selected->id() == id,
                                             [st, id] { st.update([&](State& v) { v.selectedID = id; }); }),
                                  hairlineRule(),
                              })
                       .id(id));
  }
  auto sessionsShared = sessions;
  auto move = [st, sessionsShared](int step) {
    st.update([&](State& v) {
      const auto list = orderedSessions(sessionsShared ? *sessionsShared : std::vector<SessionSummary>{});
      if (auto next = movedSelection(list, v.selectedID, step)) v.selectedID = *next;
    });
  };
  auto listPane = ui::VStack(ui::HAlign::leading, 0, {
                                 listHeader(all, receiverLive),
                                 hairlineRule(),
                                 ui::ScrollView(ui::LazyVStack(ui::HAlign::center, 0, std::move(rows)), ui::ScrollAxes::vertical, false),
                             })
                      .frame(ui::FrameBounds{.minWidth = 380, .maxWidth = 380, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
                      .background(ui::Fill(P::listBG))
                      .focusable()
                      .focused(ctx.binding(s, &State::listFocused))
                      .onKeyPress([move](const ui::KeyPress& press) {
                        if (press.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
                        if (press.key == ui::KeyEquivalent::upArrow) {
                          move(-1);
                          return ui::KeyResult::handled;
                        }
                        if (press.key == ui::KeyEquivalent::downArrow) {
                          move(1);
                          return ui::KeyResult::handled;
                        }
                        return ui::KeyResult::ignored;
                      });
  const std::optional<std::string> firstID = ordered.empty() ? std::nullopt : std::optional(ordered.front().id());
  return ui::HStack(ui::VAlign::center, 0, {
                        listPane,
                        ui::Fill(P::hairlineStrong).frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity}),
                        ui::ScrollView(splitDetailPane(selected, metrics ? *metrics : kEmpty, now), ui::ScrollAxes::vertical, false)
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                            .background(ui::Fill(P::detailBG)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
      .background(ui::Fill(P::detailBG))
      .onAppear([st, firstID] {
        st.update([&](State& v) {
          if (!v.selectedID) v.selectedID = firstID;
          // The list takes the keyboard, so the arrows move the selection straight away.
          v.listFocused = true;
        });
      });
}

}  // namespace skorvel
