#pragma once

// Exports one run as a report bundle: asks for a destination in a save panel for zip archives
// (a sheet on the window when one is given), writes the bundle in the background and shows
// "Could not export eval report bundle." with the reason when that fails. Cancel and success show
// nothing. Main thread.

#include <functional>
#include <optional>

#include "Platform/Host/Window.h"
#include "Skorvel/Evals/EvalReportBundle.h"

namespace skorvel {

class EvalExporter {
 public:
  EvalExporter() = delete;

  // `onFinished`, when given, runs on the main thread once the export is over (tests wait on it).
  static void exportReportBundle(const EvalSet& evalSet, const EvalRun& run, const std::optional<EvalRun>& baseline,
                                 platform::host::Window* window, std::function<void()> onFinished = nullptr);
};

}  // namespace skorvel
