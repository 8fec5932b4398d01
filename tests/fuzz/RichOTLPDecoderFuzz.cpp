// libFuzzer target: the receiver's rich OTLP decoder, protobuf (any content encoding) and
// OTLP/JSON. The first byte picks the form and the encoding. What decodes must be storable: its
// trace-file run decodes to as many spans.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "Skorvel/Ingestion/Receiver/PersistedSpanData.h"
#include "Skorvel/Ingestion/Receiver/RichOTLPRequestDecoder.h"
#include "ZolvaTraceKit/TraceDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skorvel::fuzz::require;
  static const char* const kEncodings[] = {nullptr, "gzip", "deflate", "identity", "x-gzip", "br", "gzip, deflate", ""};
  if (size == 0) return 0;
  // Small caps with the high bit, so that every limit path is reachable with short inputs.
  const skorvel::RichOTLPRequestDecoder decoder(data[0] & 0x80 ? skorvel::RichOTLPRequestDecoder::Limits{4096, 65536}
                                                               : skorvel::RichOTLPRequestDecoder::Limits{});
  const std::string_view body = skorvel::fuzz::asText(data + 1, size - 1);
  std::expected<std::vector<skorvel::PersistedSpanData>, skorvel::RichOTLPDecodeError> records;
  if (data[0] & 0x40) {
    records = decoder.decodeJsonExport(body);
  } else {
    skorvel::RichOTLPRequestDecoder::Headers headers;
    if (const char* encoding = kEncodings[data[0] & 7]) headers.emplace("content-encoding", encoding);
    records = decoder.decode(headers, body);
  }
  if (!records) {
    require(!records.error().description().empty(), "a failed decode says why");
    return 0;
  }
  if (records->empty()) return 0;
  auto run = skorvel::encodePersistedSpanRun(*records);
  if (!run) return 0;  // non-finite values cannot be written
  auto stored = zolva::tracekit::TraceDecoder{}.decodeSpans(*run);
  require(stored.has_value(), "a stored run of decoded spans loads");
  require(stored->size() == records->size(), "every decoded span is stored");
  return 0;
}
