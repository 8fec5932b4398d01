#include "Skorvel/Pages/Flywheel/FlywheelStatusView.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Pages/Flywheel/FlywheelTexts.h"
#include "Skorvel/Pages/Flywheel/FlywheelViewPieces.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using Info = FlywheelStatusView::Info;

namespace {

struct VariantConfig {
  std::string icon;
  ui::Color iconColor;
  std::string title;
  std::string explanation;
  bool usePulse = false;
};

VariantConfig configOf(Info info) {
  const ui::Color faint = Zolva::Color::textFaint;
  switch (info) {
    case Info::noEvalSets:
      return {"tray", faint, "No Eval Sets",
              "Promote traces, issues, or clusters into eval sets to build release protection coverage. Use the "
              "promote action from any trace or cluster view."};
    case Info::evalSetNoCases:
      return {"doc.text", faint, "Empty Eval Set",
              "This eval set has no cases yet. Promote a production trace or issue to add the first case."};
    case Info::noReplayRuns:
      return {"arrow.triangle.2.circlepath", faint, "No Replay Runs",
              "Run a replay evaluation to compare a candidate against a baseline. Replay runs are triggered from the "
              "control plane or CI/CD."};
    case Info::replayInProgress:
      return {"hourglass", faint, "Replay In Progress",
              "A replay run is currently executing. Results will appear here when it completes.", true};
    case Info::comparisonNoRegressions:
      return {"checkmark.circle", Zolva::Color::success, "No Regressions",
              "All cases passed. The candidate matches or improves on the baseline."};
    case Info::noReleaseQuality:
      return {"checkmark.seal", faint, "No Release Quality Summary",
              "Select a completed replay run to generate a release quality summary for decision support."};
  }
  return {};
}

// The symbol, pulsing without end while it is shown.
struct PulsingSymbol {
  std::string icon;
  ui::Color color;
  struct State {
    bool dimmed = false;
  };
  ui::View body(State& s, ui::Context& ctx) const {
    auto st = ctx.state(s);
    return ui::Image(icon)
        .font(ui::Font::system(32))
        .foreground(color)
        .opacity(s.dimmed ? 0.35 : 1.0)
        .animation(Zolva::Motion::pulse(), s.dimmed)
        .onAppear([st] { st.update([](State& v) { v.dimmed = true; }); });
  }
};

ui::View informational(const VariantConfig& config) {
  ui::View icon = config.usePulse ? ui::View(PulsingSymbol{config.icon, config.iconColor})
                                  : ui::Image(config.icon).font(ui::Font::system(32)).foreground(config.iconColor);
  return ui::VStack(ui::HAlign::center, 6,
                    {icon, ui::Text(config.title).font(Zolva::Font::subheading).foreground(Zolva::Color::textMuted),
                     ui::Text(config.explanation)
                         .font(Zolva::Font::caption)
                         .foreground(Zolva::Color::textFaint)
                         .multilineTextAlignment(ui::TextAlignment::center)})
      .frame(ui::FrameBounds{.maxWidth = 280})
      .padding(16)
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
}

}  // namespace

ui::View FlywheelStatusView::body(ui::Context&) const {
  struct Layout {
    ui::View operator()(const ComparisonWithRegressions& v) const {
      return informational({"exclamationmark.triangle", Zolva::Color::error,
                            flywheeltext::counted(v.count, "Regression") + " Detected",
                            "Review each regression to determine if it blocks the release."});
    }
    ui::View operator()(const Loading& v) const {
      return ui::VStack(ui::HAlign::center, 6,
                        {ui::ProgressView(), ui::Text(v.message).font(Zolva::Font::caption).foreground(Zolva::Color::textFaint)})
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    }
    ui::View operator()(const Error& v) const {
      return ui::VStack(ui::HAlign::center, 6,
                        {ui::Image("exclamationmark.triangle").font(ui::Font::system(32)).foreground(Zolva::Color::error),
                         ui::Text("Something went wrong").font(Zolva::Font::subheading).foreground(Zolva::Color::textMuted),
                         ui::Text(v.message)
                             .font(Zolva::Font::caption)
                             .foreground(Zolva::Color::textFaint)
                             .multilineTextAlignment(ui::TextAlignment::center)
                             .frame(ui::FrameBounds{.maxWidth = 280}),
                         v.retryAction ? flywheelview::retryButton(v.retryAction) : ui::EmptyView()})
          .padding(16)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity});
    }
    ui::View operator()(Info info) const { return informational(configOf(info)); }
  };
  return std::visit(Layout{}, variant);
}

}  // namespace skorvel
