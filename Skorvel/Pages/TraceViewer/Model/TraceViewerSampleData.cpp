// The built-in sample of the trace viewer's design playground: an agent qualifies and routes an
// inbound sales lead; one geocoding call fails with a server error and is retried.

#include "Platform/Foundation/Uuid.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSample.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerSpanDetail.h"

namespace skorvel::TraceViewerSample {

namespace {

using platform::foundation::makeUuid;
using Level = SpanEvent::Level;

// Common start of the detail builders that a row reaches by its name. Fields show in the order
// they are appended, so each builder calls this first, adds its own fields, then lets finish()
// close the list. An empty parent means a root row.
SpanDetail base(const Span& s, std::string title, std::string icon, std::string parent) {
  SpanDetail d;
  d.title = std::move(title);
  d.icon = std::move(icon);
  d.status = s.status;
  // The run text is cut from the span's id, so it changes whenever the ids are made again. substr
  // limits the count to what is there, so an id under eight characters is used whole.
  d.fields.emplace_back("Run ID", "run_" + s.id.str().substr(0, 8), true, "doc.on.doc");
  // Without a parent the value is a dash, and the monospace flag goes off with it: a root shows a
  // plain dash, a child its parent's name in monospace.
  d.fields.emplace_back("Parent Run", parent.empty() ? "\u2014" : parent, !parent.empty());
  d.fields.emplace_back("Type", s.type);
  // The value stays empty because the word travels as the badge. It follows hasError rather than
  // status, so a warn row without hasError would read "OK".
  d.fields.emplace_back("Status", "", false, std::nullopt, s.hasError ? "Error" : "OK");
  d.primaryTabLabel = "Input";
  // A default, like the tab label above it; a builder that needs another value overwrites it after
  // this call.
  d.relatedRunId = "run_a1b2c3d4e5f67890";
  return d;
}

// Appends the three closing fields, so it has to run after a builder's own ones: called earlier,
// Duration would stand before Model or Start Time. Duration and tokens come from the row; the cost
// is the caller's fixed text.
void finish(SpanDetail& d, const Span& s, std::string cost) {
  d.fields.emplace_back("Duration", s.duration);
  d.fields.emplace_back("Tokens", s.tokens);
  d.fields.emplace_back("Cost", std::move(cost));
}

// Adds to the tags already present and keeps the order given. The labels are string literals, and
// the list is only read during the call.
void tags(SpanDetail& d, std::initializer_list<const char*> labels) {
  for (const char* l : labels) d.tags.emplace_back(l);
}

// Detail of the root row, hence the empty parent handed to base(). Run ID, duration and token
// total follow the row; the rest is fixed text.
SpanDetail agentExecutorDetail(const Span& s) {
  SpanDetail d = base(s, "agent.executor", "person.crop.circle", "");
  d.fields.emplace_back("Model", "claude-3-5-sonnet", true);
  d.fields.emplace_back("Start Time", "10:42:17.384 AM");
  finish(d, s, "$0.0412");
  // The input and output counts are literals while the total is the row's text, so they must be
  // kept in step by hand: 4,912 + 934 = 5,846, the tokens of the first row in sample().
  d.inference = GenAIInferenceDetail{
      "claude-3-5-sonnet", s.duration, "4,912", "934", s.tokens,
      {"[", "  { \"role\": \"user\", \"content\": \"Qualify and route the inbound lead from acme.io\" }", "]"},
      {"[", "  { \"role\": \"assistant\", \"content\": \"Lead qualified (score 82) and assigned to EMEA sales.\" }", "]"},
      {{"user", "Qualify and route the inbound lead from acme.io"}},
      {{"assistant", "Lead qualified (score 82) and assigned to EMEA sales."}}, true, true};
  d.primaryCode = {"{", "  \"task\": \"qualify_lead\",", "  \"lead_id\": \"lead_8842\",", "  \"source\": \"web_form\"", "}"};
  d.outputCode = {"{", "  \"status\": \"qualified\",", "  \"score\": 82,", "  \"owner\": \"emea-sales\"", "}"};
  d.metadata = {{"agent.name", "lead-router", false}, {"agent.version", "2.4.1", true}, {"service.name", "crm-agents", false}};
  // Each offset is the clock time less the trace's start at 10:42:17.384. The closing event gives
  // 33.160 - 17.384 = 15.776, shown as +15.78s, which is also the root row's duration.
  d.events.emplace_back("10:42:17.384 AM", "+0ms", "agent.start", Level::info, "task=qualify_lead");
  d.events.emplace_back("10:42:33.160 AM", "+15.78s", "agent.complete", Level::info, "outcome=assigned");
  d.rawJSON = {"{", "  \"name\": \"agent.executor\",", "  \"kind\": \"internal\",", "  \"status\": { \"code\": \"ok\" }", "}"};
  // Replaces the default from base() with the run of the first trace in sample(), so this must
  // come after the base() call.
  d.relatedRunId = "run_9f8a7b6c5d4e3f2a";
  tags(d, {"internal", "crm-agents", "prod"});
  return d;
}

// Serves both rows named qualify_lead. They differ only in what the arguments bring: the row at
// depth 1 has agent.executor as parent, the one at depth 2 has the other qualify_lead.
SpanDetail qualifyLeadDetail(const Span& s, std::int64_t depth, const std::string& parent) {
  SpanDetail d = base(s, "chain.qualify_lead", "link.circle", parent);
  d.fields.emplace_back("Start Time", "10:42:17.512 AM");
  finish(d, s, "$0.0000");
  d.primaryCode = {"{", "  \"lead_id\": \"lead_8842\",", "  \"company\": \"Acme\"", "}"};
  d.outputCode = {"{", "  \"qualified\": true,", "  \"score\": 82", "}"};
  d.metadata = {{"chain.depth", std::to_string(depth), false}, {"chain.name", "qualify_lead", false},
                {"chain.version", "1.3", true}};
  d.events.emplace_back("10:42:17.512 AM", "+128ms", "chain.start", Level::info, std::nullopt);
  d.events.emplace_back("10:42:20.010 AM", "+2.63s", "chain.end", Level::info, "qualified=true");
  d.rawJSON = {"{", "  \"name\": \"qualify_lead\",", "  \"kind\": \"internal\"", "}"};
  tags(d, {"internal", "chain", "crm-agents"});
  return d;
}

// Serves both ChatAnthropic rows. Run ID, duration, tokens and the input/output split differ
// between them; messages, metadata and events are the same text for both.
SpanDetail chatAnthropicDetail(const Span& s, const std::string& parent) {
  SpanDetail d = base(s, "llm.ChatAnthropic", "sparkles", parent);
  d.primaryTabLabel = "Messages";
  d.fields.emplace_back("Model", "claude-3-5-sonnet", true);
  d.fields.emplace_back("Temperature", "0.2");
  finish(d, s, "$0.0061");
  // The two rows share a name, so the token text tells them apart. It picks the split that adds up
  // to the row's total: 942 + 178 = 1,120 for the first, 268 + 68 = 336 for the second. Changing
  // the token text in sample() means changing this literal too, or both rows take the second
  // split.
  const bool first = s.tokens == "1,120";
  d.primaryCode = {"[", "  { \"role\": \"system\", \"content\": \"You qualify B2B sales leads.\" },",
                   "  { \"role\": \"user\", \"content\": \"Company: Acme, 240 employees, EMEA\" }", "]"};
  d.outputCode = {"[", "  { \"role\": \"assistant\", \"content\": \"Score 82: strong fit, route to EMEA.\" }", "]"};
  // Reads primaryCode and outputCode back from the detail, so both must be filled before this
  // line; otherwise the inference would get empty line lists.
  d.inference = GenAIInferenceDetail{"claude-3-5-sonnet", s.duration, first ? "942" : "268", first ? "178" : "68",
                                     s.tokens, d.primaryCode, d.outputCode,
                                     {{"system", "You qualify B2B sales leads."}, {"user", "Company: Acme, 240 employees, EMEA"}},
                                     {{"assistant", "Score 82: strong fit, route to EMEA."}}, true, true};
  d.metadata = {{"ai.provider", "anthropic", true}, {"gen_ai.system", "anthropic", false}, {"llm.temperature", "0.2", false}};
  d.events.emplace_back("10:42:18.010 AM", "+626ms", "llm.request", Level::info, "stream=true");
  d.events.emplace_back("10:42:18.226 AM", "+842ms", "llm.first_token", Level::info, std::nullopt);
  d.events.emplace_back("10:42:19.304 AM", "+1.92s", "zolva.anomaly.token_stall", Level::warn, "zolva.token.gap_ms=920");
  d.rawJSON = {"{", "  \"name\": \"ChatAnthropic\",", "  \"kind\": \"client\"", "}"};
  tags(d, {"client", "anthropic", "llm"});
  return d;
}

// Shared by the four rows without model or error data: ToolsParser, generate_queries,
// response.parse and assign_lead. The title may differ from the row's name ("parser.tools" for
// ToolsParser), while component, events and raw JSON use the name.
SpanDetail simpleDetail(const Span& s, std::string title, std::string icon, const std::string& parent,
                        std::vector<std::string> input, std::vector<std::string> output, std::initializer_list<const char*> tagLabels) {
  SpanDetail d = base(s, std::move(title), std::move(icon), parent);
  finish(d, s, "$0.0000");
  d.primaryCode = std::move(input);
  d.outputCode = std::move(output);
  d.metadata = {{"component", s.name, false}, {"runtime.version", "3.11", true}, {"service.name", "crm-agents", false}};
  d.events.emplace_back("10:42:19.400 AM", "+2.02s", s.name.str() + ".start", Level::info, std::nullopt);
  d.events.emplace_back("10:42:19.442 AM", "+2.06s", s.name.str() + ".end", Level::info, "ok=true");
  d.rawJSON = {"{", "  \"name\": \"" + s.name.str() + "\",", "  \"kind\": \"internal\"", "}"};
  tags(d, tagLabels);
  return d;
}

// Detail of the failing row, and the one builder that fills the error timestamp and error lines.
// Its badge reads "Error" because sample() sets hasError on the same row.
SpanDetail geocodeToolDetail(const Span& s, const std::string& parent) {
  SpanDetail d = base(s, "tool.call.geocode", "wrench.and.screwdriver", parent);
  d.fields.emplace_back("Start Time", "10:42:19.284 AM");
  finish(d, s, "$0.0002");
  d.primaryCode = {"{", "  \"address\": \"1 Market St, San Francisco\",", "  \"provider\": \"geo-api\"", "}"};
  d.outputCode = {"// no output \u2014 call failed", "{", "  \"error\": {", "    \"message\": \"Geocoding API returned 500\"", "  }", "}"};
  d.metadata = {{"http.method", "GET", false}, {"http.status_code", "500", false}, {"http.url", "https://geo.example/v1", true},
                {"tool.name", "geocode", false}, {"tool.retries", "1", false}};
  d.events.emplace_back("10:42:19.284 AM", "+1.90s", "tool.invoke", Level::info, "tool=geocode");
  d.events.emplace_back("10:42:19.301 AM", "+1.92s", "http.request", Level::info, "method=GET");
  d.events.emplace_back("10:42:19.598 AM", "+2.11s", "http.response", Level::error, "http.status_code=500");
  d.events.emplace_back("10:42:19.612 AM", "+2.23s", "tool.error", Level::error, "retry=true");
  d.rawJSON = {"{", "  \"name\": \"tool.call.geocode\",", "  \"status\": { \"code\": \"error\" }", "}"};
  // The same moment as the tool.error event above; the two texts are separate literals and have to
  // be changed together.
  d.errorTimestamp = "10:42:19.612 AM";
  d.errorLines = {"Geocoding API returned 500", "Internal Server Error"};
  tags(d, {"client", "geocode", "error"});
  return d;
}

// Taken when a row's name matches no branch in sample(). It skips base(), so there is no Run ID,
// Parent Run or Status field, and the texts are empty objects.
SpanDetail fallbackDetail(const Span& s) {
  SpanDetail d;
  d.title = s.name;
  d.icon = std::string(s.icon.value_or("circle"));
  d.status = s.status;
  d.fields.emplace_back("Type", s.type);
  d.fields.emplace_back("Duration", s.duration);
  d.fields.emplace_back("Tokens", s.tokens);
  d.primaryTabLabel = "Input";
  d.primaryCode = {"{ }"};
  d.outputCode = {"{ }"};
  d.rawJSON = {"{}"};
  return d;
}

// The four collections belong together: events and details refer to spans by ids that are random,
// so they only match spans built in the same pass.
struct Sample {
  std::vector<TraceItem> traces;
  std::vector<Span> spans;
  std::vector<EventItem> events;
  std::map<std::string, SpanDetail> details;
};

// Built on the first call and kept for the rest of the process. A function-local static is
// initialized once even when threads race for it, so the ids stay the same across calls. The order
// inside matters: events and details read the finished spans.
const Sample& sample() {
  static const Sample s = [] {
    Sample out;
    struct T { const char* title; const char* run; const char* time; const char* duration; SpanStatus status; };
    const T rows[] = {
        {"Email Agent", "run_9f8a7b6c5d4e3f2a", "9:41:12 AM", "15.78s", SpanStatus::ok},
        {"Support Assistant", "run_1a2b3c4d5e6f7081", "9:40:27 AM", "8.42s", SpanStatus::ok},
        {"Code Helper", "run_2b3c4d5e6f708192", "9:39:51 AM", "4.03s", SpanStatus::ok},
        {"Data Analyst", "run_3c4d5e6f708192a3", "9:38:40 AM", "31.20s", SpanStatus::warn},
        {"Research Agent", "run_d4e5f67890123456", "9:37:33 AM", "23.67s", SpanStatus::error},
        {"Summarizer", "run_5e6f708192a3b4c5", "9:37:02 AM", "2.91s", SpanStatus::ok},
        {"Translate Doc", "run_6f708192a3b4c5d6", "9:36:30 AM", "6.18s", SpanStatus::ok},
        {"Fix runtime error", "run_708192a3b4c5d6e7", "9:35:58 AM", "12.44s", SpanStatus::error},
    };
    // The trailing run member is left out and so stays empty, which fits because none of these
    // rows has the running status.
    for (const T& r : rows) out.traces.push_back({makeUuid(), r.title, r.run, r.time, r.duration, r.status});
    struct S { std::int64_t depth; const char* name; const char* icon; const char* type; const char* duration;
               const char* tokens; double start, width; };
    // Listed parent before children, since parentName() finds a parent by looking back through the
    // depths. Events name their rows by position here, so inserting or moving a row means
    // renumbering the span column of the events.
    const S spans[] = {
        {0, "agent.executor", nullptr, "agent", "15.78s", "5,846", 0, 0.985},
        {1, "qualify_lead", "link.circle", "chain", "2.63s", "1,456", 0.008, 0.166},
        {2, "qualify_lead", "link.circle", "chain", "2.41s", "1,456", 0.015, 0.152},
        {3, "ChatAnthropic", "sparkles", "llm", "1.54s", "1,120", 0.03, 0.098},
        {3, "ToolsParser", "chevron.left.forwardslash.chevron.right", "parser", "61ms", "0", 0.128, 0.004},
        {3, "generate_queries", "magnifyingglass.circle", "chain", "412ms", "\u2014", 0.133, 0.026},
        {3, "tool.call.geocode", "wrench.and.screwdriver", "tool", "328ms", "\u2014", 0.225, 0.02},
        {3, "ChatAnthropic", "sparkles", "llm", "1.12s", "336", 0.29, 0.071},
        {3, "response.parse", "chevron.left.forwardslash.chevron.right", "parser", "42ms", "0", 0.358, 0.006},
        {2, "assign_lead", "link.circle", "chain", "1.02s", "\u2014", 0.37, 0.065},
    };
    // Displayed numbers start at 1, whereas events count positions from 0: tool.call.geocode is
    // position 6 and index 7.
    std::int64_t index = 1;
    for (const S& r : spans) {
      Span s;
      s.id = makeUuid();
      s.index = index++;
      s.depth = r.depth;
      s.name = r.name;
      // A null icon leaves the optional empty; building a string_view from null would be
      // undefined. The view borrows a string literal, which outlives the local table.
      if (r.icon) s.icon = r.icon;
      s.type = r.type;
      s.duration = r.duration;
      s.tokens = r.tokens;
      s.startFraction = r.start;
      s.widthFraction = r.width;
      // One test drives status, error flag and selection, so the failed call is also the row that
      // starts out selected.
      const bool failed = std::string_view(r.name) == "tool.call.geocode";
      s.status = failed ? SpanStatus::error : SpanStatus::ok;
      s.hasError = failed;
      s.isSelected = failed;
      out.spans.push_back(std::move(s));
    }
    const auto& sp = out.spans;
    // `span` is a zero-based position in the rows above. It is used as an unchecked index, so it
    // must stay below the number of rows, ten at present.
    struct E { const char* id; const char* time; EventCategory category; const char* name; size_t span;
               const char* attribute; SpanStatus severity; };
    const E events[] = {
        {"evt-agent-start", "+0ms", EventCategory::lifecycle, "agent.start", 0, "task=qualify_lead", SpanStatus::ok},
        {"evt-first-token", "+842ms", EventCategory::lifecycle, "llm.first_token", 3, "stream=true", SpanStatus::ok},
        {"evt-token-stall", "+1.92s", EventCategory::anomalies, "zolva.anomaly.token_stall", 7, "zolva.token.gap_ms=920", SpanStatus::warn},
        {"evt-geocode-failed", "+2.11s", EventCategory::anomalies, "tool.call.failed", 6, "http.status_code=500", SpanStatus::error},
        {"evt-policy", "+2.40s", EventCategory::policy, "policy.pii_redacted", 5, "fields=2", SpanStatus::ok},
        {"evt-memory", "+3.05s", EventCategory::hardware, "zolva.memory.pressure", 7, "rss_mb=1840", SpanStatus::warn},
        {"evt-recommendation", "+5.90s", EventCategory::recommendations, "zolva.recommend.cache", 9, "hit_rate=0.12", SpanStatus::ok},
        {"evt-agent-complete", "+15.78s", EventCategory::lifecycle, "agent.complete", 0, "outcome=assigned", SpanStatus::ok},
    };
    // Source and span id are looked up from the row instead of written out, because the id is
    // random. evt-geocode-failed has span 6, so its source becomes tool.call.geocode.
    for (const E& e : events)
      out.events.push_back({e.id, e.time, e.category, e.name, sp[e.span].name.str(), e.attribute, sp[e.span].id.str(), e.severity});
    // Parents by depth: the nearest earlier row one level up.
    auto parentName = [&](size_t i) -> std::string {
      // The test happens before the decrement, so the scan starts at row i - 1 and row 0 scans
      // nothing. For assign_lead (row 9, depth 2) it passes rows 8 to 2, at depths 3 and 2, and
      // stops at row 1, the qualify_lead of depth 1.
      for (size_t k = i; k-- > 0;)
        if (sp[k].depth == sp[i].depth - 1) return sp[k].name.str();
      // A root gets an empty name, which base() turns into the dash.
      return {};
    };
    for (size_t i = 0; i < sp.size(); ++i) {
      const Span& s = sp[i];
      const std::string parent = parentName(i);
      SpanDetail d;
      // Names are compared by content and pick the builder; a new kind of row needs a branch here
      // to get more than the fallback.
      if (s.name == "agent.executor") d = agentExecutorDetail(s);
      else if (s.name == "qualify_lead") d = qualifyLeadDetail(s, s.depth, parent);
      else if (s.name == "ChatAnthropic") d = chatAnthropicDetail(s, parent);
      else if (s.name == "ToolsParser")
        d = simpleDetail(s, "parser.tools", "chevron.left.forwardslash.chevron.right", parent,
                         {"<tools>", "  <tool name=\"geocode\"/>", "  <tool name=\"crm_lookup\"/>", "</tools>"},
                         {"{", "  \"tools\": 2", "}"}, {"internal", "parser"});
      else if (s.name == "generate_queries")
        d = simpleDetail(s, "chain.generate_queries", "link.circle", parent, {"{", "  \"lead_id\": \"lead_8842\"", "}"},
                         {"{", "  \"queries\": 3", "}"}, {"internal", "chain", "search"});
      else if (s.name == "tool.call.geocode") d = geocodeToolDetail(s, parent);
      else if (s.name == "response.parse")
        d = simpleDetail(s, "parser.response", "chevron.left.forwardslash.chevron.right", parent,
                         {"{", "  \"text\": \"Score 82: strong fit\"", "}"}, {"{", "  \"score\": 82", "}"}, {"internal", "parser"});
      else if (s.name == "assign_lead")
        d = simpleDetail(s, "chain.assign_lead", "link.circle", parent, {"{", "  \"score\": 82", "}"},
                         {"{", "  \"owner\": \"emea-sales\"", "}"}, {"internal", "chain", "crm"});
      else d = fallbackDetail(s);
      // Keyed by the span's id text, not its name, since two names occur twice and would overwrite
      // each other's detail.
      out.details.insert_or_assign(s.id.str(), std::move(d));
    }
    return out;
  }();
  return s;
}

}  // namespace

// Whichever of these four accessors is called first builds the whole sample. They return
// references into the one static object, so callers need no copy.
const std::vector<TraceItem>& traces() { return sample().traces; }
const std::vector<Span>& spans() { return sample().spans; }
const std::vector<EventItem>& events() { return sample().events; }
// Look up with a span's id.str() or an event's spanId; both hold the text used as key.
const std::map<std::string, SpanDetail>& detailIndex() { return sample().details; }

}  // namespace skorvel::TraceViewerSample
