#include "Skorvel/Playgrounds/SessionDetail/SessionDetailDesignInputs.h"

#include <string>

#include "Platform/UI/Text.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/AtlasSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/CompareSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/InspectorSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/LedgerSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/ReaderSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/ReelSessionDetailView.h"
#include "Skorvel/Playgrounds/SessionDetail/TimelineSessionDetailView.h"
#include "Skorvel/Theme/LinearStyle.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

ui::View vitals(const SessionDetailDesignInputs& in) {
  VitalsSessionDetailView view{.session = in.session};
  view.metrics = in.metrics;
  view.notable = in.notable;
  view.allSessions = in.allSessions;
  view.onClose = in.onClose;
  view.onSelectSession = in.onSelectSession;
  view.onCreateEvalSet = [] {};
  view.onOpenTraceInTraces = [] {};
  view.onOpenSpanInTraces = [](const zolva::tracekit::TelemetrySpan&) {};
  return ui::View(std::move(view));
}

template <class Design>
ui::View design(const SessionDetailDesignInputs& in) {
  return ui::View(Design{.session = in.session,
                         .metrics = in.metrics,
                         .notable = in.notable,
                         .allSessions = in.allSessions,
                         .onClose = in.onClose,
                         .onSelectSession = in.onSelectSession});
}

}  // namespace

ui::View sessionDetailPlaceholder(SessionDetailVariant variant) {
  const auto& f = facts(variant);
  return ui::VStack(ui::HAlign::center, 8, {
                        ui::Text(std::string(f.glyph) + "  " + std::string(f.title))
                            .font(ui::Font::system(18, ui::FontWeight::semibold, ui::FontDesign::monospaced))
                            .foreground(ui::Color::white().opacity(0.7)),
                        ui::Text(std::string(f.description))
                            .font(ui::Font::system(11, ui::FontWeight::regular, ui::FontDesign::monospaced))
                            .foreground(ui::Color::white().opacity(0.35)),
                    })
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

ui::View sessionDetailDesign(SessionDetailVariant variant, const SessionDetailDesignInputs& inputs) {
  switch (variant) {
    case SessionDetailVariant::vitals: return vitals(inputs);
    case SessionDetailVariant::timeline: return design<TimelineSessionDetailView>(inputs);
    case SessionDetailVariant::reader: return design<ReaderSessionDetailView>(inputs);
    case SessionDetailVariant::inspector: return design<InspectorSessionDetailView>(inputs);
    case SessionDetailVariant::ledger: return design<LedgerSessionDetailView>(inputs);
    case SessionDetailVariant::compare: return design<CompareSessionDetailView>(inputs);
    case SessionDetailVariant::reel: return design<ReelSessionDetailView>(inputs);
    case SessionDetailVariant::atlas: return design<AtlasSessionDetailView>(inputs);
  }
  return sessionDetailPlaceholder(variant);
}

ui::View sessionDetailDesignBackdrop(SessionDetailVariant variant) {
  if (variant == SessionDetailVariant::vitals || variant == SessionDetailVariant::ledger) return ui::Color_(LinearPalette::canvas);
  return ui::EmptyView();
}

}  // namespace skorvel
