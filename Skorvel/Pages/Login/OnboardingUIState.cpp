/*
 * Holds the onboarding rules that the designs share: step order, team size names, the workspace
 * slug and the ready flags. Moves between steps go through onboardingStep(), whose range check
 * stops them at both ends.
 */
#include "Skorvel/Pages/Login/OnboardingUIState.h"

#include <QList>
#include <QString>
#include <QTextBoundaryFinder>

#include "Platform/UI/Animation.h"
#include "Skorvel/Pages/Login/LinearTokens.h"

namespace skorvel {

// Turns a number into a step only within 0 to 3. advance() and back() rely on the nullopt: from
// ready, 3 + 1 = 4 is refused and the step stays.
std::optional<OnboardingStep> onboardingStep(int raw) {
  if (raw < 0 || raw > 3) return std::nullopt;
  return static_cast<OnboardingStep>(raw);
}

std::string_view title(OnboardingStep s) {
  switch (s) {
    case OnboardingStep::welcome: return "Welcome";
    case OnboardingStep::identify: return "Identify";
    case OnboardingStep::workspace: return "Workspace";
    case OnboardingStep::ready: return "Ready";
  }
  return "";
}

std::optional<OnboardingUIState::TeamSize> OnboardingUIState::teamSizeFrom(std::string_view raw) {
  for (TeamSize t : allTeamSizes)
    if (rawValue(t) == raw) return t;
  return std::nullopt;
}

std::string_view OnboardingUIState::rawValue(TeamSize t) {
  switch (t) {
    case TeamSize::solo: return "solo";
    case TeamSize::small: return "small";
    case TeamSize::medium: return "medium";
    case TeamSize::large: return "large";
  }
  return "";
}

std::string_view OnboardingUIState::label(TeamSize t) {
  switch (t) {
    case TeamSize::solo: return "Solo";
    case TeamSize::small: return "2\u201310";
    case TeamSize::medium: return "10\u201350";
    case TeamSize::large: return "50+";
  }
  return "";
}

std::string workspaceSlug(std::string_view name) {
  const QString lowered = QString::fromUtf8(name.data(), qsizetype(name.size())).toLower();
  QString kept;
  kept.reserve(lowered.size());
  // Walks whole code points, not UTF-16 units, so a letter stored as a surrogate pair is tested
  // and kept as one.
  for (char32_t c : lowered.toUcs4()) {
    // Hyphens are neither merged nor trimmed: "My Team 2!" gives "my-team-2", and "A - b" gives
    // "a---b".
    if (c == U' ' || c == U'-') {
      kept.append(QChar('-'));
      continue;
    }
    if (QChar::isLetterOrNumber(c)) kept.append(QString::fromUcs4(&c, 1));
  }
  if (kept.isEmpty()) return "your-workspace";
  return kept.toStdString();
}

std::size_t perceivedCharacterCount(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  // The finder starts at position 0 and returns the end of each cluster, then -1, so an empty text
  // counts 0.
  std::size_t count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

std::string OnboardingUIState::workspaceSlug() const { return skorvel::workspaceSlug(workspaceName.get()); }

void OnboardingUIState::advance() {
  // peek() reads the step without subscribing the caller to it.
  auto next = onboardingStep(skorvel::rawValue(step.peek()) + 1);
  if (!next) return;
  platform::ui::withAnimation(Linear::Motion::standard, [&] { step.set(*next); });
}

void OnboardingUIState::back() {
  auto previous = onboardingStep(skorvel::rawValue(step.peek()) - 1);
  if (!previous) return;
  platform::ui::withAnimation(Linear::Motion::standard, [&] { step.set(*previous); });
}

void OnboardingUIState::setReadyCheck(std::size_t index, bool value) {
  if (index >= 3) return;
  readyChecks.mutate([&](std::array<bool, 3>& flags) { flags[index] = value; });
}

}  // namespace skorvel
