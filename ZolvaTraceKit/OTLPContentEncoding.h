#pragma once

namespace zolva::tracekit {

// Content coding of an OTLP/HTTP request body.
enum class OTLPContentEncoding { gzip, deflate, identity };

}  // namespace zolva::tracekit
