/*
 * Counts the traces in a folder, holds a signed-in session in memory and draws both as a short
 * column of text. Changes go through the tracked members: a reload or a persisted session sets
 * them, and the root view reads them back through the getters each time its body is built. The
 * folder value has to be set before a reload, because the reload lists whatever folder it finds
 * there.
 */
#include "Skorvel/App/ShellStandIns.h"

#include <fmt/format.h>

#include <memory>

#include "Platform/Concurrency/Executor.h"
#include "Platform/Concurrency/WorkerPool.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/UI.h"
#include "Skorvel/App/AppSettings.h"
#include "Skorvel/Theme/Zolva.h"
#include "Skorvel/Theme/ZolvaThemeManager.h"
#include "ZolvaTraceKit/TraceLoader.h"

namespace skorvel::standin {

using namespace platform::ui;

AppState::AppState(std::optional<std::size_t> demoTraceCount) {
  tracesDirectory_.set(AppSettings::tracesDirectoryURL());
  // The test is for presence, not for the number: a demo count of 0 still means demo mode with
  // nothing loaded.
  if (demoTraceCount) {
    isDemoMode_.set(true);
    traceCount_.set(*demoTraceCount);
    return;
  }
  // Watching creates the folder, so the load that follows has something to list on a first start.
  if (AppSettings::isWatchingTracesDirectory()) startWatching();
  requestReload(true);
}

// The argument is ignored, as this version has no pagination and asks for one page each time. Demo
// mode returns before the counter moves.
void AppState::requestReload(bool) {
  if (isDemoMode()) return;
  reloadCount_.set(reloadCount_.peek() + 1);
  // Counted on the spot: the real model loads on a background queue.
  zolva::tracekit::TraceLoader loader{zolva::tracekit::TraceFileLocator{tracesDirectory_.peek()}, {}, {}};
  auto result = loader.loadTracesWithFailures(AppSettings::tracePageSize());
  // A failed listing shows as zero traces with a message; a successful one clears the message of
  // an earlier failure.
  traceCount_.set(result ? result->traces.size() : 0);
  errorMessage_.set(result ? "" : "Could not list the traces folder.");
}

void AppState::configureTracesDirectory(const std::filesystem::path& folder) {
  AppSettings::setTracesDirectoryPath(folder.string());
  tracesDirectory_.set(folder);
  requestReload(true);
}

void AppState::startWatching() {
  std::error_code ec;
  // A folder that already exists is no error here, and failures arrive in the error code rather
  // than as an exception.
  std::filesystem::create_directories(tracesDirectory_.peek(), ec);
  if (ec) {
    errorMessage_.set("Could not watch traces folder: " + ec.message());
    return;
  }
  AppSettings::setWatchingTracesDirectory(true);
}

void AppState::stopWatching() { AppSettings::setWatchingTracesDirectory(false); }

double AppAuthController::now() const { return platform::foundation::currentDate(); }

void AppAuthController::persist(AppSessionSnapshot snapshot) {
  // The session is stored before the phase changes: the phase is the tracked value, so whoever
  // reacts to it must already find the session.
  session_ = std::move(snapshot);
  phase_.set(Phase::authenticated);
}

namespace {

// Holds plain pointers to the caller's objects, which therefore have to outlive the view.
struct RootView {
  const AppState* state;
  const AppAuthController* auth;
  const ZolvaThemeManager* theme;

  View body(Context&) const {
    std::size_t count = state->traceCount();
    std::string traces = count == 1 ? "1 trace loaded" : fmt::format("{} traces loaded", count);
    std::string account = "Not signed in";
    if (auth->phase() == AppAuthController::Phase::authenticated && auth->session()) {
      for (const auto& workspace : auth->session()->workspaces) {
        if (workspace.id == auth->session()->selectedWorkspaceID) account = "Signed in to " + workspace.name;
      }
    }
    const auto& palette = theme->palette();
    Views rows{
        Text("Skorvel").font(Font::system(26, FontWeight::semibold)).foreground(palette.text),
        Text(state->isDemoMode() ? "Demo mode" : "Traces folder: " + state->tracesDirectory().string())
            .font(Font::system(12))
            .foreground(palette.textMuted)
            .lineLimit(1)
            .truncationMode(TruncationMode::middle),
        Text(traces).font(Font::system(15, FontWeight::medium)).foreground(palette.text),
        Text(account).font(Font::system(12)).foreground(palette.textMuted),
    };
    // The error row exists only while there is a message, so the stack leaves no gap for an empty
    // one.
    if (!state->errorMessage().empty()) {
      rows.push_back(Text(state->errorMessage()).font(Font::system(12)).foreground(palette.error));
    }
    return VStack(HAlign::leading, 10, rows)
        .padding(32)
        .frame(FrameBounds{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(palette.bg);
  }
};

}  // namespace

View rootView(const AppState& state, const AppAuthController& auth, const ZolvaThemeManager& theme) {
  return View(RootView{&state, &auth, &theme});
}

}  // namespace skorvel::standin
