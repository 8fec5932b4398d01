#pragma once

// Small builders and a scratch folder shared by the trace-model suites.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/TelemetrySpanJson.h"

namespace zolva::tracekit::testing {

inline TelemetrySpan makeSpan(std::uint64_t traceLo, std::uint64_t spanId, double start, double end,
                              std::optional<std::uint64_t> parent = std::nullopt, std::string name = "span") {
  TelemetrySpan span;
  span.traceId = TelemetryTraceId{0, traceLo};
  span.spanId = TelemetrySpanId{spanId};
  if (parent) span.parentSpanId = TelemetrySpanId{*parent};
  span.name = std::move(name);
  span.instrumentationScope = TelemetryScope{"test"};
  span.startTime = start;
  span.endTime = end;
  span.status = TelemetryStatus::unset();
  span.hasEnded = true;
  return span;
}

// A child of span 1 carrying `attributeCount` string attributes, as agent spans do.
inline TelemetrySpan attributedSpan(std::uint64_t traceLo, std::uint64_t spanId, int attributeCount) {
  TelemetrySpan span = makeSpan(traceLo, spanId, static_cast<double>(spanId), static_cast<double>(spanId) + 0.5,
                                spanId == 1 ? std::nullopt : std::optional<std::uint64_t>(1), "llm.call");
  for (int a = 0; a < attributeCount; ++a) {
    span.attributes.emplace("gen_ai.attribute." + std::to_string(a),
                            TelemetryAttributeValue::makeString("value " + std::to_string(spanId * 31 + a)));
  }
  return span;
}

// One run of a trace file holding `spans`.
inline std::string runOf(const std::vector<TelemetrySpan>& spans) {
  auto run = encodeTraceFileRun(spans);
  return run ? *run : std::string();
}

inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A fresh folder per test, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tracekit-test-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path write(const std::string& name, std::string_view content) const {
    auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zolva::tracekit::testing
