#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

#include <simdjson.h>

#include "Skorvel/Services/TraceExporter.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
namespace fs = std::filesystem;

class TempFolder {
public:
  TempFolder() {
    path_ = fs::temp_directory_path() / ("skorvel-export-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TraceDiagnosticsSnapshot sampleSnapshot() {
  const Trace trace = makeTrace({makeSpan(1, "root/a:b", attrs({{"zolva.runtime", str("vllm")}}), 10.75, 12.25),
                                 withParent(makeSpan(2, "child", {}, 11, 12), 1),
                                 withParent(makeSpan(3, "lost", {}, 11.5, 12), 99)},
                                "1700000000000-x");
  return *TraceDiagnosticsService::buildSnapshot(&trace, std::vector<Trace>{trace}, 721692800.9, "1.2.3");
}

TEST(TraceExporter, DefaultFileName) {
  TraceDiagnosticsSnapshot s;
  s.traceName = "agent/run:1";
  EXPECT_EQ(TraceExporter::defaultFileName(s), "trace-diagnostics-agent-run-1.json");
  // Nothing safe left: the name is "trace", never an empty or hidden one.
  for (const char* nothingSafe : {"", "...", "\u202E\n"}) {
    s.traceName = nothingSafe;
    EXPECT_EQ(TraceExporter::defaultFileName(s), "trace-diagnostics-trace.json") << nothingSafe;
  }
  s.traceName = std::string(70, 'x');
  EXPECT_EQ(TraceExporter::defaultFileName(s), "trace-diagnostics-" + std::string(60, 'x') + ".json");
  s.traceName = "../..\\evil\u202Egpj.exe\n";
  EXPECT_EQ(TraceExporter::defaultFileName(s), "trace-diagnostics--..evilgpj.exe.json");
  s.traceName = "...hidden";
  EXPECT_EQ(TraceExporter::defaultFileName(s), "trace-diagnostics-hidden.json");
}

TEST(TraceExporter, DocumentFormAndKeyOrder) {
  const auto document = TraceExporter::encode(sampleSnapshot());
  ASSERT_TRUE(document) << document.error().description();
  const std::string& d = *document;
  EXPECT_EQ(d.find("null"), std::string::npos);
  EXPECT_NE(d.find("\"generatedAt\" : \"2023-11-14T22:13:20Z\""), std::string::npos) << d;
  EXPECT_NE(d.find("\"traceName\" : \"root\\/a:b\""), std::string::npos);
  EXPECT_NE(d.find("\"appVersion\" : \"1.2.3\""), std::string::npos);
  EXPECT_EQ(d.rfind("{\n  \"appVersion\"", 0), 0u) << d.substr(0, 40);
  // Key order inside each object.
  auto before = [&](const char* a, const char* b, std::size_t from = 0) {
    const auto pa = d.find(a, from), pb = d.find(b, from);
    ASSERT_NE(pa, std::string::npos) << a;
    ASSERT_NE(pb, std::string::npos) << b;
    EXPECT_LT(pa, pb) << a << " before " << b;
  };
  before("\"appVersion\"", "\"generatedAt\"");
  before("\"linkDiagnostics\"", "\"runtimeDiagnostics\"");
  before("\"runtimeDiagnostics\"", "\"spanCount\"");
  before("\"traceFileID\"", "\"traceID\"");
  before("\"hasMLXSignal\"", "\"hasRuntimeSignal\"");
  before("\"rawValue\"", "\"reason\"");
  before("\"spanID\"", "\"spanName\"", d.find("\"evidence\""));
  // The root has neither parent key; the lost span has no depth.
  simdjson::dom::parser parser;
  simdjson::dom::element root = parser.parse(d);
  simdjson::dom::array records = root["linkDiagnostics"]["records"];
  int index = 0;
  for (simdjson::dom::object record : records) {
    const std::string_view id = record["id"];
    if (index == 0) {
      EXPECT_EQ(id, "0000000000000001");
      EXPECT_TRUE(record["parentSpanID"].error());
      EXPECT_TRUE(record["parentTraceID"].error());
      EXPECT_EQ(int64_t(record["depthEstimate"]), 0);
      EXPECT_EQ(std::string_view(record["startTime"]), "2001-01-01T00:00:10Z");
    }
    if (id == "0000000000000003") {
      EXPECT_TRUE(record["depthEstimate"].error());
      EXPECT_EQ(std::string_view(record["parentResolution"]), "missing");
    }
    ++index;
  }
  EXPECT_EQ(index, 3);
  simdjson::dom::object evidence = root["runtimeDiagnostics"]["evidence"].at(0);
  EXPECT_TRUE(evidence["matchedRuntime"].error());
  EXPECT_EQ(std::string_view(evidence["reason"]), "runtime_unrecognized");
  EXPECT_EQ(std::string_view(root["runtimeDiagnostics"]["detectedRuntime"]), "other");
}

TEST(TraceExporter, WriteReplacesAnExistingFile) {
  TempFolder folder;
  const fs::path target = folder.path() / "out.json";
  { std::ofstream(target) << "old"; }
  ASSERT_TRUE(TraceExporter::write(sampleSnapshot(), target));
  EXPECT_EQ(readFile(target), *TraceExporter::encode(sampleSnapshot()));
  // Only the document remains: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

class RecordingPresenter : public TraceExportPresenter {
public:
  std::optional<fs::path> answer;
  std::string offeredName;
  std::vector<std::pair<std::string, std::string>> warnings;
  std::optional<fs::path> chooseSaveLocation(const std::string& defaultFileName) override {
    offeredName = defaultFileName;
    return answer;
  }
  void showWarning(const std::string& message, const std::string& informative) override {
    warnings.emplace_back(message, informative);
  }
};

TEST(TraceExporter, CancelWritesNothing) {
  RecordingPresenter presenter;
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), presenter);
  EXPECT_EQ(presenter.offeredName, "trace-diagnostics-root-a-b.json");
  EXPECT_TRUE(presenter.warnings.empty());
}

TEST(TraceExporter, UnwritableFolderShowsTheAlertAndLeavesTheFolderAlone) {
  TempFolder folder;
  const fs::path locked = folder.path() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  RecordingPresenter presenter;
  presenter.answer = locked / "out.json";
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), presenter);
  const bool root = ::geteuid() == 0;  // root ignores folder permissions
  if (!root) {
    ASSERT_EQ(presenter.warnings.size(), 1u);
    EXPECT_EQ(presenter.warnings[0].first, "Could not export trace diagnostics.");
    EXPECT_FALSE(presenter.warnings[0].second.empty());
    EXPECT_TRUE(fs::is_empty(locked));
  }
  // A folder as the target always fails, whoever runs the test.
  RecordingPresenter onFolder;
  onFolder.answer = folder.path();
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), onFolder);
  ASSERT_EQ(onFolder.warnings.size(), 1u);
  EXPECT_EQ(onFolder.warnings[0].first, "Could not export trace diagnostics.");
}

// A panel that answers later, as a window-modal sheet does.
class LaterPanel : public TraceExportSavePanel {
public:
  std::string offeredName;
  std::function<void(std::optional<fs::path>)> pending;
  std::vector<std::string> warnings;
  void chooseSaveLocation(const std::string& name, std::function<void(std::optional<fs::path>)> done) override {
    offeredName = name;
    pending = std::move(done);
  }
  void showWarning(const std::string& message, const std::string&) override { warnings.push_back(message); }
};

TEST(TraceExporter, PanelThatAnswersLaterWritesTheSnapshotGivenAtTheClick) {
  TempFolder folder;
  auto panel = std::make_shared<LaterPanel>();
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), panel);
  EXPECT_EQ(panel->offeredName, "trace-diagnostics-root-a-b.json");
  ASSERT_TRUE(panel->pending);
  auto done = std::move(panel->pending);
  std::weak_ptr<LaterPanel> weak = panel;
  panel.reset();  // the completion keeps the panel until it answers
  ASSERT_FALSE(weak.expired());
  done(folder.path() / "out.json");
  EXPECT_EQ(*TraceExporter::encode(sampleSnapshot()), [&] {
    std::ifstream in(folder.path() / "out.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  EXPECT_TRUE(weak.lock()->warnings.empty());

  auto cancelled = std::make_shared<LaterPanel>();
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), cancelled);
  std::exchange(cancelled->pending, nullptr)(std::nullopt);
  EXPECT_TRUE(cancelled->warnings.empty());

  auto failing = std::make_shared<LaterPanel>();
  TraceExporter::exportTraceDiagnostics(sampleSnapshot(), failing);
  std::exchange(failing->pending, nullptr)(folder.path());  // a folder cannot be replaced by the document
  ASSERT_EQ(failing->warnings.size(), 1u);
  EXPECT_EQ(failing->warnings[0], "Could not export trace diagnostics.");
}

TEST(TraceExporter, NonFiniteDatesFailToEncode) {
  auto snapshot = sampleSnapshot();
  snapshot.linkDiagnostics.records[0].endTime = std::numeric_limits<double>::quiet_NaN();
  const auto document = TraceExporter::encode(snapshot);
  ASSERT_FALSE(document);
  EXPECT_EQ(document.error().kind, TraceExportError::Kind::encodingFailed);
}

}  // namespace
}  // namespace skorvel
