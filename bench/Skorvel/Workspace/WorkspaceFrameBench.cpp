// One frame of the production Workspace page at 1920x1080 (the page built anew, reconciled by a
// host that stays, laid out and painted) over a session of 200 and of 2,000 workspaces. The
// 2,000-workspace frame should stay within 1.5 times the 200-workspace one.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Platform/UI/Testing/Harness.h"
#include "Skorvel/Pages/Workspace/WorkspaceVercelDeployVariant.h"

using namespace skorvel;
namespace ui = platform::ui;

namespace {

const ui::Size kWindow{1920, 1080};

AppSessionSnapshot sessionOf(std::size_t count) {
  AppSessionSnapshot session;
  session.email = "owner@example.com";
  for (std::size_t i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    session.workspaces.push_back({"ws-" + n, "Workspace " + n, "workspace-" + n,
                                  WorkspaceEntitlementTier(i % 3)});
  }
  session.selectedWorkspaceID = "ws-1";
  return session;
}

void productionFrame(benchmark::State& state) {
  ui::test::ensureApplication();
  const AppSessionSnapshot session = sessionOf(std::size_t(state.range(0)));
  WorkspaceEntitlements entitlements;
  entitlements.plan.displayName = "Growth";
  entitlements.usage.includedDeviceAllowance = 5000;
  auto page = [&] { return ui::View(WorkspaceVercelDeployVariant{false, session, entitlements, {}}); };
  QImage target(int(kWindow.width), int(kWindow.height), QImage::Format_ARGB32_Premultiplied);
  ui::ViewHost host(page(), kWindow);
  for (auto _ : state) {
    host.setRoot(page());
    QPainter q(&target);
    host.paint(q, ui::Rect(0, 0, kWindow.width, kWindow.height));
    q.end();
    benchmark::DoNotOptimize(target.bits());
  }
}

}  // namespace

BENCHMARK(productionFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
