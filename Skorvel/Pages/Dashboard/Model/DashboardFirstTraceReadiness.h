#pragma once
// How far the user has come towards a first trace: receiver, instrumented device, first trace and
// its telemetry metadata, with the endpoint to point an exporter at. Recomputed on every call.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

class AppState;

struct DashboardFirstTraceReadiness {
  enum class Phase { setup, listening, validating, ready };
  enum class CheckKind { receiver, sdk, trace, metadata };
  enum class CheckStatus { actionRequired, pending, passed, warning, failed };

  struct Check {
    CheckKind kind = CheckKind::receiver;
    CheckStatus status = CheckStatus::pending;
    std::string title;
    std::string detail;
    friend bool operator==(const Check&, const Check&) = default;
  };

  struct Inputs {
    std::span<const zolva::tracekit::Trace> traces;
    bool isReceiverRunning = false;
    bool receiverLive = false;
    std::optional<double> lastTraceReceivedAt;
    std::optional<std::string> receiverError;
    std::string bindAddress = "localhost";
    std::uint16_t port = 4318;
    std::vector<std::string> discoveredDeviceNames;
  };

  Phase phase = Phase::setup;
  std::string endpoint;
  std::string receiverSummary;
  std::optional<std::string> firstTraceID;
  std::optional<std::string> firstTraceName;
  std::vector<Check> checks;

  friend bool operator==(const DashboardFirstTraceReadiness&, const DashboardFirstTraceReadiness&) = default;

  // The metadata check when it warns.
  std::optional<Check> metadataWarning() const;

  static DashboardFirstTraceReadiness resolve(const AppState& appState, double now);
  static DashboardFirstTraceReadiness resolve(const Inputs& inputs);

  // The host an exporter elsewhere should use: the machine's first network address when the
  // receiver listens on every interface ("localhost" when it has none), else "localhost".
  static std::string displayHost(bool bindAll);
};

}  // namespace skorvel
