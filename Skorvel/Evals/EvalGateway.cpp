/*
 * Builds the requests of a live evaluation and reads the replies into plain values. executeLive
 * checks the endpoint, has makeLiveRequestBody shape the payload, posts it, and passes a 2xx reply
 * to parseLiveResponse; a failure comes back as an EvalRunnerError value.
 * fetchModelCatalogIfNeeded follows the same path for the model list through catalogURL and
 * parseModelCatalog, and modelIsAvailable then answers from that catalogue. Apart from the two
 * coroutines, the functions work on text alone and touch no network.
 */
#include "Skorvel/Evals/EvalGateway.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/Unicode.h"

namespace skorvel {
namespace {

namespace pf = platform::foundation;
namespace ps = platform::services;
using simdjson::dom::element;
using simdjson::dom::element_type;

// A JSON document whose top level is an object or a list (bare scalars are refused).
std::optional<pf::JsonDocument> parseContainer(std::string_view text) {
  // The elements read from a document are views into it, so callers keep the returned document
  // alive while they use them.
  auto document = pf::JsonDocument::parse(text);
  if (!document) return std::nullopt;
  const auto type = document->root().type();
  if (type != element_type::OBJECT && type != element_type::ARRAY) return std::nullopt;
  return std::move(*document);
}

// The flags tell an empty part from an absent one: a URL ending in a bare "#" has hasFragment set
// and an empty fragment.
struct UrlParts {
  std::string scheme, authority, path, query, fragment;
  bool hasQuery = false, hasFragment = false;
};

// "scheme://authority/path?query#fragment"; nothing for a text that is not such a URL.
std::optional<UrlParts> splitUrl(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Refuses spaces, control characters and DEL; bytes above 0x7F pass.
  for (unsigned char c : text) {
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
  }
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  UrlParts parts;
  parts.scheme = std::string(text.substr(0, colon));
  // A scheme starts with a letter; digits, "+", "-" and "." are accepted from the second character
  // on.
  for (std::size_t i = 0; i < parts.scheme.size(); ++i) {
    const char c = parts.scheme[i];
    const bool ok = std::isalpha(static_cast<unsigned char>(c)) ||
                    (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
    if (!ok) return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  // The fragment must be cut off before the query, because a "?" after "#" belongs to the
  // fragment: "a#b?c" has the fragment "b?c" and no query.
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
    parts.fragment = std::string(rest.substr(hash + 1));
    parts.hasFragment = true;
    rest = rest.substr(0, hash);
  }
  if (const auto question = rest.find('?'); question != std::string_view::npos) {
    parts.query = std::string(rest.substr(question + 1));
    parts.hasQuery = true;
    rest = rest.substr(0, question);
  }
  // Without "//" the authority stays empty and the remainder is the path. With "//" an empty
  // authority is refused, and a missing slash after the host leaves the path empty.
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto slash = rest.find('/');
    parts.authority = std::string(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (parts.authority.empty()) return std::nullopt;
  }
  parts.path = std::string(rest);
  return parts;
}

std::optional<std::string> bearerHeader(const EvalGatewayConfig& gateway) {
  if (auto token = evalNormalizedNonEmpty(gateway.bearerToken)) return "Bearer " + *token;
  return std::nullopt;
}

// One optional sign, then at least one digit: "+5" and "-5" pass, while "-", "1.0" and " 5" do
// not. The range is not checked here; intValue finds overflow when it converts.
bool isDecimalInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// Reads only the fields that belong to kind, so whoever creates an error must fill those along
// with it: endpoint, or statusCode and bodySnippet, or transportError.
std::string EvalRunnerError::errorDescription() const {
  switch (kind) {
    case Kind::invalidEndpoint: return "Invalid live eval endpoint: " + endpoint;
    case Kind::httpFailure: return fmt::format("Live eval HTTP {}: {}", statusCode, bodySnippet);
    case Kind::invalidHTTPResponse: return "Live eval did not return an HTTP response.";
    case Kind::transport: return std::string(ps::description(transportError));
  }
  return {};
}

// Replaces the path, drops the query and keeps the authority whole, port included:
// "/v1/chat/completions?a=1#f" becomes "/api/tags#f" on the same host. A URL without an authority
// yields nothing.
std::optional<std::string> EvalGateway::catalogURL(std::string_view endpoint) {
  auto parts = splitUrl(endpoint);
  if (!parts || parts->authority.empty()) return std::nullopt;
  std::string url = parts->scheme + "://" + parts->authority + "/api/tags";
  if (parts->hasFragment) url += "#" + parts->fragment;
  return url;
}

EvalModelCatalog EvalGateway::parseModelCatalog(std::string_view body) {
  EvalModelCatalog catalog;
  auto document = parseContainer(body);
  if (!document || !document->root().is_object()) return catalog;
  auto models = document->root()["models"];
  if (models.error() || !models.value_unsafe().is_array()) return catalog;
  auto list = models.value_unsafe().get_array().value_unsafe();
  // Checked in a pass of its own before anything is inserted: a single entry that is not an object
  // voids the whole list.
  for (element entry : list) {
    if (!entry.is_object()) return {};
  }
  for (element entry : list) {
    // Both keys are collected, so an entry whose two names differ can be found under either.
    for (std::string_view key : {"name", "model"}) {
      auto value = pf::jsonString(entry, key);
      if (!value) continue;
      std::string name = pf::lowercased(pf::trimWhitespace(*value));
      if (!name.empty()) catalog.insert(std::move(name));
    }
  }
  return catalog;
}

// Tries the exact name first, then accepts either side as the other's ending after ":" or "/". The
// candidate "org/m1" matches the entry "m1" and the other way round, but "xm1" does not match
// "m1", since the separator is part of the comparison. The candidate is trimmed and lower-cased to
// agree with the catalogue's entries.
bool EvalGateway::modelIsAvailable(std::string_view model, const EvalModelCatalog& catalog) {
  const std::string candidate = pf::lowercased(pf::trimWhitespace(model));
  if (catalog.contains(candidate)) return true;
  for (const auto& entry : catalog) {
    if (entry.ends_with(":" + candidate) || candidate.ends_with(":" + entry) || entry.ends_with("/" + candidate) ||
        candidate.ends_with("/" + entry)) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> EvalGateway::extractModelFromRequestBody(std::string_view requestBody) {
  auto document = parseContainer(requestBody);
  if (!document || !document->root().is_object()) return std::nullopt;
  auto model = pf::jsonString(document->root(), "model");
  if (!model) return std::nullopt;
  return evalNormalizedNonEmpty(std::string(*model));
}

// Request text that is a JSON object is passed on field by field, in its own order; other text,
// JSON lists and malformed JSON included, becomes the content of one user message. With the
// override "b", {"model":"a","n":1} becomes {"n":1,"model":"b"}.
std::string EvalGateway::makeLiveRequestBody(std::string_view requestText, const std::optional<std::string>& modelOverride) {
  const std::string trimmed = evalTrimmed(requestText);
  pf::JsonWriter w(pf::JsonWriter::Options{.pretty = false, .escapeSlash = false, .sortedKeys = false});
  if (auto document = parseContainer(trimmed); document && document->root().is_object()) {
    w.beginObject();
    const simdjson::dom::object object = document->root().get_object().value_unsafe();
    for (auto field : object) {
      // Drops the old model so that the key appears once, after the loop has added the override;
      // without an override the field is kept.
      if (modelOverride && field.key == "model") continue;
      w.key(field.key);
      w.rawValue(simdjson::minify(field.value));
    }
    if (modelOverride) {
      w.member("model", *modelOverride);
    }
    w.endObject();
    return w.take();
  }
  // The writer is still empty here, since the branch above returns whenever it has written
  // something.
  w.beginObject();
  w.member("model", modelOverride.value_or("qwen3-4b-4bit"));
  w.member("stream", false);
  w.key("messages");
  w.beginArray();
  w.beginObject();
  w.member("role", "user");
  w.member("content", trimmed.empty() ? std::string("Hello") : trimmed);
  w.endObject();
  w.endArray();
  w.endObject();
  return w.take();
}

namespace {

// Token counts arrive as integers, fractions or digit strings, and what cannot be represented
// counts as absent. 12.7 reads as 12 and "12" as 12, but "12.7" as text is refused.
std::optional<std::int64_t> intValue(std::optional<element> value) {
  if (!value) return std::nullopt;
  switch (value->type()) {
    case element_type::INT64: return value->get_int64().value_unsafe();
    case element_type::UINT64: return std::nullopt;  // beyond the signed range
    case element_type::DOUBLE: {
      const double d = std::trunc(value->get_double().value_unsafe());
      // The bounds lie just inside the signed 64-bit range; casting a double beyond that range
      // would be undefined behaviour.
      if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return std::nullopt;
      return static_cast<std::int64_t>(d);
    }
    case element_type::STRING: {
      std::string_view text = value->get_string().value_unsafe();
      if (!isDecimalInteger(text)) return std::nullopt;
      // std::from_chars accepts a leading minus but not a plus.
      if (text.front() == '+') text.remove_prefix(1);
      std::int64_t out = 0;
      auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
      if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
      return out;
    }
    default: return std::nullopt;
  }
}

}  // namespace

// Starts with the raw body as the answer and replaces it with the first text found: message
// content of the first choice, its text, then output_text and message at the top level. A reply of
// unknown shape is therefore returned whole instead of failing, and one that is not valid UTF-8
// gives an empty text.
EvalLiveResult EvalGateway::parseLiveResponse(std::string_view body) {
  const bool validUtf8 = simdjson::validate_utf8(body.data(), body.size());
  EvalLiveResult result;
  const std::string raw = validUtf8 ? std::string(body) : std::string();
  result.responseBody = raw;
  auto document = parseContainer(body);
  if (!document || !document->root().is_object()) return result;
  element root = document->root();
  auto member = [](element object, std::string_view key) -> std::optional<element> {
    auto found = object[key];
    if (found.error()) return std::nullopt;
    return found.value_unsafe();
  };
  // Read before the text, because the returns below leave as soon as a text is found and must
  // carry the counts.
  if (auto usage = member(root, "usage"); usage && usage->is_object()) {
    result.promptTokens = intValue(member(*usage, "prompt_tokens"));
    // The second spelling also serves when the first is present but unreadable as an integer.
    if (!result.promptTokens) result.promptTokens = intValue(member(*usage, "input_tokens"));
    result.completionTokens = intValue(member(*usage, "completion_tokens"));
    if (!result.completionTokens) result.completionTokens = intValue(member(*usage, "output_tokens"));
  }
  if (auto choices = member(root, "choices"); choices && choices->is_array()) {
    auto list = choices->get_array().value_unsafe();
    // An empty list, or one with a single non-object entry, is passed over as a whole, which also
    // protects the at(0) below.
    bool allObjects = list.size() > 0;
    for (element c : list) allObjects = allObjects && c.is_object();
    if (allObjects) {
      element first = list.at(0).value_unsafe();
      if (auto message = member(first, "message"); message && message->is_object()) {
        if (auto content = pf::jsonString(*message, "content")) {
          result.responseBody = std::string(*content);
          return result;
        }
      }
      if (auto text = pf::jsonString(first, "text")) {
        result.responseBody = std::string(*text);
        return result;
      }
    }
  }
  for (std::string_view key : {"output_text", "message"}) {
    if (auto text = pf::jsonString(root, key)) {
      result.responseBody = std::string(*text);
      return result;
    }
  }
  return result;
}

// Absent means that nothing could be learned, while a 2xx reply without a readable list yields an
// empty catalogue. Only the emptiness of requiredModels matters here. The client is held by
// reference across the suspension and must outlive the task; the other arguments are copies owned
// by the coroutine.
platform::concurrency::Task<std::optional<EvalModelCatalog>> EvalGateway::fetchModelCatalogIfNeeded(
    ps::HttpClient& http, EvalGatewayConfig gateway, std::set<std::string> requiredModels) {
  if (requiredModels.empty()) co_return std::nullopt;
  auto url = catalogURL(gateway.endpoint);
  if (!url) co_return std::nullopt;
  ps::HttpRequest request;
  request.method = "GET";
  request.url = *url;
  request.timeout = std::chrono::seconds(15);
  if (auto header = bearerHeader(gateway)) request.headers.push_back({"Authorization", *header});
  auto outcome = co_await http.perform(std::move(request));
  if (!outcome || outcome->status < 200 || outcome->status > 299) co_return std::nullopt;
  co_return parseModelCatalog(outcome->body);
}

platform::concurrency::Task<std::expected<EvalLiveResult, EvalRunnerError>> EvalGateway::executeLive(
    ps::HttpClient& http, std::string requestBody, EvalGatewayConfig gateway, std::optional<std::string> modelOverride) {
  using Result = std::expected<EvalLiveResult, EvalRunnerError>;
  // Refused before a request is built, so a malformed endpoint is told apart from a transport
  // failure.
  if (!splitUrl(gateway.endpoint)) {
    EvalRunnerError error;
    error.kind = EvalRunnerError::Kind::invalidEndpoint;
    error.endpoint = gateway.endpoint;
    co_return Result(std::unexpect, error);
  }
  ps::HttpRequest request;
  request.method = "POST";
  request.url = gateway.endpoint;
  request.timeout = std::chrono::seconds(60);
  request.headers.push_back({"Content-Type", "application/json"});
  if (auto header = bearerHeader(gateway)) request.headers.push_back({"Authorization", *header});
  request.body = makeLiveRequestBody(requestBody, modelOverride);
  auto outcome = co_await http.perform(std::move(request));
  if (!outcome) {
    EvalRunnerError error;
    error.kind = EvalRunnerError::Kind::transport;
    error.transportError = outcome.error();
    co_return Result(std::unexpect, error);
  }
  // Statuses outside 200 to 299 are failures, including a redirect that the client hands back.
  if (outcome->status < 200 || outcome->status > 299) {
    EvalRunnerError error;
    error.kind = EvalRunnerError::Kind::httpFailure;
    error.statusCode = outcome->status;
    const std::string& body = outcome->body;
    // The text is validated before it is cut to 500 graphemes, so the snippet does not end in the
    // middle of a character.
    error.bodySnippet = simdjson::validate_utf8(body.data(), body.size())
                            ? std::string(pf::prefixGraphemes(body, 500))
                            : std::string("<non-utf8>");
    co_return Result(std::unexpect, error);
  }
  co_return parseLiveResponse(outcome->body);
}

}  // namespace skorvel
