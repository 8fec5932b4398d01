// Fixed texts of the demo traces, by demo id and step.
#include "Skorvel/Ingestion/Demo/DemoTexts.h"

namespace skorvel::demo {

// Ids are compared exactly, so a misspelt one falls through to the last line without any error.
// The views returned here and below point at string literals, so callers may keep them for the
// life of the program.
std::string_view toolInput(std::string_view id) {
  if (id == "demo-coreml-chat") return "{\"query\": \"latency breakdown and thermal analysis\", \"sources\": [\"perf-baseline\", \"thermal-log\"], \"max_results\": 3}";
  if (id == "demo-mlx-triage") return "{\"customer_id\": \"C-7729\", \"ticket_id\": \"T-8842\", \"include_resolved\": true}";
  if (id == "demo-ollama-incident") return "{\"service\": \"runbook-api\", \"window_minutes\": 30, \"metrics\": [\"cpu\", \"memory\", \"latency\"]}";
  // The time in this input is plain text and does not move with the clock, unlike the times of the
  // demo evaluation data.
  if (id == "demo-fm-summary") return "{\"patient_id\": \"P-4921\", \"vitals_since\": \"2026-05-08T00:00:00Z\", \"include_labs\": true}";
  // Still a valid JSON object, so a caller that parses the input needs no special case for an
  // unknown id.
  return "{}";
}

// Pairs with toolInput and toolName for the same id: demo-mlx-triage asks by customer and ticket,
// and gets that customer's record back. A new demo needs a branch in all three, or it shows a mix
// of real and fallback values.
std::string_view toolOutput(std::string_view id) {
  // The first doc_id is cited by name in this demo's final completion, so rename it in both
  // places.
  if (id == "demo-coreml-chat") return "{\"results\": [{\"doc_id\": \"perf-baseline-v2.3\", \"relevance\": 0.94}, {\"doc_id\": \"thermal-q1-2026\", \"relevance\": 0.87}], \"total_found\": 2}";
  if (id == "demo-mlx-triage") return "{\"customer\": {\"name\": \"Northwind Inc.\", \"tier\": \"enterprise\", \"open_tickets\": 3}, \"recent_changes\": [\"model-update-2026-05-07\"]}";
  if (id == "demo-ollama-incident") return "{\"cpu_peak\": 95.2, \"memory_pressure\": \"high\", \"affected_services\": [\"runbook-api\", \"inference-gateway\"], \"alert_count\": 7}";
  if (id == "demo-fm-summary") return "{\"vitals\": {\"bp\": \"120/80\", \"hr\": 72, \"temp\": 98.6}, \"labs\": {\"cbc\": \"normal\", \"electrolytes\": \"normal\"}}";
  return "{}";
}

// Looks for a text by id and step first, then by id alone, then falls back to a general one.
// Within an id, the line without an index must stay last, or it would catch every step before its
// own text is reached.
std::string_view promptText(std::string_view id, int index) {
  if (id == "demo-coreml-chat" && index == 1) return "Retrieve relevant context from the knowledge base for this query.";
  if (id == "demo-coreml-chat" && index == 2) return "Synthesize the retrieved context into a concise response.";
  if (id == "demo-coreml-chat" && index == 3) return "Generate the final answer with citations and confidence scores.";
  // Serves step 0 of this demo as well, which has no line of its own, and any step past 3.
  if (id == "demo-coreml-chat") return "Summarize the user request and cite trace evidence.";
  if (id == "demo-mlx-triage" && index == 0) return "Generate a triage report for this support ticket. Include severity, affected components, and recommended escalation path.";
  if (id == "demo-mlx-triage" && index == 1) return "Fetch customer history and recent system changes.";
  if (id == "demo-mlx-triage" && index == 2) return "Analyze ticket severity based on impact assessment and SLAs.";
  if (id == "demo-mlx-triage" && index == 3) return "Draft escalation recommendation with supporting evidence.";
  // Reached for steps outside 0 to 3: index 4 gets this shorter form of the step 0 prompt.
  if (id == "demo-mlx-triage") return "Generate a triage report for this support ticket.";
  if (id == "demo-ollama-incident" && index == 0) return "Analyze the incident logs and produce a root-cause summary with remediation steps.";
  if (id == "demo-ollama-incident" && index == 1) return "Query monitoring dashboards for the incident window and affected services.";
  if (id == "demo-ollama-incident" && index == 2) return "Correlate alerts and identify the triggering event sequence.";
  // Step 3 ends up here, since this demo has its own prompts only for steps 0 to 2.
  if (id == "demo-ollama-incident") return "Analyze the incident logs and produce a root-cause summary.";
  if (id == "demo-fm-summary" && index == 0) return "Review the chart data and summarize key clinical findings for the attending physician.";
  if (id == "demo-fm-summary" && index == 1) return "Pull patient vital signs and lab results from the EHR.";
  if (id == "demo-fm-summary" && index == 2) return "Compare current readings against established baselines.";
  if (id == "demo-fm-summary" && index == 3) return "Draft clinical summary with recommendations for follow-up care.";
  if (id == "demo-fm-summary") return "Review the chart data and summarize key clinical findings.";
  // The same wording as the demo-coreml-chat default, so an unknown id reads like that demo's
  // first step.
  return "Summarize the user request and cite trace evidence.";
}

// Unlike promptText there is no default per id: a step without its own line goes straight to the
// general sentence at the end, as step 3 of demo-ollama-incident does.
std::string_view completionText(std::string_view id, int index) {
  // The 26ms and 44 tokens/sec return in this demo's step 3 answer, and the 44 also in its step 0
  // thinking text. Change them together.
  if (id == "demo-coreml-chat" && index == 0) return "The user wants a latency breakdown. TTFT averages 26ms, throughput is 44 tokens/sec, and thermal remains nominal across all runs.";
  if (id == "demo-coreml-chat" && index == 1) return "Retrieved 3 relevant documents: deployment guide, performance baseline, and thermal analysis.";
  if (id == "demo-coreml-chat" && index == 2) return "Synthesis complete. Key findings: ANE route is optimal, no throttling detected, memory within budget.";
  if (id == "demo-coreml-chat" && index == 3) return "Final answer: Inference is healthy. TTFT 26ms, throughput 44 tok/s, thermal nominal. Cite: perf-baseline-v2.3.";
  if (id == "demo-mlx-triage" && index == 0) return "Severity: high. Affected components: MLX runtime, model load path. Recommended escalation: page on-call engineer and pin to GPU fallback.";
  // The 3 open tickets repeat `open_tickets` in this demo's tool output, and the model name is the
  // one the Latency Budget evaluation set pins.
  if (id == "demo-mlx-triage" && index == 1) return "Customer has 3 open tickets, 2 resolved this week. Recent change: model updated to qwen2.5-coder-7b-mlx.";
  if (id == "demo-mlx-triage" && index == 2) return "Impact assessment: model loading failure blocks all inference requests. SLA breach imminent. Severity confirmed as high.";
  if (id == "demo-mlx-triage" && index == 3) return "Escalate to on-call engineer immediately. Pin runtime to GPU fallback. Reference ticket MLX-2847 for prior occurrence.";
  if (id == "demo-ollama-incident" && index == 0) return "Root cause: tool timeout while fetching runbook context after 3 retries. Remediation: increase timeout to 30s and add circuit-breaker logic.";
  // The CPU figure is the tool output's `cpu_peak` of 95.2, rounded, and the high memory pressure
  // comes from there too.
  if (id == "demo-ollama-incident" && index == 1) return "Monitoring data: CPU spiked to 95% at 14:23. Memory pressure high. GPU utilization dropped to 12% during timeout window.";
  if (id == "demo-ollama-incident" && index == 2) return "Trigger sequence: 1) Runbook service latency spike, 2) Retry exhaustion, 3) Tool timeout propagated to inference layer.";
  if (id == "demo-fm-summary" && index == 0) return "Patient vitals are stable. No anomalies in cardiac rhythm or blood pressure trends. Recommend routine follow-up in 48 hours.";
  // Restates the vitals and labs of this demo's tool output: 120/80, 72 and 98.6, with normal
  // results.
  if (id == "demo-fm-summary" && index == 1) return "Vitals: BP 120/80, HR 72, Temp 98.6F. Labs: CBC normal, electrolytes within range. No acute concerns.";
  if (id == "demo-fm-summary" && index == 2) return "Comparison: All readings within patient-specific baselines. No deviation from previous visit 2 weeks ago.";
  if (id == "demo-fm-summary" && index == 3) return "Clinical summary: Stable patient. Continue current medications. Follow-up in 48 hours or sooner if symptoms develop.";
  // Worded to fit any demo, because both unknown ids and steps without a text end here.
  return "The request completed with trace-backed reasoning and runtime context.";
}

// Nothing, rather than an empty text or a general sentence, means the step shows no thinking, so
// callers must test the result before reading it. The first two demos have texts for steps 0 and
// 1, the other two for step 0 only.
std::optional<std::string_view> thinkingText(std::string_view id, int index) {
  if (id == "demo-coreml-chat" && index == 0) return "The user is asking about inference performance. I need to check TTFT, token throughput, and thermal state. The trace shows consistent nominal thermal with ~44 tokens/sec, which is strong for ANE. I should highlight the stable metrics and note no throttling occurred.";
  if (id == "demo-coreml-chat" && index == 1) return "The user wants a summary with citations. I need to first retrieve relevant context from our knowledge base. The query mentions 'trace evidence' so I should look for performance and telemetry docs.";
  // The dash in this text is not ASCII: in UTF-8 it takes three bytes, so the view's size is
  // larger than the number of characters shown.
  if (id == "demo-mlx-triage" && index == 0) return "This is a support ticket triage request. I need to identify severity first—the MLX runtime is failing model loads, which blocks inference. Affected components are the runtime itself and the load path. Because this is production-impacting, escalation to on-call is warranted.";
  if (id == "demo-mlx-triage" && index == 1) return "Before I can assess severity properly, I need customer context. How many tickets do they have? What changed recently? This will inform whether this is a known issue or novel.";
  if (id == "demo-ollama-incident" && index == 0) return "Incident analysis requires methodical approach. First, identify the symptoms: tool timeout. Then trace backwards through the logs to find where the failure originated. The tool was fetching runbook context, so the runbook service is my prime suspect.";
  if (id == "demo-fm-summary" && index == 0) return "Clinical summary requires careful review of all chart data. I need to check vitals, labs, and compare against baselines. The patient appears stable but I must be thorough before recommending follow-up timing.";
  return std::nullopt;
}

}  // namespace skorvel::demo

namespace skorvel::demo {

// Takes no step index, so a demo has a single tool name whichever step asks. The names match the
// step 1 prompts, such as "Pull patient vital signs" for pull_patient_vitals.
std::string_view toolName(std::string_view id) {
  if (id == "demo-coreml-chat") return "retrieve_context";
  if (id == "demo-mlx-triage") return "fetch_customer_history";
  if (id == "demo-ollama-incident") return "query_monitoring_dashboard";
  if (id == "demo-fm-summary") return "pull_patient_vitals";
  // A readable name instead of an empty one, so an unknown id still gives a tool step a label; its
  // input and output are then both "{}".
  return "unknown_tool";
}

}  // namespace skorvel::demo
