#include "Skorvel/Services/TraceRuntimeClassifier.h"

#include <simdjson.h>

#include <type_traits>

#include "Platform/Foundation/JsonWriter.h"
#include "Skorvel/Services/TraceRuntimeEvidenceJson.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Services/TraceTelemetryAttributes.h"

namespace skorvel {

namespace {

using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using Confidence = TraceRuntimeDetectionConfidence;
using Kind = TelemetryAttributeValue::Kind;

struct TokenMatch {
  TraceRuntimeFilter runtime;
  std::string_view reason;
  Confidence confidence;
};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Scalar values only: lists and sets count as absent.
std::optional<std::string> scalarText(const TelemetryAttributeValue& value) {
  switch (value.kind()) {
    case Kind::string: return *value.asString();
    case Kind::boolValue: return std::string(*value.asBool() ? "true" : "false");
    case Kind::intValue: return std::to_string(*value.asInt());
    case Kind::doubleValue: return platform::foundation::shortestDoubleText(*value.asDouble());
    default: return std::nullopt;
  }
}

// Lower-cases into a buffer reused across calls, so ASCII texts cost no allocation.
std::string_view lowerInto(std::string& buffer, std::string_view text) {
  if (platform::foundation::isAscii(text)) {
    buffer.assign(text);
    for (char& c : buffer) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
  } else {
    buffer = platform::foundation::lowercased(text);
  }
  return buffer;
}

std::string_view normalizeInto(std::string& buffer, std::string_view text) {
  lowerInto(buffer, TraceTelemetryAttributes::trimmed(text));
  for (char& c : buffer) {
    if (c == '-' || c == ' ' || c == '.') c = '_';
  }
  return buffer;
}

// The text a value shows as: a view into string values, `scratch` for the rest.
std::string_view viewText(const TelemetryAttributeValue& value, std::string& scratch) {
  if (const auto* text = value.asString()) return *text;
  scratch = value.text();
  return scratch;
}

// Scalar values only, as a view when the value is a string.
std::optional<std::string_view> scalarView(const TelemetryAttributeValue& value, std::string& scratch) {
  if (const auto* text = value.asString()) return std::string_view(*text);
  auto text = scalarText(value);
  if (!text) return std::nullopt;
  scratch = std::move(*text);
  return std::string_view(scratch);
}

std::optional<TokenMatch> classifyRuntimeToken(std::string_view t) {
  using R = TraceRuntimeFilter;
  if (t == "coreml") return TokenMatch{R::coreML, "runtime_exact_coreml", Confidence::high};
  if (t == "foundation_models" || t == "foundationmodels")
    return TokenMatch{R::foundationModels, "runtime_exact_foundation_models", Confidence::high};
  if (t == "mlx") return TokenMatch{R::mlx, "runtime_exact_mlx", Confidence::high};
  if (t == "ollama") return TokenMatch{R::ollama, "runtime_exact_ollama", Confidence::high};
  if (t == "lm_studio" || t == "lmstudio") return TokenMatch{R::lmStudio, "runtime_exact_lmstudio", Confidence::high};
  if (t == "llama_cpp" || t == "llamacpp") return TokenMatch{R::llamaCpp, "runtime_exact_llama_cpp", Confidence::high};
  if (t == "openclaw_gateway" || t == "openclawgateway" || t == "gateway")
    return TokenMatch{R::openClawGateway, "runtime_exact_openclaw_gateway", Confidence::high};
  if (t == "http_api" || t == "httpapi" || t == "http")
    return TokenMatch{R::httpAPI, "runtime_exact_http_api", Confidence::high};
  if (contains(t, "foundation") && contains(t, "model"))
    return TokenMatch{R::foundationModels, "runtime_alias_foundation_models", Confidence::medium};
  if (contains(t, "mlx")) return TokenMatch{R::mlx, "runtime_alias_mlx", Confidence::medium};
  if (contains(t, "lmstudio") || (contains(t, "lm") && contains(t, "studio")))
    return TokenMatch{R::lmStudio, "runtime_alias_lmstudio", Confidence::medium};
  if (contains(t, "llama_cpp") || contains(t, "llamacpp"))
    return TokenMatch{R::llamaCpp, "runtime_alias_llama_cpp", Confidence::medium};
  if (contains(t, "coreml")) return TokenMatch{R::coreML, "runtime_alias_coreml", Confidence::medium};
  if (contains(t, "ollama")) return TokenMatch{R::ollama, "runtime_alias_ollama", Confidence::medium};
  if (contains(t, "openclaw") && contains(t, "gateway"))
    return TokenMatch{R::openClawGateway, "runtime_alias_openclaw_gateway", Confidence::medium};
  if (contains(t, "http") && contains(t, "api"))
    return TokenMatch{R::httpAPI, "runtime_alias_http_api", Confidence::medium};
  return std::nullopt;
}

std::optional<TokenMatch> classifyModelHintToken(std::string_view t) {
  using R = TraceRuntimeFilter;
  if (contains(t, "mlx")) return TokenMatch{R::mlx, "model_hint_mlx", Confidence::low};
  if (contains(t, "ollama")) return TokenMatch{R::ollama, "model_hint_ollama", Confidence::low};
  if (contains(t, "lmstudio") || (contains(t, "lm") && contains(t, "studio")))
    return TokenMatch{R::lmStudio, "model_hint_lmstudio", Confidence::low};
  return std::nullopt;
}

TraceRuntimeEvidence evidenceFor(const TelemetrySpan& span, const std::string& key, std::string raw,
                                 std::string normalized, std::optional<TraceRuntimeFilter> runtime,
                                 std::string_view reason, Confidence confidence) {
  std::string spanID = span.spanId.text();
  TraceRuntimeEvidence e;
  e.id = spanID + ":" + key;
  e.spanID = std::move(spanID);
  e.spanName = span.name;
  e.key = key;
  e.rawValue = std::move(raw);
  e.normalizedValue = std::move(normalized);
  e.matchedRuntime = runtime;
  e.reason = std::string(reason);
  e.confidence = confidence;
  return e;
}

TraceRuntimeClassification single(TraceRuntimeEvidence evidence) {
  TraceRuntimeClassification result;
  result.runtime = TraceRuntimeFilter::openClawGateway;
  result.confidence = Confidence::high;
  result.reason = evidence.reason;
  result.evidence.push_back(std::move(evidence));
  return result;
}

}  // namespace

std::string_view rawValue(TraceRuntimeDetectionConfidence confidence) {
  switch (confidence) {
    case Confidence::high: return "high";
    case Confidence::medium: return "medium";
    case Confidence::low: return "low";
    case Confidence::none: return "none";
  }
  return "none";
}

std::optional<TraceRuntimeDetectionConfidence> confidenceFromRawValue(std::string_view raw) {
  for (Confidence c : {Confidence::high, Confidence::medium, Confidence::low, Confidence::none}) {
    if (rawValue(c) == raw) return c;
  }
  return std::nullopt;
}

std::string TraceRuntimeClassifier::normalize(std::string_view text) {
  std::string out = platform::foundation::lowercased(TraceTelemetryAttributes::trimmed(text));
  for (char& c : out) {
    if (c == '-' || c == ' ' || c == '.') c = '_';
  }
  return out;
}

OpenClawTraceSource TraceRuntimeClassifier::openClawSource(const zolva::tracekit::Trace& trace) {
  std::string buffer;
  const std::string_view id = lowerInto(buffer, trace.id());
  if (contains(id, "diagnostics") || contains(id, "gateway.log") || contains(id, "openclaw-"))
    return OpenClawTraceSource::diagnostics;
  static const std::string gatewayKey = "zolva.openclaw.gateway";
  static const std::string runtimeKey = "zolva.runtime";
  static const std::string modeKey = "zolva.openclaw.mode";
  std::string scratch;
  // The attribute's text form, lower-cased but not trimmed.
  auto lowerText = [&](const TelemetrySpan& span, const std::string& key) -> std::optional<std::string_view> {
    const auto it = span.attributes.find(key);
    if (it == span.attributes.end()) return std::nullopt;
    return lowerInto(buffer, viewText(it->second, scratch));
  };
  for (const TelemetrySpan& span : trace.spanVector()) {
    if (span.attributes.empty()) continue;
    if (auto v = lowerText(span, gatewayKey); v && *v == "true") return OpenClawTraceSource::gateway;
    if (auto v = lowerText(span, runtimeKey); v && *v == "openclaw_gateway") return OpenClawTraceSource::gateway;
    if (auto v = lowerText(span, modeKey); v && contains(*v, "diagnostics")) return OpenClawTraceSource::diagnostics;
  }
  return OpenClawTraceSource::other;
}

TraceRuntimeTextMemo::Traits TraceRuntimeTextMemo::traitsOf(const TelemetryAttributeValue& value, std::string& buffer,
                                                            std::string& scratch) {
  Traits t;
  const std::string_view lowered = lowerInto(buffer, viewText(value, scratch));
  t.lowerIsTrue = lowered == "true";
  t.lowerIsOpenClawGateway = lowered == "openclaw_gateway";
  t.lowerHasDiagnostics = contains(lowered, "diagnostics");
  if (auto raw = scalarView(value, scratch)) {
    const std::string_view normalized = normalizeInto(buffer, *raw);
    t.normalizedIsTrue = normalized == "true";
    t.normalizedHasGateway = contains(normalized, "gateway");
    if (auto match = classifyRuntimeToken(normalized)) t.runtimeToken = match->runtime;
    if (auto hint = classifyModelHintToken(normalized)) t.modelHint = hint->runtime;
  }
  return t;
}

TraceRuntimeTextMemo::Traits TraceRuntimeTextMemo::of(const TelemetryAttributeValue& value) {
  const auto* text = value.asString();
  if (!text) return traitsOf(value, buffer_, scratch_);
  // Direct-mapped by length and a few bytes: a collision only costs working the traits out again.
  std::size_t h = text->size();
  if (!text->empty()) {
    h = h * 131 + static_cast<unsigned char>(text->back());
    h = h * 131 + static_cast<unsigned char>(text->front());
    h = h * 131 + static_cast<unsigned char>((*text)[text->size() / 2]);
  }
  Entry& e = entries_[h % entries_.size()];
  if (e.used && e.text == *text) return e.traits;
  e.traits = traitsOf(value, buffer_, scratch_);
  e.text = *text;
  e.used = true;
  return e.traits;
}

TraceRuntimeScan::TraceRuntimeScan(std::string_view traceFileID, TraceRuntimeTextMemo& memo)
    : TraceRuntimeScan(traceFileID) {
  memo_ = &memo;
}

TraceRuntimeScan::TraceRuntimeScan(std::string_view traceFileID) {
  const std::string_view id = lowerInto(buffer_, traceFileID);
  if (contains(id, "diagnostics") || contains(id, "gateway.log") || contains(id, "openclaw-"))
    source_ = OpenClawTraceSource::diagnostics;
}

void TraceRuntimeScan::observe(const Signals& span) {
  auto traits = [this](const AttributeValue& value) {
    return memo_ ? memo_->of(value) : TraceRuntimeTextMemo::traitsOf(value, buffer_, scratch_);
  };
  const AttributeValue* gateway = span.openClawGateway;
  const AttributeValue* runtime = span.runtime;
  const AttributeValue* mode = span.openClawMode;
  // The trace's OpenClaw source: the first span that says anything about it decides.
  if (!source_) {
    if (gateway && traits(*gateway).lowerIsTrue) {
      source_ = OpenClawTraceSource::gateway;
    } else if (runtime && traits(*runtime).lowerIsOpenClawGateway) {
      source_ = OpenClawTraceSource::gateway;
    } else if (mode && traits(*mode).lowerHasDiagnostics) {
      source_ = OpenClawTraceSource::diagnostics;
    }
  }
  if (!gatewayAttribute_) {
    if ((gateway && traits(*gateway).normalizedIsTrue) || (mode && traits(*mode).normalizedHasGateway))
      gatewayAttribute_ = true;
  }
  if (runtimeMatch_) return;
  if (runtime) {
    if (auto match = traits(*runtime).runtimeToken) {
      runtimeMatch_ = match;
      return;
    }
  }
  // A later span's runtime name still outranks this span's provider, so the scan goes on.
  if (!providerMatch_) {
    for (const AttributeValue* provider : span.providers) {
      if (!provider) continue;
      if (auto match = traits(*provider).runtimeToken) {
        providerMatch_ = match;
        break;
      }
    }
  }
  if (modelHint_ || providerMatch_) return;
  for (const AttributeValue* model : {span.requestModel, span.responseModel}) {
    if (!model) continue;
    if (auto hint = traits(*model).modelHint) {
      modelHint_ = hint;
      return;
    }
  }
}

// Each part of the state is "the first span that showed it", so the earlier part wins where both
// have one. A model hint a later part found after its own runtime match never counts: the match
// decides then.
void TraceRuntimeScan::append(const TraceRuntimeScan& later) {
  if (!source_) source_ = later.source_;
  gatewayAttribute_ = gatewayAttribute_ || later.gatewayAttribute_;
  if (!runtimeMatch_) runtimeMatch_ = later.runtimeMatch_;
  if (!providerMatch_) providerMatch_ = later.providerMatch_;
  if (!modelHint_) modelHint_ = later.modelHint_;
}

TraceRuntimeFilter TraceRuntimeScan::result() const {
  if (source_ == OpenClawTraceSource::gateway || gatewayAttribute_) return TraceRuntimeFilter::openClawGateway;
  if (runtimeMatch_) return *runtimeMatch_;
  if (providerMatch_) return *providerMatch_;
  if (modelHint_) return *modelHint_;
  return TraceRuntimeFilter::other;
}

TraceRuntimeFilter TraceRuntimeClassifier::detectRuntime(const zolva::tracekit::Trace& trace) {
  static const std::string gatewayKey = "zolva.openclaw.gateway";
  static const std::string modeKey = "zolva.openclaw.mode";
  auto find = [](const TelemetrySpan& span, const std::string& key) -> const TelemetryAttributeValue* {
    const auto it = span.attributes.find(key);
    return it == span.attributes.end() ? nullptr : &it->second;
  };
  TraceRuntimeScan scan(trace.id());
  for (const TelemetrySpan& span : trace.spanVector()) {
    if (span.attributes.empty()) continue;
    scan.observe({.openClawGateway = find(span, gatewayKey),
                  .runtime = find(span, runtimeSignalKeys[0]),
                  .openClawMode = find(span, modeKey),
                  .providers = {find(span, providerSignalKeys[0]), find(span, providerSignalKeys[1])},
                  .requestModel = find(span, modelSignalKeys[0]),
                  .responseModel = find(span, modelSignalKeys[1])});
  }
  return scan.result();
}

namespace {

// What a signal's text says: a runtime (or none), why, and how surely.
struct Verdict {
  std::optional<TraceRuntimeFilter> runtime;
  std::string_view reason;
  Confidence confidence;
};

// Calls `visit(span, key, raw, normalized)` for each span, in order, and each of `keys` it holds as
// a scalar whose normalised text is not empty.
template <class Keys, class Visit>
void forEachSignal(const std::vector<TelemetrySpan>& spans, const Keys& keys, Visit&& visit) {
  for (const TelemetrySpan& span : spans) {
    for (const std::string& key : keys) {
      const auto it = span.attributes.find(key);
      if (it == span.attributes.end()) continue;
      auto raw = scalarText(it->second);
      if (!raw) continue;
      std::string normalized = TraceRuntimeClassifier::normalize(*raw);
      if (normalized.empty()) continue;
      visit(span, key, std::move(*raw), std::move(normalized));
    }
  }
}

}  // namespace

TraceRuntimeClassification TraceRuntimeClassifier::classify(const zolva::tracekit::Trace& trace) {
  if (openClawSource(trace) == OpenClawTraceSource::gateway) {
    return single(TraceRuntimeEvidence{.id = "trace.openclaw.source.gateway", .spanID = "trace", .spanName = "trace",
                                       .key = "trace.openclaw.source", .rawValue = "gateway", .normalizedValue = "gateway",
                                       .matchedRuntime = TraceRuntimeFilter::openClawGateway,
                                       .reason = "openclaw_source_gateway", .confidence = Confidence::high});
  }

  static const std::string gatewayKey = "zolva.openclaw.gateway";
  static const std::string modeKey = "zolva.openclaw.mode";
  const auto& spans = trace.spanVector();
  for (const TelemetrySpan& span : spans) {
    if (auto it = span.attributes.find(gatewayKey); it != span.attributes.end()) {
      if (auto raw = scalarText(it->second)) {
        std::string normalized = normalize(*raw);
        if (normalized == "true")
          return single(evidenceFor(span, gatewayKey, std::move(*raw), std::move(normalized),
                                    TraceRuntimeFilter::openClawGateway, "openclaw_gateway_attribute",
                                    Confidence::high));
      }
    }
    if (auto it = span.attributes.find(modeKey); it != span.attributes.end()) {
      if (auto raw = scalarText(it->second)) {
        std::string normalized = normalize(*raw);
        if (contains(normalized, "gateway"))
          return single(evidenceFor(span, modeKey, std::move(*raw), std::move(normalized),
                                    TraceRuntimeFilter::openClawGateway, "openclaw_mode_gateway", Confidence::high));
      }
    }
  }

  TraceRuntimeClassification result;
  std::optional<std::size_t> decisive;
  // Evidence for each signal `judge` has a verdict on; the first with a runtime decides.
  auto collect = [&](const auto& keys, auto judge) {
    forEachSignal(spans, keys, [&](const TelemetrySpan& span, const std::string& key, std::string raw,
                                   std::string normalized) {
      const std::optional<Verdict> verdict = judge(normalized);
      if (!verdict) return;
      if (verdict->runtime && !decisive) decisive = result.evidence.size();
      result.evidence.push_back(evidenceFor(span, key, std::move(raw), std::move(normalized), verdict->runtime,
                                            verdict->reason, verdict->confidence));
    });
  };
  collect(runtimeSignalKeys, [](std::string_view normalized) -> std::optional<Verdict> {
    if (auto match = classifyRuntimeToken(normalized)) return Verdict{match->runtime, match->reason, match->confidence};
    return Verdict{std::nullopt, "runtime_unrecognized", Confidence::low};
  });
  if (!decisive) {
    collect(providerSignalKeys, [](std::string_view normalized) -> std::optional<Verdict> {
      if (auto match = classifyRuntimeToken(normalized)) return Verdict{match->runtime, match->reason, match->confidence};
      return std::nullopt;
    });
  }
  if (!decisive) {
    collect(modelSignalKeys, [](std::string_view normalized) -> std::optional<Verdict> {
      if (auto hint = classifyModelHintToken(normalized)) return Verdict{hint->runtime, hint->reason, hint->confidence};
      return std::nullopt;
    });
  }

  if (decisive) {
    const TraceRuntimeEvidence& first = result.evidence[*decisive];
    result.runtime = *first.matchedRuntime;
    result.confidence = first.confidence;
    result.reason = first.reason;
    return result;
  }
  result.runtime = TraceRuntimeFilter::other;
  if (result.evidence.empty()) {
    result.confidence = Confidence::none;
    result.reason = "no_runtime_signal";
  } else {
    result.confidence = Confidence::low;
    result.reason = "runtime_no_match";
  }
  return result;
}

std::string TraceRuntimeEvidence::toJson() const {
  platform::foundation::JsonWriter w;
  (void)platform::foundation::jsonfields::writeObject(w, *this, runtimeevidencejson::fields);  // nothing non-finite
  return w.take();
}

namespace {

// The compact form's reading: every text present and a string, enumerations among their raw
// values, "matchedRuntime" missing or null when absent. Any other answer drops the whole record.
class EvidenceSource {
 public:
  explicit EvidenceSource(simdjson::dom::object object) : object_(object) {}
  bool failed() const { return failed_; }

  template <class F>
  std::optional<typename F::value_type> read(const F& field) {
    simdjson::dom::element value;
    const bool present = !object_[field.name].get(value) && !value.is_null();
    if (!present && F::presence == platform::foundation::jsonfields::Presence::optional) return std::nullopt;
    std::string_view text;
    if (!present || value.get_string().get(text)) return fail();
    if constexpr (std::is_same_v<typename F::value_type, std::string>) {
      return std::string(text);
    } else {
      auto parsed = field.kind.parse(text);
      if (!parsed) return fail();
      return parsed;
    }
  }

 private:
  std::nullopt_t fail() {
    failed_ = true;
    return std::nullopt;
  }
  simdjson::dom::object object_;
  bool failed_ = false;
};

}  // namespace

std::optional<TraceRuntimeEvidence> TraceRuntimeEvidence::fromJson(std::string_view json) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(json.data(), json.size()).get(root)) return std::nullopt;
  simdjson::dom::object object;
  if (root.get_object().get(object)) return std::nullopt;
  EvidenceSource source(object);
  TraceRuntimeEvidence e;
  platform::foundation::jsonfields::readFields(source, e, runtimeevidencejson::fields);
  if (source.failed()) return std::nullopt;
  return e;
}

}  // namespace skorvel
