/*
 * Turns a fixed list of seed rows into traces whose content is pseudo-random yet repeatable.
 * makeTrace starts a generator from the seed's id, spends ten draws on the root span, then passes
 * the same generator to childSpanPlan and on to the helpers that fill in child attributes and
 * errors. Because they all advance one shared state, the number and order of draws are part of the
 * result: an added or moved draw changes what is drawn after it. The current time affects only
 * span times and the file name.
 */
#include "Skorvel/Playgrounds/MissionControl/Data/MissionControlDemoGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Platform/Foundation/Fnv.h"
#include "Skorvel/Services/TraceRuntimeFilter.h"
#include "ZolvaTraceKit/Tracer.h"

namespace skorvel::demofleet {

namespace tk = zolva::tracekit;
using platform::foundation::Date;
using Value = tk::TelemetryAttributeValue;
using R = TraceRuntimeFilter;

namespace {

// Built once on first use and kept until the program ends, which lets demoSeeds hand out a span
// over it. A row's id starts the generators, ends the trace's file name, fills session.id and is
// the key for the notable rows, so changing one redraws that trace and can drop a notable row.
// Columns follow DemoSeed: the first row has 42 spans, TTFT 0.132 s, end to end 0.412 s, no
// errors, 4 minutes ago.
const std::vector<DemoSeed>& seedList() {
  static const std::vector<DemoSeed> seeds{
      {"a1f8-7d21", "Jorvan's iPhone 15 Pro", DeviceClass::iPhone, R::coreML, 42, 0.132, 0.412, 0, 4},
      {"b2c9-44e6", "M2 MacBook Pro \u00b7 Studio", DeviceClass::macBook, R::ollama, 68, 0.188, 0.608, 3, 11},
      {"c3d0-91a4", "iPad Pro 11\" \u2014 QA bench", DeviceClass::iPad, R::mlx, 24, 0.098, 0.284, 0, 19},
      {"d4e1-28b8", "Simulator \u00b7 iPhone 15", DeviceClass::iPhone, R::coreML, 18, 0.156, 0.488, 0, 27},
      {"e5f2-73c0", "Mac Studio \u00b7 Build fleet", DeviceClass::mac, R::llamaCpp, 94, 0.248, 0.912, 2, 33},
      {"f6a3-10d7", "iPhone 14 Pro Max \u2014 staff", DeviceClass::iPhone, R::ollama, 37, 0.164, 0.544, 1, 48},
      {"071b-ff21", "iPhone SE \u00b7 Low-power", DeviceClass::iPhone, R::coreML, 12, 0.188, 0.668, 1, 61},
      {"182c-ae58", "MacBook Air M3 \u00b7 Remote", DeviceClass::macBook, R::mlx, 55, 0.118, 0.382, 0, 74},
      {"293d-bc0f", "iPad Air \u2014 Shared kiosk", DeviceClass::iPad, R::coreML, 21, 0.174, 0.512, 0, 92},
      {"3a4e-c8b2", "iPhone 13 \u2014 Legacy", DeviceClass::iPhone, R::ollama, 44, 0.224, 0.748, 4, 118},
      {"4b5f-d91e", "Mac mini \u00b7 CI runner", DeviceClass::mac, R::llamaCpp, 72, 0.196, 0.684, 1, 142},
      {"5c60-ea72", "iPhone 15 \u00b7 Design team", DeviceClass::iPhone, R::mlx, 31, 0.108, 0.344, 0, 171},
  };
  return seeds;
}

struct ModelInfo {
  const char* name;
  double params;
  const char* quant;
};

// The view points into static arrays, so it outlives the call, as does the reference pickModel
// takes from it. Each branch yields at least one entry, which keeps pickModel's modulo from
// dividing by zero.
std::span<const ModelInfo> modelList(R runtime) {
  static constexpr std::array<ModelInfo, 3> apple{{{"apple-foundation-3b", 3.0, "int4"},
                                                  {"phi-3-mini-coreml", 3.8, "int4"},
                                                  {"gemma-2b-coreml", 2.0, "int8"}}};
  static constexpr std::array<ModelInfo, 3> mlx{{{"mlx-llama-3.1-8b", 8.0, "q4"},
                                                {"mlx-mistral-7b", 7.0, "q4"},
                                                {"mlx-qwen2.5-7b", 7.0, "q4"}}};
  static constexpr std::array<ModelInfo, 3> ollama{{{"llama3.1:8b", 8.0, "q4_K_M"},
                                                   {"qwen2.5:7b", 7.0, "q4_K_M"},
                                                   {"mistral-nemo:12b", 12.0, "q4_K_M"}}};
  static constexpr std::array<ModelInfo, 3> llama{{{"llama-3.1-8b.Q4_K_M", 8.0, "Q4_K_M"},
                                                  {"phi-3-mini.Q5_K_S", 3.8, "Q5_K_S"},
                                                  {"gemma-2-9b.Q4_K_M", 9.0, "Q4_K_M"}}};
  static constexpr std::array<ModelInfo, 1> unknown{{{"unknown-model", 0.0, "n/a"}}};
  switch (runtime) {
    case R::coreML:
    case R::foundationModels: return apple;
    case R::mlx: return mlx;
    case R::ollama: return ollama;
    case R::llamaCpp: return llama;
    default: return unknown;
  }
}

// Takes exactly one draw, even for the one-entry list, so later draws do not depend on the list's
// length. With three models a draw of 10 picks index 1.
const ModelInfo& pickModel(R runtime, XorShift64& rng) {
  auto models = modelList(runtime);
  return models[rng.next() % models.size()];
}

// The six shared names come first and the runtime's own follow, making nine for coreML and eight
// for mlx. childSpanPlan indexes by a draw modulo the size, so adding or reordering a name changes
// the plans of seeds that use that pool.
std::vector<std::string> childPool(R runtime) {
  std::vector<std::string> pool{"safety.check", "tool.call", "tool.lookup", "agent.plan", "embed.compute",
                                "kv.cache.lookup"};
  auto append = [&pool](std::initializer_list<const char*> names) {
    for (const char* name : names) pool.emplace_back(name);
  };
  switch (runtime) {
    case R::coreML: append({"coreml.compile", "ane.dispatch", "ane.warmup"}); break;
    case R::mlx: append({"mlx.kv.cache", "mlx.compile"}); break;
    case R::ollama: append({"model.load", "ollama.context.shift"}); break;
    case R::llamaCpp: append({"model.load", "llama.kv.cache", "llama.warmup"}); break;
    default: break;
  }
  return pool;
}

// Other helpers recognise these steps by spelling: errorDescription and errorKind look for
// "decode" anywhere, applyChildAttributes for decode.token or an ending of decode_token. A new
// name has to satisfy both tests to get token attributes and a decode error.
std::string_view decodeStepName(R runtime) {
  switch (runtime) {
    case R::coreML: return "ane.decode_token";
    case R::mlx: return "mlx.decode_token";
    case R::ollama: return "ollama.decode_token";
    case R::llamaCpp: return "llama.decode_token";
    default: return "decode.token";
  }
}

std::string_view rootSpanName(R runtime) {
  switch (runtime) {
    case R::coreML: return "coreml.predict";
    case R::foundationModels: return "foundation.generate";
    case R::mlx: return "mlx.eval";
    case R::ollama: return "ollama.generate";
    case R::lmStudio: return "lmstudio.complete";
    case R::llamaCpp: return "llama.eval";
    case R::openClawGateway: return "openclaw.gateway.proxy";
    case R::httpAPI: return "http.api.request";
    default: return "session.run";
  }
}

std::string_view runtimeVersion(R runtime) {
  switch (runtime) {
    case R::coreML:
    case R::foundationModels: return "26.0.1";
    case R::mlx: return "0.21.0";
    case R::ollama: return "0.5.4";
    case R::llamaCpp: return "b4012";
    default: return "1.0";
  }
}

// There is no default case, so a compiler can warn when an enumerator is added; the final return
// covers values outside the enumeration.
std::string_view deviceClassAttribute(DeviceClass deviceClass) {
  switch (deviceClass) {
    case DeviceClass::iPhone: return "iPhone";
    case DeviceClass::iPad: return "iPad";
    case DeviceClass::macBook: return "MacBook";
    case DeviceClass::mac: return "Mac";
    case DeviceClass::unknown: return "unknown";
  }
  return "unknown";
}

// Gives a relative weight, not a final length, since childSpanPlan rescales the sum to the trace.
// The single draw happens before the name is tested, so the generator moves equally far for each
// name. For tool.call a draw of 250 gives 0.040 + 50 / 1000 = 0.090; a name without a branch, such
// as mlx.compile, gets 0.010 to 0.069.
double childWeight(std::string_view name, XorShift64& rng) {
  const std::uint64_t draw = rng.next();
  auto mod = [draw](std::uint64_t n) { return static_cast<double>(draw % n); };
  const double low3 = static_cast<double>(draw & 7);
  if (name == "decode.token") return 0.020 + mod(60) / 1000;
  if (name == "tokenizer.encode" || name == "tokenizer.decode") return 0.001 + mod(30) / 10000;
  if (name == "prompt.build") return 0.001 + low3 / 1000;
  if (name == "safety.check") return 0.005 + mod(30) / 1000;
  if (name == "tool.call") return 0.040 + mod(200) / 1000;
  if (name == "tool.lookup") return 0.002 + mod(12) / 1000;
  if (name == "embed.compute") return 0.020 + mod(90) / 1000;
  if (name == "model.load") return 0.150 + mod(600) / 1000;
  if (name == "agent.plan") return 0.015 + mod(80) / 1000;
  if (name == "kv.cache.lookup") return 0.0005 + low3 / 1000;
  if (name == "ane.dispatch") return 0.002 + mod(12) / 1000;
  if (name == "coreml.compile") return 0.080 + mod(400) / 1000;
  return 0.010 + mod(60) / 1000;
}

// Takes zero to two draws depending on the name: none for prompt.build, one for tokenizer.decode,
// two for tool.call. Names without a branch, such as ane.dispatch, get no attributes and draw
// nothing. Paired draws sit in separate statements, which fixes their order; as arguments of one
// call they would be evaluated in an unspecified order.
void applyChildAttributes(tk::Tracer& tracer, tk::Tracer::SpanHandle span, std::string_view name, XorShift64& rng) {
  auto integer = [&](std::string_view key, std::uint64_t value) {
    tracer.setAttribute(span, key, Value::makeInt(static_cast<std::int64_t>(value)));
  };
  auto text = [&](std::string_view key, std::string_view value) { tracer.setAttribute(span, key, Value::makeString(value)); };
  auto flag = [&](std::string_view key, bool value) { tracer.setAttribute(span, key, Value::makeBool(value)); };
  if (name == "tokenizer.encode") {
    integer("tokenizer.length", rng.next() % 1800 + 80);
    integer("tokenizer.bpe_merges", rng.next() % 4500 + 200);
  } else if (name == "tokenizer.decode") {
    integer("tokenizer.length", rng.next() % 600 + 40);
  } else if (name == "prompt.build") {
    text("prompt.template", "chatml");
    flag("prompt.system_role", true);
  } else if (name == "safety.check") {
    text("safety.policy", "default");
    flag("safety.passed", (rng.next() & 1) == 1);
  } else if (name == "tool.call") {
    static constexpr std::array<const char*, 5> tools{"web.search", "calculator", "code.exec", "vector.search", "file.read"};
    static constexpr std::array<std::uint64_t, 3> timeouts{1000, 2000, 5000};
    text("tool.name", tools[rng.next() % tools.size()]);
    integer("tool.timeout_ms", timeouts[rng.next() % timeouts.size()]);
  } else if (name == "embed.compute") {
    static constexpr std::array<std::uint64_t, 4> dims{384, 768, 1024, 1536};
    // The mask equals a modulo only because dims has four entries; another length needs the modulo
    // form used for the tools.
    integer("embed.dim", dims[rng.next() & 3]);
    integer("embed.batch", (rng.next() & 15) + 1);
  } else if (name == "kv.cache.lookup") {
    integer("kv.tokens", rng.next() % 4000 + 100);
    flag("kv.hit", (rng.next() & 1) == 1);
  } else if (name == "model.load") {
    static constexpr std::array<const char*, 3> formats{"gguf", "mlx", "coreml"};
    text("model.format", formats[rng.next() % formats.size()]);
    flag("model.cold_start", true);
  } else if (name == "agent.plan") {
    integer("agent.steps", rng.next() % 6 + 1);
  } else if (name == "decode.token" || name.ends_with("decode_token")) {
    integer("token.id", rng.next() % 32000);
    integer("token.position", rng.next() & 1023);
  }
}

// Draws only for names containing "decode"; the other messages are fixed. The last return serves
// names without a test of their own, such as agent.plan.
std::string errorDescription(std::string_view name, XorShift64& rng) {
  if (name == "tool.call") return "tool returned non-2xx status (504)";
  if (name == "model.load") return "GGUF header verification failed";
  if (name == "safety.check") return "policy classifier blocked output";
  if (name.find("decode") != std::string_view::npos) {
    static constexpr std::array<const char*, 4> texts{"thermal throttle entered serious", "OOM during sample",
                                                      "context window exceeded", "tokenizer eos race"};
    return texts[rng.next() & 3];
  }
  return "out of memory while expanding KV cache";
}

// Tests names in the same order as errorDescription, so a span's kind and message come from
// corresponding branches. A case added to one belongs in the other too.
std::string_view errorKind(std::string_view name) {
  if (name == "tool.call") return "tool_call_failure";
  if (name == "model.load") return "model_load_fail";
  if (name == "safety.check") return "safety_block";
  if (name.find("decode") != std::string_view::npos) return "inference_timeout";
  return "oom_crash";
}

// Whole milliseconds since 2001, never negative.
std::string fileMilliseconds(Date end) {
  const double ms = std::floor(end * 1000);
  // Written as a negation so that NaN also ends up as "0"; converting NaN or a negative value to
  // an unsigned integer would be undefined or out of range.
  if (!(ms > 0)) return "0";
  return std::to_string(static_cast<std::uint64_t>(ms));
}

}  // namespace

std::span<const DemoSeed> demoSeeds() { return seedList(); }

XorShift64::XorShift64(std::string_view seed) : state_(platform::foundation::fnv1a64(seed)) {
  // Zero is a fixed point of the shifts and XORs, so a zero start would make next return zero for
  // ever. Each step is reversible, so a nonzero state never becomes zero later.
  if (state_ == 0) state_ = 0xDEADBEEF;
}

// Returns the new state itself, so state() afterwards equals the last draw. From state 1 the three
// steps give 8193, 8257 and 1082269761.
std::uint64_t XorShift64::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return state_;
}

// Chooses names first, then draws one weight per name, and finally marks the errors without
// drawing. The duration field holds the raw weight until the scaling step. The fixed first two
// names matter to makeTrace, which fits entries 0 and 1 before the first-token mark.
std::vector<PlannedSpan> childSpanPlan(const DemoSeed& seed, double traceDuration, XorShift64& rng) {
  std::vector<std::string> names{"prompt.build", "tokenizer.encode"};
  const auto pool = childPool(seed.runtime);
  const std::size_t wanted = seed.spans > 1 ? static_cast<std::size_t>(seed.spans - 1) : 0;
  // The root counts as one of the seed's spans, so 42 spans ask for 41 children. Remainders 7, 8
  // and 9 take a pool name at the cost of a second draw; the other seven take a decode step.
  while (names.size() < wanted) {
    if (rng.next() % 10 > 6) names.push_back(pool[rng.next() % pool.size()]);
    else names.emplace_back(decodeStepName(seed.runtime));
  }
  // Overwrites the last name rather than adding one, so the count stays as requested and the plan
  // closes with detokenizing.
  names.back() = "tokenizer.decode";

  std::vector<PlannedSpan> plan;
  plan.reserve(names.size());
  double sum = 0;
  for (auto& name : names) {
    const double weight = childWeight(name, rng);
    sum += weight;
    plan.push_back({std::move(name), weight, false});
  }
  // Scales the children to 92% of the trace and leaves the rest as a tail under the root. For a 2
  // s trace the durations sum to 1.84 s, so a weight of 0.05 out of a total of 2.3 becomes 0.04 s.
  if (sum > 0)
    for (auto& span : plan) span.duration *= traceDuration * 0.92 / sum;

  if (seed.errors > 0) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].name != "tokenizer.encode" && plan[i].name != "tokenizer.decode") candidates.push_back(i);
    // Errors go to the last eligible children, and the count is capped so the subtraction below
    // cannot wrap. With 68 spans and 3 errors the plan has indexes 0 to 66; 66 is
    // tokenizer.decode, so 63, 64 and 65 are marked.
    const std::size_t marked = std::min(static_cast<std::size_t>(seed.errors), candidates.size());
    for (std::size_t i = candidates.size() - marked; i < candidates.size(); ++i) plan[candidates[i]].isError = true;
  }
  return plan;
}

std::string rootErrorText(int errors) {
  return std::to_string(errors) + " child span" + (errors == 1 ? "" : "s") + " failed";
}

std::optional<tk::Trace> makeTrace(const DemoSeed& seed, Date now) {
  const Date end = now - seed.minutesAgo * 60;
  // Short requests are stretched to two seconds, and a missing e2e gives eight. The listed seeds
  // all have an e2e below one second, so each of their traces lasts 2 s while the session summary
  // keeps the shorter figure.
  const double duration = seed.e2e ? std::max(*seed.e2e, 2.0) : 8.0;
  const Date start = end - duration;
  const std::string fileName = fileMilliseconds(end) + "-playground-" + seed.id;

  // Ids from a generator of their own, so the drawn content stays the same whatever ids take.
  XorShift64 ids(seed.id + "#ids");
  // The tracer's id callback holds a reference to ids, so ids has to be declared first and outlive
  // the tracer.
  tk::Tracer tracer(tk::TelemetryScope{.name = "com.zolva.mission-control.playground", .version = "1"},
                    tk::Tracer::defaultResource(), [&ids] { return ids.next(); });

  // The root's ten draws run from here to kvHit. They are made before any span exists, so the
  // setAttribute calls below can be reordered without changing a value.
  XorShift64 rng(seed.id);
  const ModelInfo& model = pickModel(seed.runtime, rng);
  const std::uint64_t promptTokens = rng.next() % 1800 + 80;
  const std::uint64_t completionTokens = rng.next() % 600 + 40;
  static constexpr std::array<double, 6> temperatures{0.0, 0.4, 0.6, 0.7, 0.85, 1.0};
  static constexpr std::array<double, 3> topPs{0.9, 0.95, 1.0};
  static constexpr std::array<std::int64_t, 4> maxTokens{256, 512, 1024, 2048};
  static constexpr std::array<const char*, 4> thermalStates{"nominal", "fair", "serious", "critical"};
  const double temperature = temperatures[rng.next() % temperatures.size()];
  const double topP = topPs[rng.next() % topPs.size()];
  const std::int64_t maxTokenCount = maxTokens[rng.next() & 3];
  const char* thermal = thermalStates[rng.next() & 3];
  const std::uint64_t gpu = rng.next() % 35 + 60;
  const std::uint64_t kvTokens = rng.next() % 6000 + 800;
  const bool kvHit = (rng.next() & 1) == 1;

  auto root = tracer.startSpan(std::string(rootSpanName(seed.runtime)), start);
  auto text = [&](std::string_view key, std::string_view value) { tracer.setAttribute(root, key, Value::makeString(value)); };
  auto integer = [&](std::string_view key, std::uint64_t value) {
    tracer.setAttribute(root, key, Value::makeInt(static_cast<std::int64_t>(value)));
  };
  text("ai.system", TraceRuntimeFilters::rawValue(seed.runtime));
  text("ai.runtime", TraceRuntimeFilters::title(seed.runtime));
  text("ai.model.name", model.name);
  tracer.setAttribute(root, "ai.model.parameters_b", Value::makeDouble(model.params));
  text("ai.model.quantization", model.quant);
  integer("ai.prompt.tokens", promptTokens);
  integer("ai.completion.tokens", completionTokens);
  integer("ai.total.tokens", promptTokens + completionTokens);
  tracer.setAttribute(root, "ai.sampling.temperature", Value::makeDouble(temperature));
  tracer.setAttribute(root, "ai.sampling.top_p", Value::makeDouble(topP));
  tracer.setAttribute(root, "ai.sampling.max_tokens", Value::makeInt(maxTokenCount));
  integer("ai.kv_cache.tokens", kvTokens);
  tracer.setAttribute(root, "ai.kv_cache.hit", Value::makeBool(kvHit));
  text("device.name", seed.device);
  text("device.class", deviceClassAttribute(seed.deviceClass));
  text("device.thermal_state", thermal);
  integer("device.gpu.utilization_pct", gpu);
  tracer.setAttribute(root, "device.network.online", Value::makeBool(true));
  text("session.id", seed.id);
  text("session.runtime.version", runtimeVersion(seed.runtime));
  text("app.name", "Zolva");
  text("app.version", "1.4.2");
  text("app.build", "4218");

  // A seed of one span or none gets a root without children, and the plan's draws are skipped.
  if (seed.spans - 1 >= 1) {
    const auto plan = childSpanPlan(seed, duration, rng);
    const Date ttftMark = start + seed.ttft.value_or(0.15);
    Date cursor = start;
    for (std::size_t k = 0; k < plan.size(); ++k) {
      // Children run back to back. The first two share the time up to the first-token mark: with a
      // TTFT of 0.132 s the first may take 0.066 s, and if it uses only 0.006 s the second may
      // take up to 0.126 s. Later children may use what is left before the end. The minimums of 5
      // ms and 1 ms keep the cap positive but never lengthen a child beyond its planned duration.
      const double available = k <= 1 ? std::max((ttftMark - cursor) / double(2 - k), 0.005)
                                       : std::max(end - cursor, 0.001);
      const double childDuration = std::min(available, plan[k].duration);
      auto child = tracer.startSpan(plan[k].name, cursor, root);
      applyChildAttributes(tracer, child, plan[k].name, rng);
      if (plan[k].isError) {
        // Drawn after the child's attributes from the same generator, so swapping the two would
        // change both. The message is stored as an attribute before it is moved into setError.
        std::string message = errorDescription(plan[k].name, rng);
        tracer.setAttribute(child, "error.kind", Value::makeString(errorKind(plan[k].name)));
        tracer.setAttribute(child, "error.message", Value::makeString(message));
        tracer.setError(child, std::move(message));
      }
      cursor += childDuration;
      tracer.end(child, cursor);
    }
  }
  // The text states the seed's own count, while the plan marks at most as many children as are
  // eligible.
  if (seed.errors > 0) tracer.setError(root, rootErrorText(seed.errors));
  tracer.end(root, end);

  auto spans = tracer.takeExportedSpans();
  if (spans.empty()) return std::nullopt;
  auto trace = tk::Trace::make(fileName, std::move(spans));
  if (!trace) return std::nullopt;
  return *std::move(trace);
}

}  // namespace skorvel::demofleet
