// The compare screen: title strip, KPI marquee, comparison, distributions, related and footer,
// over a faint glow of the session's accent from the top-leading corner.
#include "Platform/UI/Controls.h"
#include "Platform/UI/Shape.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareParts.h"
#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignChrome.h"

namespace skorvel {

namespace ui = platform::ui;
namespace C = designchrome;

ui::View CompareSessionDetailView::body(ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  C::SessionDetailDesignChrome chrome{.session = session,
                                      .designWord = "Compare",
                                      .peerCount = static_cast<std::int64_t>(runtimePeers().size()),
                                      .onClose = onClose,
                                      .beforeDivider = std::nullopt};
  const ui::Color accent = C::sessionAccent(session);
  auto glow = ui::Fill(ui::RadialGradient{.gradient = ui::Gradient::colors({accent.opacity(0.05), ui::Color::clear()}),
                                          .center = ui::UnitPoint::topLeading(),
                                          .startRadius = 0,
                                          .endRadius = 700})
                  .allowsHitTesting(false);
  return ui::VStack(ui::HAlign::leading, 0, {
             chrome.titleStrip(),
             C::band(),
             chrome.kpiMarquee(reduceMotion),
             C::band(),
             compare::comparisonBand(*this, reduceMotion),
             C::band(),
             compare::distributionsBand(*this),
             C::band(),
             compare::relatedBand(*this),
             C::band(),
             compare::footerStrip(*this),
         })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      .background(glow);
}

}  // namespace skorvel
