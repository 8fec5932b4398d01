#include "Skorvel/Pages/Dashboard/DashboardFirstTraceOnboardingView.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Host/PlatformWords.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/KeyedPicture.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Skorvel/App/BuildSettings.h"
#include "Skorvel/Pages/Dashboard/Components/DashboardFirstTraceValidationRow.h"
#include "Skorvel/Pages/Dashboard/Components/FleetOnboardingButtonStyle.h"
#include "Skorvel/Pages/Dashboard/Model/DashboardFirstTraceOnboardingStepPlan.h"
#include "Skorvel/Theme/FilmGrainModifiers.h"
#include "Skorvel/Theme/Zolva.h"

namespace skorvel {

namespace ui = platform::ui;
using ui::FontWeight;
using ui::HAlign;
using ui::VAlign;
using Phase = DashboardFirstTraceReadiness::Phase;
using Step = DashboardFirstTraceOnboardingStepPlan::Step;
using StepState = Step::State;

namespace {

ui::Font sys(double size, FontWeight w = FontWeight::regular) { return ui::Font::system(size, w); }
ui::Color white(double a) { return ui::Color::white(1, a); }

// What the backdrop shows: black under observatory grain of 0.016.
constexpr std::uint64_t kBackdropKey = 0x0b5e'0016;

constexpr double kHeaderPaddingY = 18;
constexpr double kIndicatorHeight = 18;  // the tallest part of the header's row
constexpr double kFlowMaxWidth = 920;
constexpr double kFlowPaddingX = 44;
// Wide enough for the longest state label ("CURRENT", "WAITING") in its font.
constexpr double kStatusColumnWidth = 56;

constexpr const char* kIntroTitle = "First Trace Setup";
constexpr const char* kIntroText =
    "Follow these steps in order. ZolvaViewer will keep listening, validate the first real trace, then move into Fleet when the trace can be rendered.";
constexpr double kIntroTextMaxWidth = 680;
constexpr double kMarkerColumnWidth = 34;
constexpr double kCardSpacing = 18;
constexpr double kPanelPadding = 16;
constexpr double kCodePadding = 12;

std::string_view installDetailTitle() {
  return platform::host::hostIsMacOS ? "Add the Swift package" : "Point your OpenTelemetry exporter here";
}
std::string_view installDetailText() {
  return platform::host::hostIsMacOS
             ? "Install Zolva in the app you want to observe. This step stays active until a device is discovered or a trace arrives."
             : "Set these in the environment of the app you want to observe: any OpenTelemetry SDK reads them. This step stays active until a device is discovered or a trace arrives.";
}

// The height `text` takes in `font` at `width` (unbounded when nothing), as the screen lays it out.
double textHeight(std::string_view text, const ui::Font& font, std::optional<double> width, double lineSpacing = 0) {
  ui::TextOptions options;
  options.font = font;
  options.lineSpacing = lineSpacing;
  return ui::layoutText(QString::fromUtf8(text.data(), qsizetype(text.size())), options, width, std::nullopt)->size.height;
}

const char* phaseText(Phase phase) {
  switch (phase) {
    case Phase::setup: return "SETUP";
    case Phase::listening: return "LISTENING";
    case Phase::validating: return "VALIDATING";
    case Phase::ready: return "READY";
  }
  return "SETUP";
}

struct StepLook {
  ui::Color tint;
  const char* label;
  const char* symbol;
};

StepLook stepLook(const Step& step, ui::Color cyan) {
  switch (step.state) {
    case StepState::complete: return {Zolva::Color::success, "DONE", "checkmark"};
    case StepState::current: return {cyan, "CURRENT", step.isExpanded ? "arrow.right" : "circle"};
    case StepState::waiting: return {white(0.42), "WAITING", "clock"};
    case StepState::warning: return {Zolva::Color::warning, "WARN", "exclamationmark"};
    case StepState::failed: return {Zolva::Color::error, "FAILED", "xmark"};
  }
  return {white(0.42), "WAITING", "clock"};
}

}  // namespace

std::string DashboardFirstTraceOnboardingView::packageDependencyLine() {
  return std::string(".package(url: \"") + buildsettings::sdkPackageURL + "\", from: \"0.3.0\")";
}

std::string DashboardFirstTraceOnboardingView::sdkEnvironment(const std::string& endpoint) {
  // The SDKs add /v1/traces to the base address themselves.
  constexpr std::string_view tracesPath = "/v1/traces";
  std::string_view base = endpoint;
  if (base.ends_with(tracesPath)) base.remove_suffix(tracesPath.size());
  return "OTEL_EXPORTER_OTLP_ENDPOINT=" + std::string(base) + "\nOTEL_EXPORTER_OTLP_PROTOCOL=http/protobuf";
}

std::string DashboardFirstTraceOnboardingView::exporterSettings(const std::string& endpoint) {
  // The traces variable takes the full address; the general one would get /v1/traces added again.
  return "OTEL_EXPORTER_OTLP_TRACES_ENDPOINT=" + endpoint + "\nOTEL_TRACES_EXPORTER=otlp";
}

DashboardFirstTraceOnboardingView::Landmarks DashboardFirstTraceOnboardingView::landmarks(double width) {
  // The labels end each step's title row, at the trailing edge of the step flow.
  const double statusMaxX = kFlowPaddingX + std::clamp(width - 2 * kFlowPaddingX, 0.0, kFlowMaxWidth);
  const double flowWidth = statusMaxX - kFlowPaddingX;
  const double headerHeight = 2 * kHeaderPaddingY + kIndicatorHeight + 1;
  // Down the step flow to the install step's code block, open at a fresh start: the intro, the
  // step's title row, then its panel's detail above the block.
  const auto firstStep = DashboardFirstTraceOnboardingStepPlan::resolve(DashboardFirstTraceReadiness{}).steps.front();
  const double panelWidth = std::max(0.0, flowWidth - kMarkerColumnWidth - kCardSpacing - 2 * kPanelPadding);
  const double intro = textHeight(kIntroTitle, sys(30, FontWeight::semibold), std::nullopt) + 10 +
                       textHeight(kIntroText, sys(13), std::min(kIntroTextMaxWidth, flowWidth), 4);
  const double titleRow = textHeight(firstStep.title, sys(18, FontWeight::semibold), std::nullopt) + 4 +
                          textHeight(firstStep.subtitle, sys(12), std::nullopt);
  const double detail = textHeight(installDetailTitle(), sys(13, FontWeight::semibold), std::nullopt) + 4 +
                        textHeight(installDetailText(), sys(12), panelWidth, 3);
  const std::string code = platform::host::hostIsMacOS ? packageDependencyLine() : sdkEnvironment("http://localhost:4318/v1/traces");
  const double codeTop = headerHeight + 38 + intro + 28 + titleRow + 14 + kPanelPadding + detail + 14;
  const double codeHeight = 2 * kCodePadding + textHeight(code, ui::Font::monospaced(11), panelWidth - 2 * kCodePadding);
  const double codeMinX = kFlowPaddingX + kMarkerColumnWidth + kCardSpacing + kPanelPadding;
  return {headerHeight,
          std::max(0.0, statusMaxX - kStatusColumnWidth),
          statusMaxX,
          {codeMinX, codeTop, std::max(0.0, statusMaxX - kPanelPadding - codeMinX), codeHeight}};
}

ui::View DashboardFirstTraceOnboardingView::body(ui::Context& ctx) const {
  const auto plan = DashboardFirstTraceOnboardingStepPlan::resolve(readiness);
  ui::ViewHost* host = &ctx.host;

  const bool active = readiness.phase != Phase::setup;
  auto indicator = [&] {
    return ui::ZStack({ui::Circle().strokeBorder(active ? cyan.opacity(0.45) : white(0.2), 1).frame(16, 16),
                       ui::Image(active ? "dot.radiowaves.up.forward" : "circle.dotted")
                           .font(sys(10, FontWeight::semibold))
                           .foreground(active ? cyan : white(0.35))
                           .frame(14, 14)})
        .frame(28, kIndicatorHeight);
  };
  auto detail = [](const std::string& title, const std::string& text) {
    return ui::VStack(HAlign::leading, 4,
                      {ui::Text(title).font(sys(13, FontWeight::semibold)).foreground(ui::Color::white()),
                       ui::Text(text).font(sys(12)).foreground(white(0.52)).lineSpacing(3).fixedSize(false, true)});
  };
  auto codeBlock = [this](const std::string& code) {
    // Its own height, every line: the steps' stack would otherwise squeeze it to one.
    return ui::Text(code)
        .font(ui::Font::monospaced(11))
        .foreground(white(0.72))
        .fixedSize(false, true)
        .textSelection(true)
        .padding(12)
        .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
        .background(white(0.035))
        .clipShape(ui::RoundedRectangle(6))
        .overlay(ui::RoundedRectangle(6).strokeBorder(ruleStrong, 1));
  };

  auto expandedContent = [&](const Step& step) -> ui::View {
    ui::Views parts;
    switch (step.kind) {
      case Step::Kind::installSDK:
        if (platform::host::hostIsMacOS) {
          parts = {detail(std::string(installDetailTitle()), std::string(installDetailText())), codeBlock(packageDependencyLine())};
        } else {
          const std::string lines = sdkEnvironment(readiness.endpoint);
          parts = {detail(std::string(installDetailTitle()), std::string(installDetailText())),
                   codeBlock(lines),
                   ui::Button(ui::HStack(VAlign::center, 6, {ui::Image("doc.on.doc"), ui::Text("Copy")}),
                              [host, lines] { host->setPasteboard(lines); })
                       .buttonStyle(FleetOnboardingButtonStyle(false))
                       .accessibilityLabel("Copy")};
        }
        break;
      case Step::Kind::configureExporter: {
        ui::Views actions{ui::Button(ui::HStack(VAlign::center, 6, {ui::Image("doc.on.doc"), ui::Text("Copy Endpoint")}),
                                     [host, endpoint = readiness.endpoint] { host->setPasteboard(endpoint); })
                              .buttonStyle(FleetOnboardingButtonStyle(false))
                              .accessibilityLabel("Copy Endpoint")};
        bool needsStart = false;
        for (const auto& c : readiness.checks)
          if (c.kind == DashboardFirstTraceReadiness::CheckKind::receiver) {
            needsStart = c.status == DashboardFirstTraceReadiness::CheckStatus::actionRequired;
            break;
          }
        if (needsStart)
          actions.push_back(ui::Button(ui::HStack(VAlign::center, 6, {ui::Image("dot.radiowaves.up.forward"), ui::Text("Start Receiver")}),
                                       onStartReceiver)
                                .buttonStyle(FleetOnboardingButtonStyle(true))
                                .accessibilityLabel("Start Receiver"));
        parts = {detail("Point traces at this receiver",
                        "Use the Zolva SDK exporter or a generic OTLP exporter. The receiver endpoint is live app state, not a hardcoded sample."),
                 ui::VStack(HAlign::leading, 8,
                            {ui::Text("ENDPOINT").font(ui::Font::monospaced(10, FontWeight::semibold)).tracking(1.5).foreground(white(0.45)),
                             ui::Text(readiness.endpoint).font(ui::Font::monospaced(13, FontWeight::medium)).foreground(ui::Color::white()).textSelection(true).lineLimit(2)}),
                 ui::HStack(VAlign::center, 10, std::move(actions)), codeBlock(exporterSettings(readiness.endpoint))};
        break;
      }
      case Step::Kind::runInference:
        parts = {detail("Run one real model call",
                        "Launch the instrumented app and trigger one inference, agent run, or tool call. ZolvaViewer will reload when the receiver writes a trace."),
                 ui::HStack(VAlign::center, 10,
                            {indicator(), ui::Text(readiness.receiverSummary).font(sys(12, FontWeight::medium)).foreground(white(0.66)), ui::Spacer()})
                     .padding(12)
                     .background(white(0.032))
                     .clipShape(ui::RoundedRectangle(6))
                     .overlay(ui::RoundedRectangle(6).strokeBorder(ruleStrong, 1))};
        break;
      case Step::Kind::validateTrace: {
        for (const auto& check : readiness.checks) parts.push_back(ui::View(DashboardFirstTraceValidationRow{check}));
        if (auto warning = readiness.metadataWarning())
          parts.push_back(ui::HStack(VAlign::firstTextBaseline, 6,
                                     {ui::Image("exclamationmark.triangle"), ui::Text(warning->detail).lineSpacing(3)})
                              .font(sys(12))
                              .foreground(Zolva::Color::warning)
                              .padding(ui::Edge::top, 4));
        if (readiness.firstTraceName) {
          ui::Views summary{ui::Text("FIRST TRACE").font(ui::Font::monospaced(10, FontWeight::semibold)).tracking(1.5).foreground(white(0.45)),
                            ui::Text(*readiness.firstTraceName).font(sys(13, FontWeight::semibold)).foreground(ui::Color::white())};
          if (readiness.firstTraceID)
            summary.push_back(ui::Text(*readiness.firstTraceID).font(ui::Font::monospaced(10)).foreground(white(0.45)).lineLimit(1).truncationMode(ui::TruncationMode::middle).cutsOnPurpose());
          parts.push_back(ui::VStack(HAlign::leading, 6, std::move(summary)).padding(ui::Edge::top, 4));
        }
        break;
      }
    }
    return ui::VStack(HAlign::leading, 14, std::move(parts));
  };

  auto stepCard = [&](const Step& step, bool isLast) {
    const StepLook look = stepLook(step, cyan);
    ui::Views marker{ui::ZStack({ui::Circle().fill(step.isExpanded ? look.tint.opacity(0.1) : ui::Color::clear()).frame(26, 26),
                                 ui::Circle().strokeBorder(look.tint.opacity(step.isExpanded ? 0.75 : 0.35), 1).frame(26, 26),
                                 ui::Image(look.symbol).font(sys(11, FontWeight::semibold)).foreground(look.tint)})
                         .accessibilityHidden()};
    ui::Views content{ui::HStack(VAlign::firstTextBaseline, 12,
                                 {ui::Text(step.number).font(ui::Font::monospaced(10, FontWeight::semibold)).tracking(1.2).foreground(look.tint),
                                  ui::VStack(HAlign::leading, 4,
                                             {ui::Text(step.title).font(sys(18, FontWeight::semibold)).foreground(ui::Color::white()),
                                              ui::Text(step.subtitle).font(sys(12)).foreground(white(0.5))}),
                                  ui::Spacer(),
                                  ui::Text(look.label).font(ui::Font::monospaced(9, FontWeight::semibold)).tracking(1.2).foreground(look.tint)})};
    if (step.isExpanded)
      content.push_back(expandedContent(step)
                            .padding(16)
                            .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
                            .background(white(0.028))
                            .clipShape(ui::RoundedRectangle(8))
                            .overlay(ui::RoundedRectangle(8).strokeBorder(look.tint.opacity(0.26), 1)));
    ui::View card = ui::HStack(VAlign::top, 18,
                               {ui::VStack(HAlign::center, 10, std::move(marker)).frame(34, std::nullopt, ui::Alignment::top()),
                                ui::VStack(HAlign::leading, 14, std::move(content)).padding(ui::Edge::bottom, isLast ? 0 : 30)});
    // The connector runs from under the marker down the card's whole height, through the space
    // below it, to the next card's marker.
    if (!isLast)
      card = card.background(ui::Rectangle()
                                 .fill(step.state == StepState::complete ? cyan.opacity(0.45) : ruleStrong)
                                 .frame(ui::FrameBounds{.minWidth = 1, .maxWidth = 1, .maxHeight = ui::infinity})
                                 .padding(ui::EdgeInsets{36, 16.5, 0, 0})
                                 .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()}),
                             ui::Alignment::topLeading());
    return card.id(static_cast<std::uint64_t>(step.kind));
  };

  ui::Views steps;
  for (std::size_t i = 0; i < plan.steps.size(); ++i) steps.push_back(stepCard(plan.steps[i], i + 1 == plan.steps.size()));

  ui::View header =
      ui::HStack(VAlign::center, 14,
                 {ui::HStack(VAlign::center, 8,
                             {ui::Image("scope").font(sys(13, FontWeight::semibold)).foreground(ui::Color::white()).accessibilityHidden(),
                              ui::Text("Mission Control").font(sys(13, FontWeight::semibold)).foreground(ui::Color::white()),
                              ui::Text("/").font(sys(13)).foreground(white(0.25)),
                              ui::Text("First Trace").font(sys(13)).foreground(white(0.55))}),
                  ui::Spacer(),
                  ui::Text(phaseText(readiness.phase)).font(ui::Font::monospaced(10, FontWeight::semibold)).tracking(1.5).foreground(cyan),
                  ui::Rectangle().fill(rule).frame(1, 14),
                  ui::HStack(VAlign::center, 8,
                             {indicator(), ui::Text(readiness.receiverSummary).font(sys(11, FontWeight::medium)).foreground(white(0.65)).lineLimit(1)})
                      .accessibilityCombine()
                      .accessibilityLabel(readiness.receiverSummary)})
          .padding(40, kHeaderPaddingY);

  ui::View flow =
      ui::VStack(HAlign::leading, 28,
                 {ui::VStack(HAlign::leading, 10,
                             {ui::Text(kIntroTitle).font(sys(30, FontWeight::semibold)).foreground(ui::Color::white()),
                              ui::Text(kIntroText)
                                  .font(sys(13))
                                  .foreground(white(0.58))
                                  .lineSpacing(4)
                                  .frame(ui::FrameBounds{.maxWidth = kIntroTextMaxWidth, .alignment = ui::Alignment::leading()})}),
                  ui::VStack(HAlign::leading, 0, std::move(steps))})
          .frame(ui::FrameBounds{.maxWidth = kFlowMaxWidth, .alignment = ui::Alignment::topLeading()})
          .padding(kFlowPaddingX, 38)
          .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::topLeading()});

  return ui::VStack(HAlign::leading, 0,
                    {header, ui::Rectangle().fill(rule).frame(std::nullopt, 1),
                     ui::ScrollView(flow, ui::ScrollAxes::vertical, false)
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})})
      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()})
      // The grained backdrop never changes: its pixels are kept and copied.
      .background(ui::keyedPicture(kBackdropKey, observatoryGrain(ui::Color_(ui::Color::black()), 0.016)));
}

}  // namespace skorvel
