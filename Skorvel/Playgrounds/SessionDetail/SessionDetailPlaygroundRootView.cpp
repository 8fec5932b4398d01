#include "Skorvel/Playgrounds/SessionDetail/SessionDetailPlaygroundRootView.h"

#include <string>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Controls.h"
#include "Skorvel/Pages/MissionControl/SessionDetail/SessionDetailControls.h"
#include "Skorvel/Playgrounds/PlaygroundStage.h"
#include "Skorvel/Playgrounds/PlaygroundVariants.h"
#include "Skorvel/Playgrounds/SessionDetail/ChromeBar.h"

namespace skorvel {

namespace ui = platform::ui;

namespace {

using State = SessionDetailPlaygroundRootView::State;

void setSessionIndex(ui::StateHandle<State> st, std::int64_t index) {
  const State* now = st.get();
  if (!now || now->sessionIndex == index) return;
  ui::withAnimation(ui::Animation::easeInOut(0.18), [&] { st.update([index](State& s) { s.sessionIndex = index; }); });
}

void setVariant(ui::StateHandle<State> st, SessionDetailVariant variant) {
  const State* now = st.get();
  if (!now || now->variant == variant) return;
  playgrounds::withVariantAnimation(0.22, [&] { st.update([variant](State& s) { s.variant = variant; }); });
}

}  // namespace

const SessionDetailPlaygroundFleet& SessionDetailPlaygroundRootView::data() const {
  return fleet ? *fleet : *SessionDetailPlaygroundData::fleet();
}

std::optional<SessionSummary> SessionDetailPlaygroundRootView::currentSession(const State& s) const {
  const auto& ordered = *data().orderedSessions;
  if (ordered.empty()) return std::nullopt;
  const auto count = static_cast<std::int64_t>(ordered.size());
  return ordered[static_cast<std::size_t>((s.sessionIndex % count + count) % count)];
}

std::optional<std::int64_t> SessionDetailPlaygroundRootView::pickSession(const SessionSummary& session) const {
  const auto& ordered = *data().orderedSessions;
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i].id() == session.id()) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

SessionDetailDesignInputs SessionDetailPlaygroundRootView::inputs(const SessionSummary& session,
                                                                  ui::StateHandle<State> st) const {
  const auto& d = data();
  return {.session = session,
          .metrics = d.metrics,
          .notable = d.notable,
          .allSessions = d.allSessions,
          .onClose = [] {},
          .onSelectSession = [root = *this, st](const SessionSummary& picked) {
            if (auto index = root.pickSession(picked)) setSessionIndex(st, *index);
          }};
}

ui::View SessionDetailPlaygroundRootView::keyboardShortcuts(ui::StateHandle<State> st) const {
  const auto count = static_cast<std::int64_t>(data().orderedSessions->size());
  auto step = [st, count](bool forward) {
    return [st, count, forward] {
      const State* now = st.get();
      if (!now || count == 0) return;
      setSessionIndex(st, forward ? ChromeBar::nextIndex(now->sessionIndex, count)
                                  : ChromeBar::previousIndex(now->sessionIndex, count));
    };
  };
  auto hidden = [](ui::View button, char key) {
    return button.keyboardShortcut(ui::KeyEquivalent(key), ui::EventModifiers::none)
        .frame(0, 0)
        .opacity(0)
        .accessibilityHidden();
  };
  return ui::VStack(0, {hidden(ui::Button("", step(false)), ','), hidden(ui::Button("", step(true)), '.')});
}

ui::View SessionDetailPlaygroundRootView::body(State& s, ui::Context& ctx) const {
  auto st = ctx.state(s);
  const auto& d = data();
  const auto session = currentSession(s);
  const auto count = static_cast<std::int64_t>(d.orderedSessions->size());

  // Without sessions there is nothing to show but the chrome.
  ui::View design = ui::Color_(ui::Color::black());
  if (session) {
    const std::string identity = std::string(rawValue(s.variant)) + "-" + session->id();
    design = ui::View(SessionDetailModalShell{sessionDetailDesign(s.variant, inputs(*session, st))})
                 .transition(ui::Transition::opacity().combined(ui::Transition::move(ui::Edge::top)))
                 .id(identity);
  }
  ChromeBar bar{.variant = {[st] { return st.get() ? st.get()->variant : SessionDetailVariant::vitals; },
                            [st](SessionDetailVariant v) { setVariant(st, v); }},
                .sessionIndex = {[st] { return st.get() ? st.get()->sessionIndex : 0; },
                                 [st](std::int64_t i) { setSessionIndex(st, i); }},
                .sessionCount = count,
                .currentSession = session};
  ui::View root = ui::ZStack(ui::Alignment::center(), {
                                 playgrounds::playgroundStage(design, ui::VerticalEdge::top, ui::View(std::move(bar)), 8, 8,
                                                              playgrounds::crossFadedDesign(sessionDetailDesignBackdrop(s.variant),
                                                                                            rawValue(s.variant))),
                                 keyboardShortcuts(st),
                             })
                      .frame(ui::FrameBounds{.maxWidth = ui::infinity, .maxHeight = ui::infinity})
                      .background(ui::Color_(ui::Color::black()));
  playgrounds::PlaygroundKeys keys{.count = kAllSessionDetailVariants.size(),
                                   .digitPositions = kAllSessionDetailVariants.size(),
                                   .arrows = false,
                                   .select = [st](std::size_t index) { setVariant(st, kAllSessionDetailVariants[index]); },
                                   .step = {}};
  return playgrounds::withPlaygroundKeys(std::move(root), std::move(keys));
}

}  // namespace skorvel
