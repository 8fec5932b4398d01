#include <gtest/gtest.h>

#include <set>

#include "Skorvel/Services/TraceRuntimeClassifier.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using C = TraceRuntimeDetectionConfidence;
using R = TraceRuntimeFilter;

// Classifies, and checks that the evidence-free detection agrees.
TraceRuntimeClassification classify(const Trace& trace) {
  auto result = TraceRuntimeClassifier::classify(trace);
  EXPECT_EQ(TraceRuntimeClassifier::detectRuntime(trace), result.runtime);
  return result;
}

TraceRuntimeClassification classifyOne(TelemetryAttributes attributes, std::string file = "1700000000000") {
  return classify(makeTrace({makeSpan(0xf067aa0ba902b7, "root", std::move(attributes))}, file));
}

// What a span gives a scan, looked up key by key.
TraceRuntimeScan::Signals signalsOf(const TelemetrySpan& span) {
  auto find = [&](const std::string& key) -> const TelemetryAttributeValue* {
    const auto it = span.attributes.find(key);
    return it == span.attributes.end() ? nullptr : &it->second;
  };
  return {.openClawGateway = find("zolva.openclaw.gateway"),
          .runtime = find("zolva.runtime"),
          .openClawMode = find("zolva.openclaw.mode"),
          .providers = {find("gen_ai.provider.name"), find("gen_ai.system")},
          .requestModel = find("gen_ai.request.model"),
          .responseModel = find("gen_ai.response.model")};
}

TEST(TraceRuntimeFilter, RawValuesTitlesAndColours) {
  EXPECT_EQ(TraceRuntimeFilters::allCases.size(), 10u);
  EXPECT_EQ(TraceRuntimeFilters::allCases.front(), R::all);
  EXPECT_EQ(TraceRuntimeFilters::allCases.back(), R::other);
  for (R r : TraceRuntimeFilters::allCases) EXPECT_EQ(TraceRuntimeFilters::fromRawValue(rawValue(r)), r);
  EXPECT_EQ(TraceRuntimeFilters::fromRawValue("Ollama"), std::nullopt);
  EXPECT_EQ(TraceRuntimeFilters::title(R::llamaCpp), "llama.cpp");
  EXPECT_EQ(TraceRuntimeFilters::shortName(R::openClawGateway), "OClaw");
  EXPECT_EQ(TraceRuntimeFilters::shortName(R::foundationModels), "FM");
  const auto accent = TraceRuntimeFilters::accentColor(R::ollama);  // FF6B2C
  EXPECT_DOUBLE_EQ(accent.red, 1.0);
  EXPECT_DOUBLE_EQ(accent.green, 0x6B / 255.0);
  EXPECT_DOUBLE_EQ(accent.blue, 0x2C / 255.0);
}

struct TokenCase {
  const char* runtimeName;
  R runtime;
  C confidence;
  const char* reason;
};

TEST(TraceRuntimeClassifier, RuntimeNames) {
  const std::vector<TokenCase> cases = {
      {"LM Studio", R::lmStudio, C::high, "runtime_exact_lmstudio"},
      {"llama.cpp", R::llamaCpp, C::high, "runtime_exact_llama_cpp"},
      {"Apple-Foundation-Models", R::foundationModels, C::medium, "runtime_alias_foundation_models"},
      {"mlx-lm", R::mlx, C::medium, "runtime_alias_mlx"},
      {" CoreML ", R::coreML, C::high, "runtime_exact_coreml"},
      {"gateway", R::openClawGateway, C::high, "runtime_exact_openclaw_gateway"},
      {"http", R::httpAPI, C::high, "runtime_exact_http_api"},
      {"my-http-api", R::httpAPI, C::medium, "runtime_alias_http_api"},
      {"ollama-server", R::ollama, C::medium, "runtime_alias_ollama"},
      {"core-ml", R::other, C::low, "runtime_no_match"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runtimeName);
    const auto result = classifyOne(attrs({{"zolva.runtime", str(c.runtimeName)}}));
    EXPECT_EQ(result.runtime, c.runtime);
    EXPECT_EQ(result.confidence, c.confidence);
    EXPECT_EQ(result.reason, c.reason);
    ASSERT_EQ(result.evidence.size(), 1u);
  }
}

TEST(TraceRuntimeClassifier, EvidenceRecordOfAnUnrecognisedName) {
  const auto result = classifyOne(attrs({{"zolva.runtime", str("core-ml")}}));
  ASSERT_EQ(result.evidence.size(), 1u);
  const auto& e = result.evidence[0];
  EXPECT_EQ(e.id, "00f067aa0ba902b7:zolva.runtime");
  EXPECT_EQ(e.spanID, "00f067aa0ba902b7");
  EXPECT_EQ(e.spanName, "root");
  EXPECT_EQ(e.rawValue, "core-ml");
  EXPECT_EQ(e.normalizedValue, "core_ml");
  EXPECT_EQ(e.matchedRuntime, std::nullopt);
  EXPECT_EQ(e.reason, "runtime_unrecognized");
  EXPECT_EQ(e.confidence, C::low);
  EXPECT_EQ(e.toJson().find("matchedRuntime"), std::string::npos);
}

TEST(TraceRuntimeClassifier, OpenClawSourceOutranksEverything) {
  auto span = makeSpan(1, "s", attrs({{"zolva.runtime", str("openclaw_gateway")}}));
  auto other = makeSpan(2, "t", attrs({{"zolva.runtime", str("ollama")}}));
  const auto result = classify(makeTrace({other, span}));
  EXPECT_EQ(result.runtime, R::openClawGateway);
  EXPECT_EQ(result.reason, "openclaw_source_gateway");
  ASSERT_EQ(result.evidence.size(), 1u);
  EXPECT_EQ(result.evidence[0].id, "trace.openclaw.source.gateway");
  EXPECT_EQ(result.evidence[0].spanID, "trace");
  EXPECT_EQ(result.evidence[0].key, "trace.openclaw.source");
  EXPECT_EQ(result.evidence[0].normalizedValue, "gateway");
}

TEST(TraceRuntimeClassifier, OpenClawAttributes) {
  // Padded text is not the gateway source (compared untrimmed) but normalises to "true".
  auto padded = classifyOne(attrs({{"zolva.openclaw.gateway", str(" True ")}, {"zolva.runtime", str("ollama")}}));
  EXPECT_EQ(padded.reason, "openclaw_gateway_attribute");
  EXPECT_EQ(padded.confidence, C::high);
  ASSERT_EQ(padded.evidence.size(), 1u);
  EXPECT_EQ(padded.evidence[0].id, "00f067aa0ba902b7:zolva.openclaw.gateway");

  auto diagnostics = classifyOne(attrs({{"zolva.openclaw.gateway", boolean(true)}}), "1700000000000-gateway.log");
  EXPECT_EQ(diagnostics.reason, "openclaw_gateway_attribute");

  EXPECT_EQ(classifyOne(attrs({{"zolva.openclaw.gateway", str("yes")}})).reason, "no_runtime_signal");

  auto mode = classifyOne(attrs({{"zolva.openclaw.mode", str("Gateway-Proxy")}}));
  EXPECT_EQ(mode.reason, "openclaw_mode_gateway");
  EXPECT_EQ(mode.evidence[0].normalizedValue, "gateway_proxy");
}

TEST(TraceRuntimeClassifier, FirstMatchDecidesEvenOverALaterExactMatch) {
  auto a = makeSpan(1, "a", attrs({{"zolva.runtime", str("mlx_server")}}), 0, 1);
  auto b = makeSpan(2, "b", attrs({{"zolva.runtime", str("ollama")}}), 0, 1);
  const auto result = classify(makeTrace({a, b}));
  EXPECT_EQ(result.runtime, R::mlx);
  EXPECT_EQ(result.confidence, C::medium);
  EXPECT_EQ(result.reason, "runtime_alias_mlx");
  ASSERT_EQ(result.evidence.size(), 2u);
  EXPECT_EQ(result.evidence[1].matchedRuntime, R::ollama);
}

TEST(TraceRuntimeClassifier, ModelHintsAfterUnrecognisedRuntime) {
  const auto result = classifyOne(attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.request.model", str("mlx-community/Llama-3")}}));
  EXPECT_EQ(result.runtime, R::mlx);
  EXPECT_EQ(result.confidence, C::low);
  EXPECT_EQ(result.reason, "model_hint_mlx");
  ASSERT_EQ(result.evidence.size(), 2u);
  EXPECT_EQ(result.evidence[0].reason, "runtime_unrecognized");
  EXPECT_EQ(result.evidence[1].reason, "model_hint_mlx");
  EXPECT_EQ(result.evidence[1].normalizedValue, "mlx_community/llama_3");

  const auto noHint = classifyOne(attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.request.model", str("llama3:8b")}}));
  EXPECT_EQ(noHint.runtime, R::other);
  EXPECT_EQ(noHint.confidence, C::low);
  EXPECT_EQ(noHint.reason, "runtime_no_match");
  EXPECT_EQ(noHint.evidence.size(), 1u);
}

TEST(TraceRuntimeClassifier, BothModelKeysAreRead) {
  const auto result = classifyOne(
      attrs({{"gen_ai.request.model", str("ollama/x")}, {"gen_ai.response.model", str("lmstudio-y")}}));
  EXPECT_EQ(result.runtime, R::ollama);
  ASSERT_EQ(result.evidence.size(), 2u);
  EXPECT_EQ(result.evidence[1].reason, "model_hint_lmstudio");
}

// The GenAI provider name counts as a runtime name read after "zolva.runtime" and before the
// model hints; a provider that names no known runtime leaves the trace as it was.
TEST(TraceRuntimeClassifier, ProviderNames) {
  struct Case {
    std::vector<TelemetryAttributes> spans;
    R runtime;
    C confidence;
    std::string reason;
    std::vector<std::string> evidenceKeys;
  };
  const std::vector<Case> cases{
      {{attrs({{"gen_ai.provider.name", str("ollama")}})}, R::ollama, C::high, "runtime_exact_ollama",
       {"gen_ai.provider.name"}},
      {{attrs({{"gen_ai.system", str("LM Studio")}})}, R::lmStudio, C::high, "runtime_exact_lmstudio", {"gen_ai.system"}},
      {{attrs({{"gen_ai.provider.name", str("mlx-lm")}})}, R::mlx, C::medium, "runtime_alias_mlx",
       {"gen_ai.provider.name"}},
      {{attrs({{"gen_ai.provider.name", str("llama.cpp")}})}, R::llamaCpp, C::high, "runtime_exact_llama_cpp",
       {"gen_ai.provider.name"}},
      // The current key before the older one on the same span.
      {{attrs({{"gen_ai.system", str("mlx")}, {"gen_ai.provider.name", str("ollama")}})}, R::ollama, C::high,
       "runtime_exact_ollama", {"gen_ai.provider.name", "gen_ai.system"}},
      // A runtime name on a later span outranks a provider on an earlier one.
      {{attrs({{"gen_ai.provider.name", str("ollama")}}), attrs({{"zolva.runtime", str("mlx")}})}, R::mlx, C::high,
       "runtime_exact_mlx", {"zolva.runtime"}},
      // A provider outranks a model hint, also one on an earlier span.
      {{attrs({{"gen_ai.request.model", str("mlx-community/x")}}), attrs({{"gen_ai.provider.name", str("ollama")}})},
       R::ollama, C::high, "runtime_exact_ollama", {"gen_ai.provider.name"}},
      // Unknown providers add nothing: the model hint still decides, or nothing does.
      {{attrs({{"gen_ai.provider.name", str("openai")}, {"gen_ai.request.model", str("ollama/llama3")}})}, R::ollama,
       C::low, "model_hint_ollama", {"gen_ai.request.model"}},
      {{attrs({{"gen_ai.provider.name", str("openai")}, {"gen_ai.system", str("anthropic")}})}, R::other, C::none,
       "no_runtime_signal", {}},
      {{attrs({{"zolva.runtime", str("vllm")}, {"gen_ai.provider.name", str("openai")}})}, R::other, C::low,
       "runtime_no_match", {"zolva.runtime"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<TelemetrySpan> spans;
    for (const auto& map : cases[i].spans) spans.push_back(makeSpan(spans.size() + 1, "s", map));
    const auto result = classify(makeTrace(std::move(spans)));
    EXPECT_EQ(result.runtime, cases[i].runtime) << i;
    EXPECT_EQ(result.confidence, cases[i].confidence) << i;
    EXPECT_EQ(result.reason, cases[i].reason) << i;
    std::vector<std::string> keys;
    for (const auto& e : result.evidence) keys.push_back(e.key);
    EXPECT_EQ(keys, cases[i].evidenceKeys) << i;
  }
}

TEST(TraceRuntimeClassifier, NoSignal) {
  for (const auto& a : {attrs({}), attrs({{"zolva.runtime", str("   ")}}),
                        attrs({{"zolva.runtime", TelemetryAttributeValue::makeStringArray({"mlx"})}})}) {
    const auto result = classifyOne(a);
    EXPECT_EQ(result.runtime, R::other);
    EXPECT_EQ(result.confidence, C::none);
    EXPECT_EQ(result.reason, "no_runtime_signal");
    EXPECT_TRUE(result.evidence.empty());
  }
}

// Scans that share one memo decide as scans without it do, however often a text comes back.
TEST(TraceRuntimeScan, SharedTextMemoDecidesAsTheDirectScan) {
  using V = TelemetryAttributeValue;
  auto list = [](std::string v) { return V::makeStringArray({std::move(v)}); };
  const std::vector<std::pair<std::vector<TelemetryAttributes>, std::string>> cases{
      {{attrs({{"zolva.runtime", str("OpenClaw_Gateway")}})}, "1700000000000"},
      {{attrs({{"zolva.runtime", str("vllm")}}), attrs({{"zolva.runtime", str("Ollama")}})}, "1700000000000"},
      {{attrs({{"zolva.openclaw.gateway", str(" True ")}, {"zolva.runtime", str("ollama")}})}, "1700000000000"},
      {{attrs({{"zolva.openclaw.gateway", boolean(true)}})}, "1700000000000"},
      {{attrs({{"zolva.openclaw.gateway", str("TRUE")}})}, "1700000000000"},
      {{attrs({{"zolva.openclaw.mode", str("Diagnostics")}}), attrs({{"zolva.openclaw.gateway", str("true")}})},
       "1700000000000"},
      {{attrs({{"zolva.openclaw.mode", str("Gateway-Proxy")}})}, "1700000000000"},
      {{attrs({{"zolva.openclaw.mode", list("gateway")}, {"zolva.runtime", list("mlx")}})}, "1700000000000"},
      {{attrs({{"zolva.runtime", integer(7)}, {"gen_ai.request.model", str("mlx-community/Llama-3")}})},
       "1700000000000"},
      {{attrs({{"gen_ai.request.model", str("llama3:8b")}}), attrs({{"gen_ai.response.model", str("LM Studio x")}})},
       "1700000000000"},
      {{attrs({{"zolva.runtime", str("mlx_server")}}), attrs({{"zolva.runtime", str("ollama")}})}, "1700000000000"},
      {{attrs({{"zolva.runtime", str("  ")}}), attrs({{"zolva.runtime", str("")}})}, "1700000000000-openclaw-x"},
      {{attrs({{"zolva.runtime", str("http-api")}}), attrs({{"zolva.runtime", str("llama.cpp")}})}, "1700000000000"},
      {{attrs({{"gen_ai.provider.name", str("Ollama")}, {"gen_ai.request.model", str("mlx-x")}})}, "1700000000000"},
      {{attrs({{"gen_ai.system", str("openai")}, {"gen_ai.response.model", str("lmstudio-x")}})}, "1700000000000"},
  };
  std::vector<Trace> traces;
  for (const auto& [maps, file] : cases) {
    std::vector<TelemetrySpan> spans;
    for (const auto& map : maps) spans.push_back(makeSpan(spans.size() + 1, "s", map));
    traces.push_back(makeTrace(std::move(spans), file));
  }
  // Many distinct texts so that remembered ones are also pushed out and worked out again.
  for (int i = 0; i < 80; ++i) {
    const std::string name = i % 3 == 0 ? "mlx-" + std::to_string(i) : "model " + std::to_string(i);
    traces.push_back(makeTrace({makeSpan(1, "s", attrs({{"zolva.runtime", str("x" + std::to_string(i % 7))},
                                                       {"gen_ai.request.model", str(name)}}))}));
  }
  TraceRuntimeTextMemo memo;
  std::set<R> decided;
  for (int round = 0; round < 2; ++round) {
    for (const Trace& trace : traces) {
      TraceRuntimeScan scan(trace.id(), memo);
      for (const TelemetrySpan& span : trace.spanVector()) {
        scan.observe(signalsOf(span));
      }
      EXPECT_EQ(scan.result(), TraceRuntimeClassifier::detectRuntime(trace)) << trace.id() << " round " << round;
      decided.insert(scan.result());
    }
  }
  // The table reaches every kind of decision.
  EXPECT_TRUE(decided.contains(R::openClawGateway));
  EXPECT_TRUE(decided.contains(R::ollama));
  EXPECT_TRUE(decided.contains(R::mlx));
  EXPECT_TRUE(decided.contains(R::lmStudio));
  EXPECT_TRUE(decided.contains(R::httpAPI));
  EXPECT_TRUE(decided.contains(R::other));
}

// A trace scanned in parts, cut anywhere, decides as one scan over all of its spans.
TEST(TraceRuntimeScan, PartsAppendedInOrderDecideAsOneScan) {
  const std::vector<std::pair<std::vector<TelemetryAttributes>, std::string>> cases{
      {{attrs({}), attrs({{"zolva.runtime", str("vllm")}}), attrs({{"zolva.runtime", str("Ollama")}})}, "1700000000000"},
      {{attrs({{"gen_ai.request.model", str("mlx-x")}}), attrs({{"zolva.runtime", str("ollama")}})}, "1700000000000"},
      {{attrs({{"zolva.runtime", str("ollama")}}), attrs({{"gen_ai.request.model", str("mlx-x")}}),
        attrs({{"zolva.openclaw.mode", str("gateway")}})},
       "1700000000000"},
      {{attrs({{"zolva.openclaw.mode", str("diagnostics")}}), attrs({{"zolva.openclaw.gateway", str("true")}})},
       "1700000000000"},
      {{attrs({{"gen_ai.response.model", str("lmstudio-a")}}), attrs({{"gen_ai.request.model", str("ollama/b")}}),
        attrs({{"zolva.runtime", str("mlx")}})},
       "1700000000000"},
      {{attrs({{"zolva.runtime", str("x")}}), attrs({{"zolva.runtime", str("openclaw_gateway")}})},
       "1700000000000-diagnostics"},
      {{attrs({{"gen_ai.request.model", str("ollama/b")}}), attrs({{"zolva.runtime", str("zzz")}})}, "1700000000000"},
      {{attrs({{"gen_ai.request.model", str("mlx-x")}}), attrs({{"gen_ai.provider.name", str("ollama")}}),
        attrs({{"zolva.runtime", str("lmstudio")}})},
       "1700000000000"},
      {{attrs({{"gen_ai.provider.name", str("openai")}}), attrs({{"gen_ai.system", str("lm_studio")}}),
        attrs({{"gen_ai.request.model", str("ollama/b")}})},
       "1700000000000"},
      {{attrs({{"zolva.runtime", str("zzz")}}), attrs({{"gen_ai.response.model", str("LM Studio c")}}),
        attrs({{"gen_ai.request.model", str("ollama/b")}})},
       "1700000000000"},
  };
  auto observe = [&](TraceRuntimeScan& scan, const TelemetrySpan& span) {
    scan.observe(signalsOf(span));
  };
  std::set<R> decided;
  for (const auto& [maps, file] : cases) {
    std::vector<TelemetrySpan> built;
    for (const auto& map : maps) built.push_back(makeSpan(built.size() + 1, "s", map));
    const Trace trace = makeTrace(std::move(built), file);
    const auto& spans = trace.spanVector();
    const R expected = TraceRuntimeClassifier::detectRuntime(trace);
    decided.insert(expected);
    // Every way of cutting the spans into consecutive parts (a bit per gap: cut or not).
    for (unsigned cuts = 0; cuts < (1u << (spans.size() - 1)); ++cuts) {
      TraceRuntimeScan whole(trace.id());
      observe(whole, spans[0]);
      TraceRuntimeScan part("");
      bool first = true;
      for (std::size_t i = 1; i < spans.size(); ++i) {
        if (cuts & (1u << (i - 1))) {
          if (!first) whole.append(part);
          part = TraceRuntimeScan("");
          first = false;
        }
        observe(first ? whole : part, spans[i]);
      }
      if (!first) whole.append(part);
      EXPECT_EQ(whole.result(), expected) << file << " cuts " << cuts;
    }
  }
  EXPECT_TRUE(decided.contains(R::openClawGateway));
  EXPECT_TRUE(decided.contains(R::ollama));
  EXPECT_TRUE(decided.contains(R::mlx));
  EXPECT_TRUE(decided.contains(R::lmStudio));
}

TEST(TraceRuntimeEvidence, JsonRoundTrip) {
  const auto result = classifyOne(attrs({{"zolva.runtime", str("mlx/x")}}));
  ASSERT_EQ(result.evidence.size(), 1u);
  const std::string json = result.evidence[0].toJson();
  EXPECT_NE(json.find("\"matchedRuntime\":\"mlx\""), std::string::npos) << json;
  EXPECT_EQ(TraceRuntimeEvidence::fromJson(json), result.evidence[0]);
  EXPECT_EQ(TraceRuntimeEvidence::fromJson("{\"id\":\"x\"}"), std::nullopt);
}

}  // namespace
}  // namespace skorvel
