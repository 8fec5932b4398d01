/*
 * Turns a fixed table of trace specs into decoded traces placed relative to a given instant. make
 * walks the table; for each row makeTrace lays out a root span and one child per step, passes them
 * through the persisted-span encoder and TraceDecoder, and wraps the result in a Trace. A failure
 * at any stage drops that trace alone. Trace ids depend only on the table position, while span ids
 * are drawn at random on each build. The eval artifacts come last because they are made from the
 * finished traces.
 */
#include "Skorvel/Ingestion/Demo/ZolvaViewerDemoData.h"

#include <optional>
#include <set>

#include "Platform/Foundation/SecureRandom.h"
#include "Skorvel/Ingestion/Demo/DemoEvalArtifacts.h"
#include "Skorvel/Ingestion/Demo/DemoTexts.h"
#include "Skorvel/Ingestion/Receiver/PersistedSpanData.h"
#include "ZolvaTraceKit/TraceDecoder.h"

namespace skorvel {
namespace {

namespace tk = zolva::tracekit;
using TV = tk::TelemetryAttributeValue;

// One table row. latencies, ttfts and tokensPerSecond are parallel, with one element per child
// span, and must have equal lengths. startOffset is in seconds from the build instant, negative
// for the past; latencies are in milliseconds. errorMessage, when set, marks the last step as
// failed.
struct DemoTraceSpec {
  std::string id, deviceName, appName, runtime, model, route;
  double startOffset;
  std::vector<double> latencies, ttfts, tokensPerSecond;
  std::string thermal;
  double memoryMB, gpuPercent;
  std::optional<std::string> errorMessage;
};

// Built once on first use. The row order matters: a row's index becomes its trace id and trace
// name, and the first trace built becomes the selected one.
const std::vector<DemoTraceSpec>& specs() {
  static const std::vector<DemoTraceSpec> all = {
      {"demo-coreml-chat", "iPhone 16 Pro", "Field Copilot", "coreml", "llama-3.2-3b-coreml", "ANE", -84,
       {118, 132, 148, 166}, {21, 25, 28, 31}, {42, 44, 43, 46}, "nominal", 512, 12, std::nullopt},
      {"demo-mlx-triage", "MacBook Pro M3 Max", "Support Desk", "mlx", "qwen2.5-coder-7b-mlx", "GPU", -290,
       {410, 486, 530, 612}, {58, 64, 72, 79}, {56, 61, 59, 58}, "fair", 6144, 74, std::nullopt},
      {"demo-ollama-incident", "Mac Studio M2 Ultra", "Incident Analyst", "ollama", "llama3.1:8b", "GPU", -730,
       {840, 1080, 1360}, {122, 151, 188}, {29, 25, 22}, "serious", 10240, 86,
       std::string("Tool timeout while fetching runbook context")},
      {"demo-fm-summary", "iPad Pro M4", "Chart Review", "foundation_models", "apple-foundation-language", "ANE", -1240,
       {92, 103, 108, 112}, {18, 19, 21, 20}, {48, 47, 49, 46}, "nominal", 384, 5, std::nullopt},
  };
  return all;
}

// Fresh non-zero span ids, distinct within one trace.
class SpanIdSource {
 public:
  tk::TelemetrySpanId next() {
    // Eight random bytes are folded into one 64-bit value, first byte highest. Zero or a value
    // already handed out fails the test, and the loop draws again.
    for (;;) {
      auto bytes = platform::foundation::secureRandomBytes(8);
      std::uint64_t v = 0;
      for (auto b : bytes) v = (v << 8) | b;
      if (v != 0 && used_.insert(v).second) return {v};
    }
  }

 private:
  std::set<std::uint64_t> used_;
};

// Returns nullopt when the spec is inconsistent or when encoding, decoding or trace creation
// fails; make then skips the row.
std::optional<tk::Trace> makeTrace(const DemoTraceSpec& spec, platform::foundation::Date now, int fileOrdinal) {
  const std::size_t n = spec.latencies.size();
  // The step loop indexes all three vectors with the same step, so a shorter one would be read
  // past its end.
  if (spec.ttfts.size() != n || spec.tokensPerSecond.size() != n) return std::nullopt;
  SpanIdSource ids;

  tk::TelemetryResource resource;
  resource.attributes = {
      {"service.name", TV::makeString(spec.appName)},
      {"zolva.app.name", TV::makeString(spec.appName)},
      {"device.name", TV::makeString(spec.deviceName)},
      {"zolva.device.name", TV::makeString(spec.deviceName)},
      {"os.version", TV::makeString(spec.deviceName.find("iPhone") != std::string::npos ? "iOS 26.0" : "macOS 15.5")},
      {"zolva.device.is_simulator", TV::makeBool(false)},
      {"zolva.session.id", TV::makeString(spec.id)},
  };
  const tk::SharedTelemetryScope scope(tk::TelemetryScope{"zolva.demo", "1.0", {}, {}});

  // Holds what root and children share. The trace id has to be the same on each span, since it is
  // what ties them into one trace.
  auto base = [&] {
    PersistedSpanData span;
    span.traceId = ZolvaViewerDemoData::demoTraceId(fileOrdinal);
    span.resource = resource;
    span.instrumentationScope = scope;
    span.kind = tk::TelemetrySpanKind::internal;
    span.hasEnded = true;
    return span;
  };

  std::vector<PersistedSpanData> spans;
  PersistedSpanData root = base();
  root.spanId = ids.next();
  root.name = "zolva.session";
  root.startTime = now + spec.startOffset;
  // Each step gets a 2.4 s slot after a 0.4 s lead-in, so four steps make a 10.0 s root. The last
  // child starts 2.4 s before the root ends; a latency above 2400 ms would overrun the next step
  // or the root.
  root.endTime = root.startTime + (2.4 * static_cast<double>(n) + 0.4);
  root.status = tk::TelemetryStatus::ok();
  root.attributes = {
      {"zolva.session.id", TV::makeString(spec.id)},
      {"zolva.runtime", TV::makeString(spec.runtime)},
      {"gen_ai.agent.name", TV::makeString("demo-session-orchestrator")},
      {"zolva.process.memory_peak_mb", TV::makeDouble(spec.memoryMB)},
      {"zolva.hw.gpu_occupancy_pct", TV::makeDouble(spec.gpuPercent)},
      {"zolva.thermal.state", TV::makeString(spec.thermal)},
  };
  // A literal that must follow the size of the list above.
  root.totalAttributeCount = 6;
  spans.push_back(root);

  for (std::size_t step = 0; step < n; ++step) {
    const int i = static_cast<int>(step);
    // The second step is the tool call; the others are inferences. A spec with a single step would
    // have no tool call.
    const bool tool = i == 1;
    PersistedSpanData child = base();
    child.spanId = ids.next();
    child.parentSpanId = root.spanId;
    // Step 2 starts 5.2 s into the session. With a latency of 1360 ms it ends at 6.56 s, inside
    // its slot.
    child.startTime = root.startTime + (2.4 * i + 0.4);
    child.endTime = child.startTime + spec.latencies[step] / 1000.0;
    child.name = tool ? "tool.call.retrieve_context" : "gen_ai.inference";
    child.attributes = {
        {"zolva.session.id", TV::makeString(spec.id)},
        {"zolva.runtime", TV::makeString(spec.runtime)},
        {"gen_ai.operation.name", TV::makeString(tool ? "tool" : "inference")},
        {"gen_ai.request.model", TV::makeString(spec.model)},
        {"gen_ai.response.model", TV::makeString(spec.model)},
        {"zolva.exec.route.observed", TV::makeString(spec.route)},
        {"zolva.latency.e2e_ms", TV::makeDouble(spec.latencies[step])},
        {"zolva.latency.ttft_ms", TV::makeDouble(spec.ttfts[step])},
        {"zolva.stream.tokens_per_second", TV::makeDouble(spec.tokensPerSecond[step])},
        {"gen_ai.usage.input_tokens", TV::makeInt(620 + 35 * i)},
        {"gen_ai.usage.output_tokens", TV::makeInt(140 + 21 * i)},
        {"gen_ai.prompt.content", TV::makeString(std::string(demo::promptText(spec.id, i)))},
        {"gen_ai.completion.content", TV::makeString(std::string(demo::completionText(spec.id, i)))},
        {"zolva.process.memory_peak_mb", TV::makeDouble(spec.memoryMB + 16.0 * i)},
        {"zolva.hw.gpu_occupancy_pct", TV::makeDouble(spec.gpuPercent)},
        {"zolva.thermal.state", TV::makeString(spec.thermal)},
    };
    // The attribute is added only when there is a thinking text, so its absence stays
    // distinguishable from an empty text.
    if (auto thinking = demo::thinkingText(spec.id, i)) {
      child.attributes["gen_ai.thinking.content"] = TV::makeString(std::string(*thinking));
    }
    if (tool) {
      child.attributes["gen_ai.tool.name"] = TV::makeString(std::string(demo::toolName(spec.id)));
      child.attributes["zolva.fm.tool.arguments"] = TV::makeString(std::string(demo::toolInput(spec.id)));
      child.attributes["zolva.fm.tool.result"] = TV::makeString(std::string(demo::toolOutput(spec.id)));
    }
    // Stream lifecycle markers: the stage attribute files them under lifecycle, as a streaming
    // client's own token-stage events are.
    auto stage = [](double at, std::string name) {
      // The attributes are built first because the return statement moves name away.
      tk::TelemetryAttributes attributes{{"zolva.token.stage", TV::makeString(name)}};
      return tk::TelemetrySpan::Event{at, std::move(name), std::move(attributes)};
    };
    // The second marker sits 80 ms after the start, so latencies must stay above 80 for the
    // markers to be in time order; the shortest in the table is 92.
    child.events = {stage(child.startTime + 0.02, "message_start"), stage(child.startTime + 0.08, "content_block_delta"),
                    stage(child.endTime, "message_stop")};
    child.totalRecordedEvents = 3;
    // Only the last step can carry the error; the root keeps its ok status.
    child.status = (step + 1 == n && spec.errorMessage) ? tk::TelemetryStatus::error(*spec.errorMessage)
                                                        : tk::TelemetryStatus::ok();
    // Counted after the optional attributes are in: 16 for a plain step, one more with thinking
    // and three more for the tool step.
    child.totalAttributeCount = static_cast<std::int64_t>(child.attributes.size());
    spans.push_back(std::move(child));
  }

  // Through the trace-file form, exactly as a loaded file would come in.
  auto run = encodePersistedSpanRun(spans);
  if (!run) return std::nullopt;
  auto decoded = tk::TraceDecoder{}.decodeSpans(*run);
  if (!decoded) return std::nullopt;
  auto trace = tk::Trace::make(std::to_string(1'000'000'000'000ull + static_cast<unsigned>(fileOrdinal)),
                               std::move(*decoded));
  if (!trace) return std::nullopt;
  return std::move(*trace);
}

}  // namespace

zolva::tracekit::TelemetryTraceId ZolvaViewerDemoData::demoTraceId(int fileOrdinal) {
  // "ZOLV" and the ordinal, from 1, in the high half; the ordinal again in the low half. Lists show
  // a trace by the first sixteen hex digits and sometimes by the last twelve: both differ per trace.
  const auto n = static_cast<std::uint64_t>(fileOrdinal) + 1;
  // Ordinal 0 gives a high half ending in 00000001 and a low half of 1. For ordinals from 0 up, n
  // fits in the lower 32 bits, so the OR leaves the fixed prefix intact.
  return {0x5A4F4C5600000000ull | n, n};
}

ZolvaViewerDemoData ZolvaViewerDemoData::make(platform::foundation::Date now) {
  ZolvaViewerDemoData data;
  const auto& all = specs();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The ordinal is the table index, not the position in data.traces, so a skipped row does not
    // shift the ids of later ones.
    if (auto trace = makeTrace(all[i], now, static_cast<int>(i))) data.traces.push_back(std::move(*trace));
  }
  // front() on an empty vector is undefined, hence the test; the id then stays empty.
  if (!data.traces.empty()) data.selectedTraceID = data.traces.front().id();
  data.evalArtifacts = DemoEvalArtifacts::make(data.traces, now);
  return data;
}

}  // namespace skorvel
