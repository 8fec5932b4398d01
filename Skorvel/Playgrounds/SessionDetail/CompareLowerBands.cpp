// The distributions band (device peers), the related band (cards that pick a session) and the
// footer strip.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Models/MissionControl/SessionDetail/SessionDetailFormat.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Playgrounds/PlaygroundClock.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"

namespace skorvel::compare {

namespace C = designchrome;
using View_ = CompareSessionDetailView;

namespace {

ui::View peerStripCell(const std::string& label, std::vector<double> samples, std::optional<double> current,
                       const std::string& unitHint) {
  ui::Views head{ui::Text(label).font(C::labelFont()).tracking(1.2).foreground(C::textMuted), ui::Spacer()};
  if (auto pct = View_::percentile(samples, current)) {
    const ui::Color color = *pct >= 90 ? C::critical : (*pct >= 75 ? C::amber : C::textFaint);
    head.push_back(ui::Text(std::to_string(*pct) + "th pct").font(C::microFont()).tracking(0.8).foreground(color));
  }
  return ui::VStack(ui::HAlign::leading, 6, {
                        ui::HStack(ui::VAlign::center, std::move(head)),
                        distributionRug(std::move(samples), current, C::cyan, unitHint).frame(std::nullopt, 36).accessibilityHidden(),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()});
}

ui::View relatedCard(const SessionSummary& s, Date now, const std::function<void(const SessionSummary&)>& onSelect) {
  ui::Views top{
      ui::Circle().fill(C::runtimeAccent(s.runtime)).frame(5, 5),
      ui::Text(C::upper(TraceRuntimeFilters::shortName(s.runtime))).font(C::labelFont()).tracking(1).foreground(C::textPrimary),
      ui::Spacer(),
  };
  if (s.errorCount >= 1) top.push_back(ui::Text("ERR").font(C::labelFont()).tracking(0.8).foreground(C::critical));
  auto latency = [](std::optional<double> v) {
    return ui::Text(SessionDetailFormat::msSuffixed(v)).font(C::mono(10)).foreground(C::textPrimary);
  };
  auto shape = ui::RoundedRectangle(4);
  auto face = ui::VStack(ui::HAlign::leading, 4, {
                             ui::HStack(ui::VAlign::center, 6, std::move(top)),
                             ui::Text(s.deviceName)
                                 .font(C::mono(11, ui::FontWeight::medium))
                                 .foreground(C::text)
                                 .lineLimit(1)
                                 .truncationMode(ui::TruncationMode::middle).cutsOnPurpose(),
                             ui::HStack(ui::VAlign::center, 8, {
                                 latency(s.ttft),
                                 ui::Text("\u00B7").foreground(C::textGhost),
                                 latency(s.e2e),
                                 ui::Spacer(),
                                 ui::Text(SessionDetailFormat::relative(s.timestamp, now)).font(C::microFont()).tracking(0.6).foreground(C::textFaint),
                             }),
                         })
                  .padding(14, 10)
                  .frame(230, std::nullopt, ui::Alignment::leading())
                  .background(C::surface, shape)
                  .overlay(shape.strokeBorder(C::ruleStrong, 1))
                  .contentShape(shape);
  return ui::Button(std::move(face), [onSelect, s] {
           if (onSelect) onSelect(s);
         })
      .buttonStyle(ui::PlainButtonStyle{})
      .accessibilityLabel("Related session " + s.deviceName + ", " + std::string(TraceRuntimeFilters::title(s.runtime)));
}

}  // namespace

ui::View distributionsBand(const View_& v) {
  const auto peers = v.devicePeers();
  std::vector<double> ttfts, e2es, errors;
  for (const auto& p : peers) {
    if (p.ttft) ttfts.push_back(*p.ttft * 1000);
    if (p.e2e) e2es.push_back(*p.e2e * 1000);
    errors.push_back(double(p.errorCount));
  }
  const auto ms = [](std::optional<double> s) -> std::optional<double> {
    if (!s) return std::nullopt;
    return *s * 1000;
  };
  return ui::VStack(ui::HAlign::leading, 8, {
                        ui::HStack(ui::VAlign::center, {
                            ui::Text("DEVICE PEERS").font(C::labelFont()).tracking(1.6).foreground(C::textMuted),
                            ui::Text(std::string(TraceRuntimeFilters::title(v.session.runtime)) + " on " +
                                     sessiondetail::deviceClassLabel(v.session.deviceClass))
                                .font(C::microFont())
                                .tracking(0.8)
                                .foreground(C::textFaint),
                            ui::Spacer(),
                            ui::Text(View_::devicePeerCountText(peers.size())).font(C::microFont()).tracking(0.8).foreground(C::textGhost),
                        }),
                        ui::HStack(ui::VAlign::center, 24, {
                            peerStripCell("TTFT", ttfts, ms(v.session.ttft), " ms"),
                            peerStripCell("E2E", e2es, ms(v.session.e2e), " ms"),
                            // Error counts carry no unit.
                            peerStripCell("ERRORS", errors, double(v.session.errorCount), ""),
                        }),
                    })
      .padding(22, 14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 132, .maxHeight = 132, .alignment = ui::Alignment::topLeading()});
}

ui::View relatedBand(const View_& v) {
  const auto related = v.relatedSessions();
  const Date now = playgrounds::PlaygroundClock::now();
  ui::View row;
  if (related.empty()) {
    row = ui::Text("\u2014 singleton session \u2014").font(C::bodyFont()).foreground(C::textGhost);
  } else {
    ui::Views cards;
    for (const auto& s : related) cards.push_back(relatedCard(s, now, v.onSelectSession).id(s.id()));
    row = ui::ScrollView(ui::HStack(ui::VAlign::center, 10, std::move(cards)), ui::ScrollAxes::horizontal, false);
  }
  return ui::VStack(ui::HAlign::leading, 8, {
                        ui::HStack(ui::VAlign::center, {
                            ui::Text("RELATED").font(C::labelFont()).tracking(1.6).foreground(C::textMuted),
                            ui::Text("\u00B7 " + std::to_string(related.size())).font(C::labelFont()).tracking(1).foreground(C::textGhost),
                            ui::Spacer(),
                            ui::Text("same runtime or device").font(C::microFont()).tracking(0.8).foreground(C::textGhost),
                        }),
                        row,
                    })
      .padding(22, 14)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 130, .maxHeight = 130, .alignment = ui::Alignment::topLeading()});
}

ui::View footerStrip(const View_& v) {
  const Date now = playgrounds::PlaygroundClock::now();
  return ui::HStack(ui::VAlign::center, 14, {
                        ui::Text("trace 0x" + C::shortTraceID(v.session)).font(C::microFont()).tracking(0.8).foreground(C::textGhost),
                        C::divider1pt(),
                        ui::Text(View_::peerText(v.runtimePeers().size(), v.session.runtime)).font(C::microFont()).tracking(0.8).foreground(C::textMuted),
                        ui::Spacer(),
                        ui::Text(SessionDetailFormat::relative(v.session.timestamp, now)).font(C::microFont()).tracking(0.8).foreground(C::textGhost),
                    })
      .padding(22, 10)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 36, .maxHeight = 36});
}

}  // namespace skorvel::compare
