// Device discovery at start-up, the traces-folder dialog, and what the dashboard reads of and
// drives in the application state.
#include "tests/Skorvel/AppState/AppStateTestSupport.h"

namespace skorvel::test {
namespace {

namespace ps = platform::services;

// Sets no port or text record, as a device is known by name alone until it is resolved; the roster
// test expects the id "Pixel:0" for it.
ps::DnsSdEvent found(std::string name) {
  ps::DnsSdEvent event{};
  event.kind = ps::DnsSdEvent::Kind::found;
  event.name = std::move(name);
  return event;
}

// The name has to match that of the earlier found event for both to concern one device; the text
// record carries the id and the display name.
ps::DnsSdEvent resolved(std::string name, std::string deviceID, std::string deviceName) {
  ps::DnsSdEvent event{};
  event.kind = ps::DnsSdEvent::Kind::resolved;
  event.name = std::move(name);
  event.hostName = "phone.local.";
  event.port = 9100;
  event.txt = {{"deviceID", std::move(deviceID)}, {"deviceName", std::move(deviceName)}};
  return event;
}

ps::DnsSdEvent removed(std::string name) {
  ps::DnsSdEvent event{};
  event.kind = ps::DnsSdEvent::Kind::removed;
  event.name = std::move(name);
  return event;
}

using DevicesTest = AppStateFixture;

TEST_F(DevicesTest, StartUpStartsOneSearchAndPublishesTheRoster) {
  AppState& s = make();
  settle();
  EXPECT_EQ(dnsSd->starts, 1);
  EXPECT_EQ(dnsSd->type, "_zolva-metrics._tcp.");
  EXPECT_EQ(dnsSd->domain, "local.");
  // A second request while the search is running must not start another, so the count of starts
  // stays at 1.
  s.startDeviceDiscovery();
  EXPECT_EQ(dnsSd->starts, 1);
  EXPECT_TRUE(s.discoveredDevices().empty());
  // The generation counts reports, not devices: 0 before any event, 1 after the device is found, 2
  // once it is resolved, 3 after a removal that matches nothing.
  EXPECT_EQ(s.deviceRosterGeneration(), 0u);

  dnsSd->deliver(found("Pixel"));
  ASSERT_EQ(s.discoveredDevices().size(), 1u);
  EXPECT_EQ(s.discoveredDevices()[0].id, "Pixel:0");
  EXPECT_EQ(s.deviceRosterGeneration(), 1u);

  dnsSd->deliver(resolved("Pixel", "device-1", "Ada's Pixel"));
  const auto entries = s.missionControlDeployedDevices();
  ASSERT_EQ(entries.size(), s.discoveredDevices().size());
  const auto& last = s.discoveredDevices().front();  // newest first
  // `last` refers into the state's roster, so it is read before the next event is delivered and
  // can change that roster.
  EXPECT_EQ(entries.front(), (MissionControlDeviceRosterEntry{last.id, last.deviceName, last.hostName}));
  EXPECT_EQ(s.deviceRosterGeneration(), 2u);

  // A removal that removes nothing still reports, and still counts.
  dnsSd->deliver(removed("Other"));
  EXPECT_EQ(s.deviceRosterGeneration(), 3u);
  dnsSd->deliver(removed("Pixel"));
  EXPECT_TRUE(s.discoveredDevices().empty());
  EXPECT_EQ(s.dashboardSnapshotInputs().discoveredDeviceCount, 0u);
}

TEST_F(DevicesTest, ErrorsStayUntilANonEmptyRosterArrives) {
  AppState& s = make();
  settle();
  ps::DnsSdEvent failure{};
  failure.kind = ps::DnsSdEvent::Kind::browseFailed;
  failure.errorCode = -1;
  dnsSd->deliver(failure);
  ASSERT_TRUE(s.deviceDiscoveryErrorMessage());
  EXPECT_TRUE(s.deviceDiscoveryErrorMessage()->starts_with("Bonjour discovery failed ("));
  // Removing an unknown name reports a roster that is still empty, which is no proof that
  // discovery works again, so the message has to stay. The found event after it brings the first
  // device and clears the message.
  dnsSd->deliver(removed("Nobody"));  // an empty roster
  EXPECT_TRUE(s.deviceDiscoveryErrorMessage());
  dnsSd->deliver(found("Pixel"));
  EXPECT_FALSE(s.deviceDiscoveryErrorMessage());
}

TEST_F(DevicesTest, DemoDataStartsNoDiscovery) {
  auto env = environment();
  ZolvaViewerDemoData demo;
  demo.traces = {trace("800000000001", 1, 10, 11)};
  // The demo data goes into the environment before the state is built from it, because the choice
  // not to search is made at start-up.
  env.demoData = demo;
  state = std::make_unique<AppState>(std::move(env));
  manual.runUntilIdle();
  EXPECT_EQ(dnsSd->starts, 0);
}

TEST_F(DevicesTest, TheFolderDialogSwitchesFoldersOnlyWhenConfirmed) {
  std::vector<platform::host::OpenFolderOptions> shown;
  platform::host::PathCompletion pending;
  auto env = environment();
  // Keeps the completion instead of calling it, so that the test picks the moment of the answer: a
  // cancel, a folder, or an answer that comes after the state is gone.
  env.chooseFolder = [&](const platform::host::OpenFolderOptions& options, platform::host::PathCompletion completion) {
    shown.push_back(options);
    pending = std::move(completion);
  };
  state = std::make_unique<AppState>(std::move(env));
  settle();

  state->chooseTracesFolder();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].prompt, "Use This Folder");
  EXPECT_EQ(shown[0].directory, tracesFolder);
  pending(std::nullopt);  // cancelled
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), tracesFolder);

  const fs::path other = folder / "other";
  fs::create_directories(other);
  // The new folder holds exactly one trace file, so a count of one after the switch shows that its
  // contents were loaded.
  std::ofstream(other / "800000000001") << *tk::encodeTraceFileRun({span(5, 501, 10, 11)});
  state->chooseTracesFolder();
  pending(other);
  settle();
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), other);
  ASSERT_EQ(state->traces().size(), 1u);

  // A dialog answered after the state went away changes nothing.
  state->chooseTracesFolder();
  // The completion outlives the state it was made for. Calling it must neither touch the destroyed
  // object nor store `folder` as the setting, which therefore still reads `other`.
  state.reset();
  pending(folder);
  EXPECT_EQ(AppSettings::tracesDirectoryURL(), other);
}

TEST_F(DevicesTest, DashboardInputsFollowTheState) {
  writeFile("800000000001", {span(1, 101, 10, 11)});
  writeFile("800000000002", {span(2, 201, 20, 21)});
  AppState& s = make();
  settle();
  ASSERT_EQ(s.traces().size(), 2u);
  // Picks the last of two traces, so that inputs which merely took the first one would fail the
  // check on the id.
  s.selectTrace(s.traces().back());
  const DashboardSnapshotInputs inputs = s.dashboardSnapshotInputs();
  EXPECT_EQ(inputs.traces.size(), 2u);
  // Equal data pointers show that the inputs refer to the state's own traces and hold no copy, so
  // they are to be used before those traces change.
  EXPECT_EQ(inputs.traces.data(), s.traces().data());
  ASSERT_TRUE(inputs.selectedTrace);
  EXPECT_EQ(inputs.selectedTrace->id(), s.traces().back().id());
  EXPECT_EQ(inputs.dashboardSelectedSessionID, s.dashboardSelectedSessionID.peek());
  EXPECT_FALSE(inputs.receiverRunning);
  const auto snapshot = DashboardProductionSnapshot::from(inputs);
  EXPECT_FALSE(snapshot.sessions.empty());
}

TEST_F(DevicesTest, InsightActionsOpenTheTraceTree) {
  writeFile("800000000001", {span(1, 101, 10, 11)});
  AppState& s = make();
  settle();
  // Set beforehand so that the false expected below can only come from opening the trace.
  s.showingMissionControl = true;
  DashboardInsightRouter::openTrace(s.traces().front(), s.dashboardTraceNavigation());
  ASSERT_TRUE(s.selectedTrace());
  EXPECT_EQ(s.selectedTrace()->id(), s.traces().front().id());
  EXPECT_EQ(s.activePage.peek(), AppPage::traceTree);
  EXPECT_FALSE(s.showingMissionControl.peek());
  // The selection and the page are in place at once, while the graph model arrives through work on
  // the executor, so the test runs that work until the model exists.
  manual.runUntil([&] { return s.flowGraphModel() != nullptr; });
}

}  // namespace
}  // namespace skorvel::test
