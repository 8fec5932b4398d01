// The real OpenTelemetry SDK for Node.js, with its OTLP/HTTP protobuf and JSON exporters, against
// the receiver on a loopback port: every span lands, and the exporters read every reply without a
// warning. The packages are installed from the npm registry into a temporary folder; without node,
// npm or the registry the test skips and says why.

#include "Skorvel/Ingestion/Receiver/OTLPReceiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "IngestionTestSupport.h"
#include "Platform/Concurrency/ManualExecutor.h"
#include "ZolvaTraceKit/TraceDecoder.h"

namespace skorvel {
namespace {

using namespace skorvel::testing;
namespace tk = zolva::tracekit;

constexpr int kSpansPerRun = 150;

bool hasCommand(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The end of npm's log, which says why an install failed.
std::string tail(const std::string& text) { return text.substr(text.size() > 400 ? text.size() - 400 : 0); }

TEST(OTLPReceiverNodeExporter, EverySpanOfTheSdkExportersLands) {
  if (!hasCommand("node") || !hasCommand("npm")) GTEST_SKIP() << "node or npm is not installed";
  TempDir dir;
  const auto packages = dir.path() / "node";
  const auto installLog = dir.path() / "npm.log";
  std::filesystem::create_directories(packages);
  const std::string install = "timeout 300 npm install --prefix '" + packages.string() +
                              "' --no-audit --no-fund --no-save --loglevel=error "
                              "@opentelemetry/api@^1 @opentelemetry/sdk-trace-node@^2 @opentelemetry/sdk-trace-base@^2 "
                              "@opentelemetry/resources@^2 "
                              "@opentelemetry/exporter-trace-otlp-proto @opentelemetry/exporter-trace-otlp-http "
                              ">'" + installLog.string() + "' 2>&1";
  if (std::system(install.c_str()) != 0) {
    GTEST_SKIP() << "the OpenTelemetry packages could not be installed from the npm registry: "
                 << tail(readFile(installLog));
  }
  std::filesystem::copy_file(SKORVEL_TEST_DATA_DIR "/otel-node/export-spans.cjs", packages / "export-spans.cjs");

  platform::concurrency::ManualExecutor main;
  OTLPReceiverConfiguration config;
  config.port = 0;
  config.tracesDirectoryURL = dir.path() / "traces";
  auto receiver = OTLPReceiver::make(config, {&main, nullptr, [](std::string) {}});
  bool ready = false;
  receiver->onLifecycleStateChange = [&](const OTLPReceiver::LifecycleState& s) {
    ready = s.kind == OTLPReceiver::LifecycleState::Kind::ready;
  };
  ASSERT_TRUE(receiver->start().has_value());
  ASSERT_TRUE(main.runUntil([&] { return ready; }));
  const std::string url = "http://127.0.0.1:" + std::to_string(receiver->boundPort()) + "/v1/traces";

  std::set<std::string> sent;
  for (const char* kind : {"proto", "json"}) {
    for (const char* compression : {"none", "gzip"}) {
      const auto output = dir.path() / (std::string(kind) + "-" + compression + ".out");
      const std::string run = "cd '" + packages.string() + "' && timeout 120 node export-spans.cjs '" + url + "' " +
                              kind + " " + std::to_string(kSpansPerRun) + " " + compression + " >'" +
                              output.string() + "' 2>&1";
      const int status = std::system(run.c_str());
      const std::string printed = readFile(output);
      ASSERT_EQ(status, 0) << kind << " " << compression << ": " << printed;
      EXPECT_NE(printed.find(R"("failures":[])"), std::string::npos) << kind << " " << compression << ": " << printed;
      EXPECT_EQ(printed.find(R"("exports":0)"), std::string::npos) << printed;
      // A reply in the wrong encoding still counts as a success; the SDK only warns about it.
      EXPECT_NE(printed.find(R"("warnings":[])"), std::string::npos) << kind << " " << compression << ": " << printed;
      EXPECT_EQ(printed.find("could not deserialize"), std::string::npos) << printed;
      for (int i = 0; i < kSpansPerRun; ++i) {
        sent.insert(std::string(kind) + "-" + compression + "-span-" + std::to_string(i));
      }
    }
  }
  receiver->stop();
  main.runUntilIdle();

  std::multiset<std::string> stored;
  for (const auto& name : dir.fileNames("traces")) {
    auto spans = tk::TraceDecoder{}.decodeSpans(readFile(dir.path() / "traces" / name));
    ASSERT_TRUE(spans.has_value()) << name;
    for (const auto& span : *spans) stored.insert(span.name);
  }
  EXPECT_EQ(stored.size(), sent.size());
  EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), sent);
}

}  // namespace
}  // namespace skorvel
