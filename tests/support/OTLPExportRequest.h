#pragma once

// A synthetic OTLP export request for load runs: one resource with a service name and `spans`
// spans of one trace, named "chat llama3", a tenth of a second long each. The trace id is made
// from `seed`, span ids count from 1; `addAttributes(span, index)` gives each span its attributes.

#include <cstdint>
#include <string>
#include <string_view>

#include "otlp_trace_service.pb.h"

namespace skorvel::test {

// `v` as `n` big-endian bytes.
inline std::string bigEndianBytes(std::uint64_t v, int n) {
  std::string out;
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  return out;
}

template <class AddAttributes>
std::string syntheticExportRequest(std::uint64_t seed, int spans, std::string_view serviceName,
                                   AddAttributes&& addAttributes) {
  opentelemetry::proto::collector::trace::v1::ExportTraceServiceRequest request;
  auto* rs = request.add_resource_spans();
  auto* a = rs->mutable_resource()->add_attributes();
  a->set_key("service.name");
  a->mutable_value()->set_string_value(std::string(serviceName));
  auto* ss = rs->add_scope_spans();
  for (int i = 0; i < spans; ++i) {
    auto* span = ss->add_spans();
    span->set_trace_id(bigEndianBytes(seed, 8) + bigEndianBytes(seed * 31 + 7, 8));
    span->set_span_id(bigEndianBytes(static_cast<std::uint64_t>(i + 1), 8));
    span->set_name("chat llama3");
    span->set_start_time_unix_nano(1'700'000'000'000'000'000ull + static_cast<std::uint64_t>(i));
    span->set_end_time_unix_nano(1'700'000'000'100'000'000ull + static_cast<std::uint64_t>(i));
    addAttributes(*span, i);
  }
  return request.SerializeAsString();
}

}  // namespace skorvel::test
