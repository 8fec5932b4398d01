#include "Skorvel/Pages/MissionControl/SessionDetail/VitalsSessionDetailView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <QPainter>
#include <fmt/format.h>

#include "Platform/Concurrency/Task.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Scroll.h"
#include "Platform/UI/Shape.h"
#include "Platform/UI/Text.h"
#include "Skorvel/Components/LinearProductionChrome.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailParts.h"
#include "Skorvel/Services/GenAIMessages.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"
#include "Skorvel/Services/ToolCallPayload.h"

namespace skorvel {

namespace ui = platform::ui;
namespace cc = platform::concurrency;
namespace tk = zolva::tracekit;
using namespace sessiondetail;
using State = VitalsSessionDetailView::State;

namespace {

int weight(VitalsSessionDetailView::Severity s) {
  switch (s) {
    case VitalsSessionDetailView::Severity::nominal: return 0;
    case VitalsSessionDetailView::Severity::warning: return 1;
    case VitalsSessionDetailView::Severity::critical: return 2;
  }
  return 0;
}

template <class T>
std::shared_ptr<const T> orEmpty(const std::shared_ptr<const T>& p) {
  static const auto empty = std::make_shared<const T>();
  return p ? p : empty;
}

cc::Task<void> prepare(ui::StateHandle<State> st, VitalsSessionDetailView view, std::string key) {
  st.update([](State& s) { s.isPreparingRenderModel = true; });
  auto job = [session = view.session, metrics = orEmpty(view.metrics), notable = orEmpty(view.notable),
              all = orEmpty(view.allSessions), build = view.build] {
    return std::make_shared<const SessionDetailRenderModel>(build ? build(session, *metrics, *notable, *all)
                                                                  : SessionDetailRenderModel::make(session, *metrics, *notable, *all));
  };
  // A cancelled run throws here and drops the value; the build itself runs to its end.
  auto model = co_await cc::runOnWorker(std::move(job));
  // A build for inputs that changed meanwhile is dropped; the build for the current key clears
  // the preparing flag.
  const State* now = st.get();
  if (!now || now->currentRenderModelKey != key) co_return;
  ui::withAnimation(std::nullopt, [&] {
    st.update([&](State& s) {
      s.renderModel = model;
      s.loadedRenderModelKey = key;
      s.isPreparingRenderModel = false;
      s.selectedSpanID = model->rootSpan ? std::optional(model->rootSpan->spanId.text()) : std::nullopt;
      s.flashSpanID.reset();
      s.showAllAttributes = false;
      s.showContextAttributes = false;
    });
  });
}

cc::Task<void> clearCopied(ui::StateHandle<State> st, std::string label, double seconds, bool animate) {
  co_await cc::sleepFor(std::chrono::duration_cast<cc::Duration>(std::chrono::duration<double>(seconds)));
  ui::withAnimation(animate ? std::optional(ui::Animation::easeInOut(0.22)) : std::nullopt, [&] {
    st.update([&](State& s) {
      if (s.copiedItem == label) s.copiedItem.reset();
    });
  });
}

ui::View preparingCard() {
  return ui::VStack(ui::HAlign::center, 10,
                    {ui::ProgressView().scaleEffect(0.85),
                     ui::Text("Preparing session\u2026").font(tok::microFont()).tracking(0.8).foreground(tok::textMuted)})
      .padding(18)
      .background(tok::surface.opacity(0.94), ui::RoundedRectangle(6))
      .overlay(ui::RoundedRectangle(6).strokeBorder(tok::ruleStrong, 1));
}

// The severity glow spreading from near the top-leading corner over the page. Past its radius
// the gradient is clear, so only the square around its circle is filled: the same pixels as
// filling the whole page, at a third of the cost.
ui::View severityGlow(ui::Color tint) {
  return ui::Canvas([tint](ui::GraphicsContext& g, ui::Size size) {
           const ui::RadialGradient gradient{ui::Gradient({{tint.opacity(0.06), 0}, {ui::Color::clear(), 1}}), ui::UnitPoint{0.05, 0}, 0, 600};
           const ui::Rect page(0, 0, size.width, size.height);
           const ui::Point c = gradient.center.in(page);
           const double reach = gradient.endRadius + 1;
           const double x0 = std::max(0.0, std::floor(c.x - reach)), y0 = std::max(0.0, std::floor(c.y - reach));
           const double x1 = std::min(size.width, std::ceil(c.x + reach)), y1 = std::min(size.height, std::ceil(c.y + reach));
           if (x1 <= x0 || y1 <= y0) return;
           QPainterPath square;
           square.addRect(x0, y0, x1 - x0, y1 - y0);
           g.painter().fillPath(square, ui::ShapeStyle(gradient).brush(page, ui::Color::clear(), g.painter()));
         })
      .allowsHitTesting(false);
}

ui::View band() { return ui::Rectangle().fill(tok::rule).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 1, .maxHeight = 1}); }

}  // namespace

namespace sessiondetail {

ui::Color tok::severityColor(ObservatoryThresholdSeverity severity) {
  switch (severity) {
    case ObservatoryThresholdSeverity::warning: return amber;
    case ObservatoryThresholdSeverity::critical: return critical;
    case ObservatoryThresholdSeverity::nominal: break;
  }
  return cyan;
}

ui::View entranceFade(ui::View content, int stage, bool hasAppeared, bool reduceMotion) {
  if (reduceMotion) return content;
  return content.opacity(hasAppeared ? 1 : 0)
      .offset(0, hasAppeared ? 0 : 8)
      .animation(ui::Animation::easeOut(0.32).delay(0.09 * stage), ui::AnyValue(hasAppeared));
}

std::string countText(std::size_t n, const char* unit) { return fmt::format("{} {}{}", n, unit, n == 1 ? "" : "s"); }

}  // namespace sessiondetail

std::string VitalsSessionDetailView::renderModelKey() const {
  const auto m = orEmpty(metrics);
  return fmt::format("{}|{}|{}|{}|{}|{}|{}", session.id(), session.spanCount, session.errorCount, m->activeIncidents.size(),
                     m->runtimeBreakdown.size(), notable ? notable->size() : 0, allSessions ? allSessions->size() : 0);
}

const VitalsSessionDetailView::RenderModelPtr& VitalsSessionDetailView::currentRenderModelPtr(const State& s) const {
  if (s.loadedRenderModelKey && *s.loadedRenderModelKey == renderModelKey() && s.renderModel) return s.renderModel;
  return SessionDetailRenderModel::placeholder();
}

bool VitalsSessionDetailView::isRenderModelLoading(const State& s) const {
  return s.isPreparingRenderModel || !s.loadedRenderModelKey || *s.loadedRenderModelKey != renderModelKey();
}

VitalsSessionDetailView::Severity VitalsSessionDetailView::sessionSeverity(const SessionSummary& session) {
  const Severity grades[] = {FleetScreenFigures::ttftGrade(session.ttft), FleetScreenFigures::e2eGrade(session.e2e),
                             session.errorCount >= 3   ? Severity::critical
                             : session.errorCount >= 1 ? Severity::warning
                                                       : Severity::nominal};
  Severity worst = Severity::nominal;
  for (Severity g : grades)
    if (weight(g) > weight(worst)) worst = g;
  return worst;
}

const tk::TelemetrySpan* VitalsSessionDetailView::attributesSpan(const SessionDetailRenderModel& model,
                                                                 const std::optional<std::string>& selectedSpanID) {
  // The trace's own index finds the span; the placeholder has no trace and no spans.
  if (selectedSpanID && model.trace)
    if (auto wanted = tk::TelemetrySpanId::fromText(*selectedSpanID))
      if (const auto* span = model.trace->span(*wanted)) return span;
  return model.rootSpan;
}

std::vector<SessionAttributeRow> VitalsSessionDetailView::attributesList(const SessionDetailRenderModel& model,
                                                                         const tk::TelemetrySpan* span, bool showAll) {
  if (!span) return {};
  return model.spanAttributesLists.rows(span->spanId, showAll ? SpanAttributeRows::all : collapsedAttributeRows);
}

VitalsSessionDetailView::ContextTexts VitalsSessionDetailView::contextTexts(const SessionDetailRenderModel& model,
                                                                           const tk::TelemetrySpan* span) {
  if (!span) return {};
  using A = TraceTelemetryAttributes;
  const auto& a = span->attributes;
  ContextTexts t;
  const auto messages = GenAIMessageReader::read(*span);
  t.prompt = messages.lastUserText();
  t.thinking = A::stringValue(a, A::thinkingTextKeys);
  t.output = messages.lastOutputText();
  // The root span stands for the whole session: where it holds no messages of its own (an agent
  // run's root), the session's first question and last answer are shown.
  if (span == model.rootSpan) {
    if (!t.prompt) t.prompt = model.contextPromptText;
    if (!t.output) t.output = model.contextOutputText;
  }
  t.toolName = A::stringValue(a, A::toolNameKeys);
  if (!t.toolName) t.toolName = A::fallbackToolName(*span);
  t.toolInput = ToolCallPayload::input(a, A::toolInputKeys);
  t.toolOutput = ToolCallPayload::output(a, A::toolOutputKeys);
  return t;
}

std::string VitalsSessionDetailView::traceIDText(const SessionSummary& session) {
  const tk::TelemetryTraceId& id = session.trace.traceId();
  return id == tk::TelemetryTraceId{} ? session.id() : id.text();
}

std::string VitalsSessionDetailView::shortTraceID(const std::string& traceID) {
  std::string out;
  for (char c : traceID)
    if (c != '-') out += c;
  if (out.size() > 8) out.resize(8);
  return out;
}

ui::View VitalsSessionDetailView::body(State& s, ui::Context& ctx) const {
  const bool reduceMotion = ctx.env().reduceMotion;
  auto st = ctx.state(s);
  auto* followUp = ctx.environmentIfPresent<SessionFollowUpStore>();
  ui::ViewHost* host = &ctx.host;
  const std::string key = renderModelKey();
  s.currentRenderModelKey = key;
  const RenderModelPtr modelPtr = currentRenderModelPtr(s);
  const SessionDetailRenderModel& model = *modelPtr;

  Frame f{.view = *this, .s = s, .st = st, .model = model, .modelPtr = modelPtr};
  f.reduceMotion = reduceMotion;
  f.followUp = followUp;
  f.marked = followUp && followUp->isMarked(session.id());
  f.now = platform::foundation::currentDate();
  f.attributesSpan = attributesSpan(model, s.selectedSpanID);
  f.attributesList = attributesList(model, f.attributesSpan, s.showAllAttributes);
  f.texts = contextTexts(model, f.attributesSpan);
  f.severity = sessionSeverity(session);
  f.copy = [st, host, reduceMotion](const std::string& value, const std::string& label) {
    host->setPasteboard(value);
    ui::withAnimation(reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(0.22)),
                      [&] { st.update([&](State& v) { v.copiedItem = label; }); });
    cc::spawn(cc::mainExecutor(), clearCopied(st, label, reduceMotion ? 0 : copyConfirmationSeconds, !reduceMotion));
  };
  f.jumpToSpan = [st](const std::string& id) {
    const State* cur = st.get();
    if (!cur || cur->selectedSpanID == id) return;
    st.update([&](State& v) { v.selectedSpanID = id; });
  };

  ui::View title = entranceFade(titleStrip(f), 0, s.hasAppearedFully, reduceMotion);
  ui::View hero = entranceFade(
      ui::HStack(ui::VAlign::center, 0, {heroBand(f)}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 200, .maxHeight = 200}), 1,
      s.hasAppearedFully, reduceMotion);
  ui::View lifeline = entranceFade(
      ui::VStack(ui::HAlign::leading, 0, {spanTimelineBand(f)}).frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = 200, .maxHeight = 200}),
      2, s.hasAppearedFully, reduceMotion);
  ui::View trio = ui::HStack(ui::VAlign::center, 0, {detailTrio(f)});
  ui::View footer = entranceFade(footerStrip(f), 3, s.hasAppearedFully, reduceMotion);
  // The trio takes all the height the bands leave; in a window too short to leave it room for
  // its toolbar and a few rows, the regions scroll with the trio at that least height.
  ui::View regions = ui::GeometryReader([title, hero, lifeline, trio, footer](ui::Size size) {
    const bool roomy = size.height - bandsHeight >= trioMinimumHeight;
    ui::View stack = ui::VStack(ui::HAlign::leading, 0,
                                {title, band(), hero, band(), lifeline, band(),
                                 trio.frame(ui::FrameBounds{.maxWidth = ui::infinity, .minHeight = roomy ? 0 : trioMinimumHeight,
                                                            .maxHeight = roomy ? ui::infinity : trioMinimumHeight}),
                                 band(), footer});
    if (roomy) return stack;
    return ui::ScrollView(stack.frame(size.width, std::nullopt), ui::ScrollAxes::vertical, true);
  });

  const auto overlayTransition = reduceMotion ? ui::Transition::opacity()
                                              : ui::Transition::move(ui::Edge::top).combined(ui::Transition::opacity());
  ui::Views layers{regions};
  if (s.showHelpOverlay)
    layers.push_back(helpOverlay(f).padding(ui::EdgeInsets{80, 0, 0, 22}).transition(overlayTransition));
  if (s.copiedItem) {
    layers.push_back(ui::View(LinearToast{"checkmark.circle.fill", *s.copiedItem == "trace" ? "Copied trace ID" : "Copied", tok::good})
                         .padding(ui::EdgeInsets{80, 0, 0, 0})
                         .frame(ui::FrameBounds{.maxWidth = ui::infinity, .alignment = ui::Alignment::top()})
                         .transition(overlayTransition));
  }
  std::optional<ui::Animation> overlayAnimation;
  if (!reduceMotion) overlayAnimation = ui::Animation::easeInOut(0.22);
  ui::View content = ui::ZStack(ui::Alignment::topTrailing(), std::move(layers))
                         .animation(overlayAnimation, ui::AnyValue(std::pair(s.showHelpOverlay, s.copiedItem)));

  ui::View page = ui::View(LinearRouteCanvas{tok::canvas, false, 0.012, content})
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity, .alignment = ui::Alignment::topLeading()});
  ui::Views stack{page, severityGlow(tok::severityColor(f.severity))};
  if (isRenderModelLoading(s)) stack.push_back(preparingCard());

  auto view = *this;
  return ui::ZStack(std::move(stack))
      .focusable()
      .focused(ctx.binding(s, &State::screenFocused))
      .onKeyPress([st, reduceMotion](const ui::KeyPress& k) {
        if (k.phase == ui::KeyPhase::up) return ui::KeyResult::ignored;
        const std::optional<ui::Animation> anim =
            reduceMotion ? std::nullopt : std::optional(ui::Animation::easeInOut(0.18));
        if (k.characters == "?") {
          ui::withAnimation(anim, [&] { st.update([](State& v) { v.showHelpOverlay = !v.showHelpOverlay; }); });
          return ui::KeyResult::handled;
        }
        if (k.characters == "/") {
          ui::withAnimation(anim, [&] { st.update([](State& v) { v.spanFilterFocused = true; }); });
          st.update([](State& v) { v.spanFilterFocus = true; });
          return ui::KeyResult::handled;
        }
        return ui::KeyResult::ignored;
      })
      .onAppear([st] {
        st.update([](State& v) {
          v.hasAppearedFully = true;
          v.screenFocused = true;
        });
      })
      .task(ui::AnyValue(key), [st, view, key] { return prepare(st, view, key); });
}

}  // namespace skorvel
