/*
 * Runs whole AppState objects against a temporary traces folder, stored settings and a virtual
 * clock. A typical case seeds `defaults` and the folder, since start-up reads both, then calls
 * make() to build the state and settle() to let queued loads finish before it checks anything.
 * Trace files flow from writeFile() through a load into traces(), and from there into the
 * selection, the pins, the banner and the log. Delays such as the arrival window and the live poll
 * pass through manual.advanceBy(), while sockets and folder watching are real and are waited for
 * with manual.runUntil().
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Services/StandardFolders.h"
#include "tests/Skorvel/AppState/AppStateTestSupport.h"
#include "tests/support/FreeLoopbackPort.h"
#include "Platform/Foundation/ShellQuote.h"

namespace skorvel::test {
namespace {

using AppStateTest = AppStateFixture;

TEST_F(AppStateTest, StoredSettingsAreClampedAtStartUp) {
  struct Case {
    std::int64_t pageSize, expectedPage;
    double zoom, expectedZoom;
    std::int64_t markers, expectedMarkers;
    std::int64_t latency, expectedLatency;
  };
  // The first row holds zero or negative values, which give the defaults: a page size of 0 becomes
  // 300 and -5 markers become 1200. The second row is positive but too small and is raised to the
  // minimum, so 10 becomes 25. The third is too large and is cut to the maximum, so 9000 becomes
  // 5000.
  for (const Case& c : {Case{0, 300, 0, 1.0, -5, 1200, 0, 1200}, Case{10, 25, 0.3, 0.5, 100, 200, 50, 200},
                        Case{9000, 5000, 7.5, 5.0, 30000, 25000, 20000, 10000}}) {
    defaults.set(SettingsKey::tracePageSize, c.pageSize);
    defaults.set(SettingsKey::timelineZoomScale, c.zoom);
    defaults.set(SettingsKey::timelineMaxEventMarkers, c.markers);
    defaults.set(SettingsKey::enrichmentMaxLatencyMs, c.latency);
    AppState& s = make();
    EXPECT_EQ(s.tracePageSize(), c.expectedPage);
    EXPECT_EQ(s.requestedTraceFileCount(), c.expectedPage);
    EXPECT_EQ(s.timelineZoomScale(), c.expectedZoom);
    EXPECT_EQ(s.timelineMaxEventMarkers(), c.expectedMarkers);
    EXPECT_EQ(s.traceEnrichmentMaxLatencyMs(), c.expectedLatency);
    settle();
    // The state goes before the next row is stored, so that each row is read by a fresh start-up
    // and not by an object that already holds values.
    state.reset();
  }
}

TEST_F(AppStateTest, RawValuesDifferingOnlyInCaseFallBack) {
  // The stored text must match a raw value exactly. "Bearer" and "Gateway" are not matched without
  // regard to case, and an unknown name is treated the same way: the setting falls back and
  // start-up carries on.
  defaults.set(SettingsKey::openClawGatewayAuthMode, "Bearer");
  defaults.set(SettingsKey::openClawSourceFilter, "Gateway");
  defaults.set(SettingsKey::runtimeFilter, "no-such-runtime");
  AppState& s = make();
  EXPECT_EQ(s.openClawGatewayAuthMode(), OpenClawGatewayAuthMode::none);
  EXPECT_EQ(s.openClawSourceFilter(), OpenClawTraceSourceFilter::all);
  EXPECT_EQ(s.runtimeFilter(), TraceRuntimeFilter::all);
}

TEST_F(AppStateTest, AssignmentsClampAndWriteBack) {
  AppState& s = make();
  settle();
  // Assigning 0 gives the minimum of 25, unlike a stored 0 at start-up, which gives the default of
  // 300.
  s.setTracePageSize(0);
  EXPECT_EQ(s.tracePageSize(), 25);
  EXPECT_EQ(defaults.integerForKey(SettingsKey::tracePageSize), 25);
  // The requested count grows with the page size but does not shrink with it: 400 raises it to
  // 400, and going back to 100 leaves it there, so files already asked for stay on the list.
  s.setTracePageSize(400);
  EXPECT_EQ(s.requestedTraceFileCount(), 400);
  s.setTracePageSize(100);
  EXPECT_EQ(s.requestedTraceFileCount(), 400);

  // The same split as for the page size: 0 assigned here is clamped to 0.5, whereas 0 read at
  // start-up means 1.0.
  s.setTimelineZoomScale(0);
  EXPECT_EQ(s.timelineZoomScale(), 0.5);
  EXPECT_EQ(defaults.doubleForKey(SettingsKey::timelineZoomScale), 0.5);
  s.setTimelineMaxEventMarkers(99999);
  EXPECT_EQ(defaults.integerForKey(SettingsKey::timelineMaxEventMarkers), 25000);

  // The latency is clamped on its way to the settings but not in memory. The running state keeps
  // 50 while the key holds 200, so the next start-up would read 200.
  s.setTraceEnrichmentMaxLatencyMs(50);
  EXPECT_EQ(s.traceEnrichmentMaxLatencyMs(), 50);
  EXPECT_EQ(defaults.integerForKey(SettingsKey::enrichmentMaxLatencyMs), 200);

  // An equal value notifies nobody but still writes the key.
  defaults.removeObject(SettingsKey::runtimeFilter);
  // The key was removed first, so finding it persisted afterwards proves that the setter wrote it
  // although the filter did not change.
  s.setRuntimeFilter(TraceRuntimeFilter::all);
  EXPECT_TRUE(defaults.isPersisted(SettingsKey::runtimeFilter));
}

TEST_F(AppStateTest, EveryAssignmentOfTracesAdvancesTheGenerationWrapping) {
  AppState& s = make();
  settle();
  const auto before = s.tracesGeneration();
  // Assigning the list it already holds still counts as a change. The generation counts
  // assignments and does not compare contents.
  s.setTraces(s.traces());
  EXPECT_EQ(s.tracesGeneration(), before + 1);
  // The counter is unsigned, so one step past the largest value is 0. Code that uses the
  // generation can test it for being different, but not for being greater.
  s.setTracesGenerationForTesting(std::numeric_limits<std::uint64_t>::max());
  s.setTraces({});
  EXPECT_EQ(s.tracesGeneration(), 0u);
}

TEST_F(AppStateTest, LegacyTokenMovesIntoTheSecureStore) {
  // The token starts out in the plain settings under the legacy key. Start-up has to copy it to
  // the secure store and remove the key, or the token would stay readable in both places.
  defaults.set(SettingsKey::legacyOpenClawGatewayBearerToken, "secret-token");
  AppState& s = make();
  EXPECT_EQ(s.openClawGatewayBearerToken(), "secret-token");
  EXPECT_FALSE(defaults.isPersisted(SettingsKey::legacyOpenClawGatewayBearerToken));
  auto item = secureStore->readData(AppState::gatewayTokenAccount);
  // There are two levels to check: the outer value says that the read worked, the inner one that
  // an item exists for the account.
  ASSERT_TRUE(item && *item);
  EXPECT_EQ(std::string((*item)->begin(), (*item)->end()), "secret-token");
  // An empty token deletes the item instead of storing an empty one, so the read below succeeds
  // and finds nothing. The legacy key must not come back either.
  s.setOpenClawGatewayBearerToken("");
  EXPECT_FALSE(*secureStore->readData(AppState::gatewayTokenAccount));
  EXPECT_FALSE(defaults.isPersisted(SettingsKey::legacyOpenClawGatewayBearerToken));
}

TEST_F(AppStateTest, LoadReadsOnePageOfTheNewestFiles) {
  for (int i = 0; i < 700; ++i) {
    // The arguments of span() are the trace number, the span number, the start and the end. Names
    // and start times rise together, so the file with the highest name also holds the latest
    // trace.
    writeFile(std::to_string(800000000000 + i * 1000), {span(1000 + i, 1, 100 + i, 101 + i)});
  }
  AppState& s = make();
  settle();
  EXPECT_EQ(s.loadedTraceFileCount(), 300);
  EXPECT_EQ(s.totalTraceFileCount(), 700);
  ASSERT_EQ(s.traces().size(), 300u);
  // The last file has i = 699, so its span starts at 799. Seeing it in front shows that the page
  // of 300 was taken from the new end of the 700 files.
  EXPECT_EQ(s.traces().front().startTime(), 100 + 699);  // newest first
  EXPECT_FALSE(s.errorMessage.peek());
  EXPECT_EQ(countLogs("[INFO] trace.load_success dir="), 1u);
  EXPECT_NE(logs().front().find(" loaded=300 failures=0 totalFiles=700"), std::string::npos);
}

TEST_F(AppStateTest, FailedFilesGiveTheBannerAndOneLogLineEach) {
  // Eight good files stand beside the two bad ones, to show that a file that fails does not take
  // the rest of the load with it.
  for (int i = 0; i < 8; ++i) writeFile(std::to_string(800000000000 + i), {span(10 + i, 1, i, i + 1)});
  writeRaw("800000000100", "{not json");
  writeRaw("800000000101", "[{\"broken\":true}],");
  AppState& s = make();
  settle();
  EXPECT_EQ(s.traces().size(), 8u);
  EXPECT_EQ(s.errorMessage.peek(), std::optional<std::string>("2 trace files could not be loaded."));
  // The text stops one digit short of a full name, so it matches both 800000000100 and
  // 800000000101 but none of the good files, whose names go on with another 0 at that place.
  EXPECT_EQ(countLogs("[ERROR] trace.load_failure file=80000000010"), 2u);

  // With one bad file left, the next load must count afresh and use the singular wording.
  fs::remove(tracesFolder / "800000000101");
  s.requestReload();
  settle();
  EXPECT_EQ(s.errorMessage.peek(), std::optional<std::string>("1 trace file could not be loaded."));
}

TEST_F(AppStateTest, EveryFileNotLoadedIsListedByNameWithItsReason) {
  writeFile("800000000001", {span(7, 1, 10, 11)});
  writeRaw("export.json", R"({"resourceSpans":[]})");
  writeRaw("800000000002", "");
  writeRaw("800000000003", R"({"resourceSpans":[]})");
  writeRaw("800000000004", "{not json");
  // This parses as JSON, and the comma at the end is accepted, but the first record of the first
  // run has no trace id. The reason therefore names the place as [0][0].traceId.
  writeRaw("800000000005", "[{\"broken\":true}],");
  AppState& s = make();
  settle();
  EXPECT_EQ(s.traces().size(), 1u);
  EXPECT_EQ(s.errorMessage.peek(), std::optional<std::string>("5 trace files could not be loaded."));
  // The path goes through shellQuoted() because the command is meant to be pasted into a shell,
  // where a space or a quote in the folder name would otherwise break it.
  const std::string curl = "curl -H 'Content-Type: application/json' --data-binary @" +
                           platform::foundation::shellQuoted((tracesFolder / "800000000003").string()) +
                           " http://localhost:4318/v1/traces";
  // The comparison covers the order too. The three files that failed to decode come first, by
  // name, followed by the two that were skipped for their name or for being empty.
  const std::vector<UnloadedTraceFile> expected = {
      {"800000000003", "valid JSON but not span records: an OTLP/JSON export? Send it to the receiver: " + curl},
      {"800000000004", "not JSON"},
      {"800000000005", "[0][0].traceId: missing"},
      {"export.json", "not a trace file name (trace files are named by the time they were written)"},
      {"800000000002", "empty file"},
  };
  EXPECT_EQ(s.unloadedTraceFiles(), expected);
  // The log has the same words, and the technical error beside a failure's.
  EXPECT_EQ(countLogs("[ERROR] trace.load_skipped file=export.json reason=not a trace file name (trace files are "
                      "named by the time they were written)"),
            1u);
  EXPECT_EQ(countLogs("[ERROR] trace.load_skipped file=800000000002 reason=empty file"), 1u);
  EXPECT_EQ(countLogs("[ERROR] trace.load_failure file=800000000004 error=Trace decoding failed: "), 1u);
  for (const auto& line : logs()) {
    if (line.find("file=800000000005") != std::string::npos) {
      EXPECT_NE(line.find(" reason=[0][0].traceId: missing"), std::string::npos) << line;
    }
  }

  // Mended, the list empties and the banner goes.
  fs::remove(tracesFolder / "export.json");
  for (const char* name : {"800000000002", "800000000003", "800000000004", "800000000005"}) fs::remove(tracesFolder / name);
  // The flag is raised by hand, so that the last check shows the load lowering it once there is
  // nothing left to list.
  s.showsUnloadedTraceFiles = true;
  s.requestReload();
  settle();
  EXPECT_TRUE(s.unloadedTraceFiles().empty());
  EXPECT_FALSE(s.errorMessage.peek());
  EXPECT_FALSE(s.showsUnloadedTraceFiles.peek());
}

TEST_F(AppStateTest, PiecesOfOneTraceAreJoinedAndTheSelectionFollows) {
  writeFile("800000000001", {span(7, 1, 10, 11)});
  AppState& s = make();
  settle();
  ASSERT_EQ(s.traces().size(), 1u);
  s.selectTrace(s.traces().front());
  // The id is kept because joining a second piece changes it. The selection has to be found again
  // by trace id, which stays the same.
  const std::string oldID = s.selectedTrace()->id();
  // Another span of trace 7 in a second file. The load must merge the two files into one trace
  // with two spans and not list the trace twice.
  writeFile("800000000002", {span(7, 2, 11, 12)});
  s.requestReload();
  settle();
  ASSERT_EQ(s.traces().size(), 1u);
  EXPECT_EQ(s.traces().front().spans().size(), 2u);
  ASSERT_TRUE(s.selectedTrace());
  EXPECT_NE(s.selectedTrace()->id(), oldID);
  EXPECT_EQ(s.selectedTrace()->traceID(), (tk::TelemetryTraceId{0, 7}));

  // Gone after the next load: selection and span clear.
  fs::remove(tracesFolder / "800000000001");
  fs::remove(tracesFolder / "800000000002");
  s.requestReload();
  settle();
  EXPECT_FALSE(s.selectedTrace());
  EXPECT_FALSE(s.selectedSpan());
}

TEST_F(AppStateTest, MoreTracesStampTheArrivalTimesAndPinsArePruned) {
  writeFile("800000000001", {span(1, 1, 1, 2)});
  writeFile("800000000002", {span(2, 1, 2, 3)});
  AppState& s = make();
  settle();
  ASSERT_TRUE(s.lastTraceReceivedAt());
  const auto stamp = *s.lastTraceReceivedAt();
  // Two pins name loaded traces and one names none. The next load drops "gone-1", which leaves two
  // pins, enough to keep the comparison open.
  s.insightsPinnedTraceIDs = std::vector<std::string>{s.traces()[0].id(), "gone-1", s.traces()[1].id()};
  s.isInsightsComparePresented = true;
  s.requestReload();
  settle();
  EXPECT_EQ(*s.lastTraceReceivedAt(), stamp);  // same count: no new stamp
  EXPECT_EQ(s.insightsPinnedTraceIDs.peek().size(), 2u);
  EXPECT_TRUE(s.isInsightsComparePresented.peek());
  // Losing one more trace leaves a single pin. A comparison needs two, so the load closes it as
  // well as pruning the pin.
  fs::remove(tracesFolder / "800000000001");
  s.requestReload();
  settle();
  EXPECT_EQ(s.insightsPinnedTraceIDs.peek().size(), 1u);
  EXPECT_FALSE(s.isInsightsComparePresented.peek());
}

TEST_F(AppStateTest, UnlistableFolderShowsTheErrorAndEmptiesTheList) {
  writeFile("800000000001", {span(1, 1, 1, 2)});
  AppState& s = make();
  settle();
  ASSERT_EQ(s.traces().size(), 1u);
  fs::remove_all(tracesFolder);
  // A plain file takes the folder's place, so listing the path has to fail. The traces from the
  // earlier load must then go, as they no longer stand for anything on disk.
  std::ofstream(tracesFolder) << "a file where the folder was";
  s.requestReload();
  settle();
  EXPECT_TRUE(s.traces().empty());
  EXPECT_EQ(s.loadedTraceFileCount(), 0);
  EXPECT_EQ(s.totalTraceFileCount(), 0);
  EXPECT_TRUE(s.errorMessage.peek());
  EXPECT_EQ(countLogs("[INFO] trace.load_success"), 1u);  // only the first load
}

TEST_F(AppStateTest, ManyArrivalsWithinTheWindowGiveOneReload) {
  const int port = skorvel::test::freeLoopbackPort();
  defaults.set(SettingsKey::otlpReceiverPort, port);
  defaults.set(SettingsKey::otlpReceiverEnabled, true);

  AppState& s = make();
  settle();
  ASSERT_TRUE(s.otlpReceiver());
  const auto generation = s.tracesGeneration();
  // The clock moves 15 ms at i = 0, 100 and so on up to 900, which is ten steps or 150 ms. The
  // first arrival comes before any step, so it opens the window at time 0.
  for (int i = 0; i < 1000; ++i) {
    s.otlpReceiver()->onTracesReceived();
    if (i % 100 == 0) manual.advanceBy(15ms);
  }
  // This brings the clock to 199 ms, one short of the window. The reload is due 200 ms after the
  // first arrival; if later arrivals pushed it back, the step of 1 ms below would not bring it.
  manual.advanceBy(199ms - 150ms);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation);
  EXPECT_TRUE(s.lastTraceArrivalAt());
  manual.advanceBy(1ms);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation + 1);
  // A further second without arrivals must add nothing, which shows that the thousand calls left
  // no second reload waiting.
  manual.advanceBy(1s);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation + 1);

  // Stopping within the window drops the waiting reload; the last receipt time stays.
  s.otlpReceiver()->onTracesReceived();
  s.stopOTLPReceiver();
  manual.advanceBy(1s);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation + 1);
  EXPECT_FALSE(s.lastTraceArrivalAt());
  EXPECT_TRUE(s.lastTraceReceivedAt());
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::otlpReceiverEnabled));
}

// Starting over a folder of old trace files is no arrival: the receiver reads as live only once
// a later read finds more traces than before. The receipt time is stamped either way.
TEST_F(AppStateTest, TheFirstReadOfTheFolderIsNoArrival) {
  for (int i = 0; i < 3; ++i) writeFile(std::to_string(800000000000 + i), {span(10 + i, 1, i, i + 1)});
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  AppState& s = make();
  // Waits for the listener as well as the traces. Without a running receiver the liveness check
  // below would be false for the wrong reason.
  ASSERT_TRUE(manual.runUntil([&] { return s.otlpReceiver() && s.otlpReceiver()->isRunning() && s.traces().size() == 3; }));
  settle();
  EXPECT_FALSE(s.lastTraceArrivalAt());
  EXPECT_TRUE(s.lastTraceReceivedAt());
  EXPECT_FALSE(s.isReceiverLive(platform::foundation::currentDate(), 5));

  // The fourth trace makes this read larger than the one before it, and that growth is what counts
  // as an arrival.
  writeFile("800000000010", {span(20, 1, 10, 11)});
  s.requestReload();
  settle();
  ASSERT_EQ(s.traces().size(), 4u);
  ASSERT_TRUE(s.lastTraceArrivalAt());
  EXPECT_TRUE(s.isReceiverLive(*s.lastTraceArrivalAt(), 5));

  // Another folder's first read finds its old files too, however many more they are.
  const auto other = folder / "other";
  fs::create_directories(other);
  // Six files are more than the four traces held so far, so a plain comparison of counts would see
  // an arrival. Changing the folder has to start the comparison again.
  for (int i = 0; i < 6; ++i)
    std::ofstream(other / std::to_string(800000000100 + i)) << *tk::encodeTraceFileRun({span(30 + i, 1, i, i + 1)});
  s.configureTracesDirectory(other);
  settle();
  EXPECT_FALSE(s.lastTraceArrivalAt());
}

TEST_F(AppStateTest, PortInUseIsReportedAndTheReceiverStaysOff) {
  int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // The port stays 0 from the zeroed struct, so bind() lets the system choose a free one, and
  // getsockname() reads back which it was. A fixed number could clash with another program.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The socket listens and stays open until the end of the test, so the port is taken for as long
  // as the receiver tries to bind it.
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t length = sizeof address;
  ::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  defaults.set(SettingsKey::otlpReceiverPort, port);
  defaults.set(SettingsKey::otlpReceiverEnabled, true);

  AppState& s = make();
  // The failure is reported after make() has returned, so the test waits until the receiver is
  // dropped and the banner is set. Waiting for one of them alone could catch the state halfway.
  ASSERT_TRUE(manual.runUntil([&] { return !s.otlpReceiver() && s.errorMessage.peek().has_value(); }));
  EXPECT_TRUE(s.errorMessage.peek()->starts_with(fmt::format("Could not start OTLP receiver on port {}: ", port)))
      << *s.errorMessage.peek();
  // Nothing on screen changes the port: the message says where it is set.
  EXPECT_TRUE(s.errorMessage.peek()->ends_with(
      ". To use another port, quit Skorvel, set skorvel.otlpReceiverPort=PORT in " +
      platform::services::StandardFolders::userDefaultsFile().string() + " and start it again."))
      << *s.errorMessage.peek();
  // A failed start also turns the stored setting off, so the next start-up does not try the same
  // port again by itself.
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::otlpReceiverEnabled));
  EXPECT_FALSE(s.isReceiverLive(1e12, 60));
  EXPECT_FALSE(s.isReceiverRunning());
  EXPECT_EQ(s.receiverStartError(), s.errorMessage.peek());
  // Dismissing the banner clears the start error too; an unrelated error leaves it alone.
  s.dismissErrorMessage();
  EXPECT_FALSE(s.errorMessage.peek());
  EXPECT_FALSE(s.receiverStartError());
  ::close(holder);
}

TEST_F(AppStateTest, RunningFlagFollowsTheReceiverAndTheUserStopIsRemembered) {
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  AppState& s = make();
  settle();
  EXPECT_FALSE(s.isReceiverRunning());
  // A receiver that is merely off must not read as one the user stopped. The two settings are kept
  // apart for that.
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::otlpReceiverStoppedByUser));
  s.userStartOTLPReceiver();
  ASSERT_TRUE(manual.runUntil([&] { return s.isReceiverRunning(); }));
  EXPECT_FALSE(s.receiverStartError());

  // A replaced receiver reads as not running until the new one reports ready.
  s.setOTLPReceiverBindAll(false);
  EXPECT_FALSE(s.isReceiverRunning());
  ASSERT_TRUE(manual.runUntil([&] { return s.isReceiverRunning(); }));

  // The flag falls within the call itself, without waiting for the receiver to finish closing.
  s.userStopOTLPReceiver();
  EXPECT_FALSE(s.isReceiverRunning());
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::otlpReceiverStoppedByUser));
  settle();
  EXPECT_FALSE(s.isReceiverRunning());  // the old receiver's late reports no longer count
  s.userStartOTLPReceiver();
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::otlpReceiverStoppedByUser));
  ASSERT_TRUE(manual.runUntil([&] { return s.isReceiverRunning(); }));
  // The same receiver stopped through the general call. It leaves the user's flag alone, so the
  // flag tells a deliberate stop from one made by the program.
  s.stopOTLPReceiver();
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::otlpReceiverStoppedByUser));  // not a user's stop
}

TEST_F(AppStateTest, ReceiverLivenessAndBindAllRestart) {
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  AppState& s = make();
  settle();
  // Even a window of 1e9 seconds does not make a missing receiver live.
  EXPECT_FALSE(s.isReceiverLive(0, 1e9));  // no receiver
  s.startOTLPReceiver();
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::otlpReceiverEnabled));
  ASSERT_TRUE(manual.runUntil([&] { return s.otlpReceiver() && s.otlpReceiver()->isRunning(); }));
  EXPECT_FALSE(s.isReceiverLive(1e12, 60));  // nothing arrived yet
  s.otlpReceiver()->onTracesReceived();
  const double arrival = *s.lastTraceArrivalAt();
  // The window includes its end: an arrival 60 seconds old is live for a window of 60, one 60.5
  // seconds old is not.
  EXPECT_TRUE(s.isReceiverLive(arrival + 60, 60));
  EXPECT_FALSE(s.isReceiverLive(arrival + 60.5, 60));
  EXPECT_TRUE(s.isReceiverLive(arrival - 5, 60));  // an arrival after `now` counts as live

  // Assigning the value it holds still writes the key and restarts the running receiver.
  const auto before = s.otlpReceiver();
  defaults.removeObject(SettingsKey::otlpReceiverBindAll);
  s.setOTLPReceiverBindAll(false);
  EXPECT_TRUE(defaults.isPersisted(SettingsKey::otlpReceiverBindAll));
  ASSERT_TRUE(s.otlpReceiver());
  EXPECT_NE(s.otlpReceiver(), before);
  // The arrival time belongs to the receiver that was replaced. The new one starts with none, so
  // even the old arrival's own moment no longer reads as live.
  EXPECT_FALSE(s.lastTraceArrivalAt());
  EXPECT_FALSE(s.isReceiverLive(arrival, 60));
  s.stopOTLPReceiver();
  EXPECT_FALSE(s.otlpReceiver());
}

TEST_F(AppStateTest, LivePollingRequestsEveryTwoSecondsAndSelectsTheNewest) {
  writeFile("800000000001", {span(1, 1, 1, 2)});
  AppState& s = make();
  settle();
  // Written before live mode starts the watcher, so the poll is the only thing that can load them
  // (a watcher event racing the virtual clock would load them at its own time).
  writeFile("800000000005", {span(5, 1, 5, 6)});
  // This file has the later name, but its span starts at 3, before the 5 of the other file. Which
  // trace gets selected therefore shows whether file time or span time decides.
  writeFile("800000000009", {span(9, 1, 3, 4)});
  s.setLiveMode(true);
  EXPECT_TRUE(s.watcher());
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  s.setLiveMode(true);  // still one loop
  const auto generation = s.tracesGeneration();
  // The first poll is due a full two seconds after live mode starts, not at once: nothing has
  // loaded at 1999 ms and one load has at 2000 ms.
  manual.advanceBy(1999ms);
  EXPECT_EQ(s.tracesGeneration(), generation);
  manual.advanceBy(1ms);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation + 1);
  ASSERT_TRUE(s.selectedTrace());
  EXPECT_EQ(s.selectedTrace()->traceID(), (tk::TelemetryTraceId{0, 9}));  // latest file timestamp
  s.setLiveMode(false);
  // Both sources are stopped, so ten seconds, or five poll periods, must bring no load.
  s.stopWatching();
  manual.advanceBy(10s);
  settle();
  EXPECT_EQ(s.tracesGeneration(), generation + 1);
}

TEST_F(AppStateTest, FolderThatCannotBeWatchedIsReported) {
  // A plain file stands where the parent folder would have to be, so the traces folder can neither
  // exist nor be created.
  std::ofstream(folder / "plain") << "x";
  defaults.set(SettingsKey::tracesDirectoryPath, (folder / "plain" / "traces").string());
  AppState& s = make();
  settle();
  s.startWatching();
  ASSERT_TRUE(s.errorMessage.peek());
  EXPECT_TRUE(s.errorMessage.peek()->starts_with("Could not watch traces folder: "));
  EXPECT_FALSE(s.watcher());
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
}

// The watched folder removed: the watcher is dropped (the header shows it stopped) with the
// setting, and the banner says why; a folder made again at the path is not watched.
TEST_F(AppStateTest, AWatchedFolderThatGoesAwayStopsWatchingAndSaysWhy) {
  AppState& s = make();
  settle();
  s.startWatching();
  ASSERT_TRUE(s.watcher());
  ASSERT_TRUE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  fs::remove_all(tracesFolder);
  // The removal is noticed through the real file system and not at a set virtual time, so the test
  // waits for the result.
  ASSERT_TRUE(manual.runUntil([&] { return s.watcher() == nullptr; }));
  EXPECT_FALSE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
  EXPECT_EQ(s.errorMessage.peek(), std::optional<std::string>("Stopped watching traces folder: the folder was moved or deleted."));
  // Gives any reload set off by the removal time to run. It must not clear or replace the message
  // that explains why watching ended.
  manual.advanceBy(1s);
  settle();
  EXPECT_EQ(s.errorMessage.peek(), std::optional<std::string>(AppState::tracesFolderLostMessage));
  fs::create_directories(tracesFolder);
  // A new file in the new folder would draw a reaction from a watcher still tied to the path.
  writeFile("800000000001", {span(1, 1, 1, 2)});
  manual.advanceBy(1s);
  settle();
  EXPECT_FALSE(s.watcher());

  // Watching again starts afresh, on what the path names now.
  s.startWatching();
  ASSERT_TRUE(s.watcher());
  EXPECT_TRUE(s.watcher()->isWatching());
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
}

TEST_F(AppStateTest, ConfiguringTheFolderSwitchesTheLoader) {
  AppState& s = make();
  settle();
  const fs::path other = folder / "other";
  fs::create_directories(other);
  std::ofstream(other / "800000000001") << *tk::encodeTraceFileRun({span(3, 1, 1, 2)});
  // The switch loads the new folder without a separate request, and stores the path so that the
  // next start-up uses it.
  s.configureTracesDirectory(other);
  settle();
  EXPECT_EQ(s.traces().size(), 1u);
  EXPECT_EQ(*defaults.stringForKey(SettingsKey::tracesDirectoryPath), other.string());
  EXPECT_FALSE(s.watcher());  // watch setting off: none starts
}

TEST_F(AppStateTest, RetentionRunsWithEveryLoad) {
  writeFile("12345", {span(1, 1, 1, 2)});
  // At 31 days this is past the retention period in force when no setting is stored. The age comes
  // from the modification time, so it is set after the file has been written.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 31);
  fs::last_write_time(tracesFolder / "12345", old);
  make();
  settle();
  state.reset();  // waits for the pass
  EXPECT_FALSE(fs::exists(tracesFolder / "12345"));
  EXPECT_EQ(countLogs("[INFO] trace.pruned file=12345 cutoff="), 1u);
}

TEST_F(AppStateTest, WithoutLiveSourcesTheFolderStillLoadsButNothingListens) {
  defaults.set(SettingsKey::otlpReceiverPort, skorvel::test::freeLoopbackPort());
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  defaults.set(SettingsKey::watchTracesDirectory, true);
  writeFile("800000000001", {span(1, 1, 1, 2)});
  auto env = environment();
  // The flag has to be changed before the state is built, since start-up is where the receiver and
  // the watcher would be started.
  env.startsLiveSources = false;
  state = std::make_unique<AppState>(env);
  AppState& s = *state;
  settle();
  EXPECT_FALSE(s.otlpReceiver());
  EXPECT_FALSE(s.watcher());
  EXPECT_EQ(s.traces().size(), 1u);
  // The settings are left as they were.
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::otlpReceiverEnabled));
  EXPECT_TRUE(defaults.boolForKey(SettingsKey::watchTracesDirectory));
}

TEST_F(AppStateTest, DemoDataStartsNothing) {
  defaults.set(SettingsKey::otlpReceiverEnabled, true);
  defaults.set(SettingsKey::watchTracesDirectory, true);
  // A real file lies in the folder, so a load that ran by mistake would replace the four demo
  // traces with this single one.
  writeFile("800000000001", {span(1, 1, 1, 2)});
  auto env = environment();
  env.demoData = ZolvaViewerDemoData::make(platform::foundation::currentDate());
  state = std::make_unique<AppState>(env);
  AppState& s = *state;
  EXPECT_TRUE(s.isDemoMode());
  EXPECT_FALSE(s.otlpReceiver());
  EXPECT_FALSE(s.watcher());
  EXPECT_FALSE(s.traceReloadCoordinator().isRunning());
  ASSERT_EQ(s.traces().size(), 4u);
  ASSERT_TRUE(s.selectedTrace());
  EXPECT_EQ(s.selectedTrace()->id(), env.demoData->selectedTraceID);
  EXPECT_TRUE(s.selectedSpan());
  EXPECT_EQ(s.loadedTraceFileCount(), 4);
  // The requested count keeps the default page size and does not follow the four traces shown.
  EXPECT_EQ(s.requestedTraceFileCount(), 300);
  EXPECT_TRUE(s.dashboardSelectedSessionID.peek());
  // The graph follows the demo selection.
  ASSERT_TRUE(manual.runUntil([&] { return s.flowGraphModel() != nullptr; }));
  // No requester loads in demo mode.
  s.requestReload();
  // Each of these calls would normally lead to a load. In demo mode the coordinator must stay idle
  // and the demo traces stay in place.
  s.setOllamaMonitoringEnabled(true);
  s.configureTracesDirectory(tracesFolder);
  EXPECT_FALSE(s.traceReloadCoordinator().isRunning());
  EXPECT_EQ(s.traces().size(), 4u);
}

TEST_F(AppStateTest, SelectionResetsFocusAndDropsStaleGraphs) {
  AppState& s = make();
  settle();
  tk::Trace a = trace("800000000001", 1, 1, 2);
  tk::Trace b = trace("800000000002", 2, 1, 2);
  // The focus belongs to the selected trace. Choosing another trace clears it, while choosing the
  // same one again keeps it.
  s.telemetryFocusFilters = TraceTelemetryFocus::Filters{"agent", std::nullopt, std::nullopt};
  s.selectTrace(a);
  EXPECT_FALSE(s.telemetryFocusFilters.peek().agentID);
  s.telemetryFocusFilters = TraceTelemetryFocus::Filters{"agent", std::nullopt, std::nullopt};
  s.selectTrace(a);
  EXPECT_TRUE(s.telemetryFocusFilters.peek().agentID);  // same trace keeps the focus
  s.selectTrace(b);
  ASSERT_TRUE(manual.runUntil([&] { return s.flowGraphModel() != nullptr; }));
  // Both builds finished; only the last selection's graph is shown.
  manual.runUntilIdle();
  EXPECT_EQ(s.flowGraphModel()->nodes().size(), 1u);
  // The graph goes within the call, before any queued work runs, so a graph without a selected
  // trace is not shown.
  s.selectTrace(std::nullopt);
  EXPECT_EQ(s.flowGraphModel(), nullptr);

  // Opening a trace from elsewhere sets the trace and the span, and also moves to the page and the
  // surface that show them.
  s.openTraceInTraces(a, a.spans()[0]);
  EXPECT_TRUE(s.selectedSpan());
  EXPECT_EQ(s.activePage.peek(), AppPage::traceTree);
  EXPECT_EQ(s.traceWorkspaceSurface.peek(), TraceWorkspaceSurface::tree);
  s.selectDashboardSession(std::nullopt);
  EXPECT_FALSE(s.selectedTrace());
}

TEST_F(AppStateTest, FiltersSortAndSearchCombine) {
  AppState& s = make();
  settle();
  // The durations are 1, 5, 2 and 0.5 seconds and differ in order from the start times, so sorting
  // by time and sorting by duration cannot give the same result.
  s.setTraces({trace("800000000001", 1, 10, 11, false, "alpha"), trace("800000000002", 2, 20, 25, true, "beta"),
               trace("800000000003", 3, 30, 32, true, "Gamma"), trace("800000000004", 4, 40, 40.5, false, "delta")});
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& t : s.filteredTraces()) out.push_back(t.displayName());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"delta", "Gamma", "beta", "alpha"}));
  s.traceSortOrder = TraceSortOrder::oldestFirst;
  EXPECT_EQ(ids(), (std::vector<std::string>{"alpha", "beta", "Gamma", "delta"}));
  s.traceSortOrder = TraceSortOrder::durationDesc;
  EXPECT_EQ(ids(), (std::vector<std::string>{"beta", "Gamma", "alpha", "delta"}));
  s.traceSortOrder = TraceSortOrder::durationAsc;
  EXPECT_EQ(ids(), (std::vector<std::string>{"delta", "alpha", "Gamma", "beta"}));
  // The sort by rising duration is still in force, so Gamma at 2 seconds comes before beta at 5.
  s.showOnlyErrors = true;
  EXPECT_EQ(ids(), (std::vector<std::string>{"Gamma", "beta"}));
  // The query is trimmed and compared without regard to case, and it adds to the error filter
  // instead of replacing it.
  s.searchQuery = std::string("  GAM \n");
  EXPECT_EQ(ids(), (std::vector<std::string>{"Gamma"}));
  s.showOnlyErrors = false;
  s.searchQuery = std::string("00000000000000000000000000000004");  // trace id hex
  EXPECT_EQ(ids(), (std::vector<std::string>{"delta"}));
  s.setTraces({});
  EXPECT_TRUE(s.filteredTraces().empty());
}

}  // namespace
}  // namespace skorvel::test
