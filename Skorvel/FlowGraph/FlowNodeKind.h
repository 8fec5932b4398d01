/*
 * Holds exactly one kind of step as a variant, together with the details that belong to that kind.
 * Values are made by the static factories or by classify(), and read through kindCase() for the
 * case and as<T>() for the details. The kind owns its texts, so it does not depend on the span it
 * was made from.
 */
#pragma once

// What a span does in an agent workflow, with the few figures each kind of step carries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace skorvel {

class FlowNodeKind {
 public:
  struct Agent {
    std::string name;
    std::optional<std::string> id;
    friend bool operator==(const Agent&, const Agent&) = default;
  };
  struct Inference {
    // classify() stores "unknown" here when the span names no model.
    std::string model;
    std::int64_t inputTokens = 0;
    std::int64_t outputTokens = 0;
    bool isStreaming = false;
    friend bool operator==(const Inference&, const Inference&) = default;
  };
  struct Tool {
    std::string name;
    std::optional<std::string> callID;
    std::optional<std::string> type;
    friend bool operator==(const Tool&, const Tool&) = default;
  };
  struct Stage {
    std::string name;
    friend bool operator==(const Stage&, const Stage&) = default;
  };
  struct Embedding {
    std::string model;
    // 0 can also mean that the span gave no usable count.
    std::int64_t inputCount = 0;
    friend bool operator==(const Embedding&, const Embedding&) = default;
  };
  struct SafetyCheck {
    std::string name;
    friend bool operator==(const SafetyCheck&, const SafetyCheck&) = default;
  };
  // Carries no data, so two generic kinds are equal whatever spans they came from.
  struct Generic {
    friend bool operator==(const Generic&, const Generic&) = default;
  };

  // Alternatives in case order: agent, inference, tool, stage, embedding, safetyCheck, generic.
  using Value = std::variant<Agent, Inference, Tool, Stage, Embedding, SafetyCheck, Generic>;
  // Must keep the order of the variant, because kindCase() casts the index: Tool is alternative 2
  // and Case::tool is 2. A new kind needs the same position in both lists.
  enum class Case { agent, inference, tool, stage, embedding, safetyCheck, generic };

  // Generic is named explicitly because a default-constructed variant would hold its first
  // alternative, Agent.
  FlowNodeKind() : value(Generic{}) {}
  FlowNodeKind(Value v) : value(std::move(v)) {}
  // Lets a factory return an alternative such as Tool directly. The two exclusions leave
  // FlowNodeKind and Value arguments to their own constructors, which this forwarding template
  // could otherwise compete with.
  template <class T>
    requires std::is_constructible_v<Value, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, Value>) &&
             (!std::is_same_v<std::remove_cvref_t<T>, FlowNodeKind>)
  FlowNodeKind(T&& alternative) : value(std::forward<T>(alternative)) {}

  static FlowNodeKind agent(std::string name, std::optional<std::string> id = std::nullopt) {
    return Agent{std::move(name), std::move(id)};
  }
  static FlowNodeKind inference(std::string model, std::int64_t in, std::int64_t out, bool streaming) {
    return Inference{std::move(model), in, out, streaming};
  }
  static FlowNodeKind tool(std::string name, std::optional<std::string> callID = std::nullopt,
                           std::optional<std::string> type = std::nullopt) {
    return Tool{std::move(name), std::move(callID), std::move(type)};
  }
  static FlowNodeKind stage(std::string name) { return Stage{std::move(name)}; }
  static FlowNodeKind embedding(std::string model, std::int64_t inputCount) {
    return Embedding{std::move(model), inputCount};
  }
  static FlowNodeKind safetyCheck(std::string name) { return SafetyCheck{std::move(name)}; }
  static FlowNodeKind generic() { return Generic{}; }

  Case kindCase() const { return static_cast<Case>(value.index()); }
  // Gives nullptr when the kind is a different one. The pointer refers into this object, so it
  // must not outlive it or be kept across an assignment.
  template <class T>
  const T* as() const { return std::get_if<T>(&value); }

  // The one classification rule; reads only the span's own attributes and its name.
  static FlowNodeKind classify(const zolva::tracekit::TelemetrySpan& span);
  // classify(span).kindCase() without making the texts and figures of the kind.
  static Case classifyCase(const zolva::tracekit::TelemetrySpan& span);

  // Compares the alternative first and then its fields, so two tools with the same name but
  // different call ids are not equal.
  friend bool operator==(const FlowNodeKind&, const FlowNodeKind&) = default;

  Value value;
};

// "agent", "inference", "tool", "stage", "embedding", "safetyCheck", "generic".
std::string_view caseName(FlowNodeKind::Case c);

}  // namespace skorvel
