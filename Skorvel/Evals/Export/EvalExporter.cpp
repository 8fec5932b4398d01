/*
 * Runs an export in two steps: a save panel picks the destination, then a coroutine started on the
 * main thread writes the bundle and reports failure. Cancelling, success and a dismissed alert
 * each lead to `onFinished`.
 */
#include "Skorvel/Evals/Export/EvalExporter.h"

#include <memory>

#include "Platform/Concurrency/Task.h"
#include "Platform/Host/Alert.h"
#include "Platform/Host/Panels.h"
#include "Skorvel/Services/TraceDiagnostics.h"

namespace skorvel {
namespace {

namespace pc = platform::concurrency;
namespace ph = platform::host;

// Parameters are taken by value because the coroutine outlives the call that starts it; references
// could dangle after the first suspension.
pc::Task<void> writeAndReport(EvalSet evalSet, EvalRun run, std::optional<EvalRun> baseline,
                              std::filesystem::path destination, ph::Window* window, std::function<void()> onFinished) {
  auto written = co_await EvalReportBundle::writeBundle(std::move(evalSet), std::move(run), std::move(baseline),
                                                        std::move(destination),
                                                        std::string(TraceDiagnosticsService::buildVersion()));
  if (!written) {
    ph::Alert alert;
    alert.messageText = "Could not export eval report bundle.";
    alert.informativeText = written.error().description;
    alert.style = ph::AlertStyle::warning;
    // On failure the callback waits for the alert's response, so the export is not reported as
    // over while the message is still showing.
    ph::presentAlert(alert, window, [onFinished](int) {
      if (onFinished) onFinished();
    });
    co_return;
  }
  if (onFinished) onFinished();
}

}  // namespace

void EvalExporter::exportReportBundle(const EvalSet& evalSet, const EvalRun& run, const std::optional<EvalRun>& baseline,
                                      ph::Window* window, std::function<void()> onFinished) {
  ph::SaveOptions options;
  options.nameFieldValue = EvalReportBundle::suggestedFilename(evalSet, run);
  options.allowedExtensions = {"zip"};
  ph::panelPresenter().chooseSaveLocation(
      options, window,
      [evalSet, run, baseline, window, onFinished](std::optional<std::filesystem::path> chosen) {
        if (!chosen) {
          if (onFinished) onFinished();
          return;
        }
        pc::spawnOnMain(writeAndReport(evalSet, run, baseline, *chosen, window, onFinished));
      });
}

}  // namespace skorvel
