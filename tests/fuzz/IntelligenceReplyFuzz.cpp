// libFuzzer target: the intelligence control plane's answers (clusters, a cluster's detail, its
// members, the segments of one dimension) and its error bodies, as the HTTP client's worker job
// reads them. The first byte picks the answer (and, for segments, the dimension asked for).
// Beyond not crashing: a decoding error names a key and quotes no value; decoding is
// deterministic; lists hold no more records than the body has objects; segments keep the
// dimension asked for; an error body's message is valid UTF-8 of at most 500 characters without
// control or bidi-override characters.
#include "FuzzSupport.h"
#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

namespace {

using skorvel::fuzz::require;
namespace iw = skorvel::intelligencewire;

using skorvel::fuzz::decodeTwice;

void checkMessage(const std::string& message) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < message.size(); ++characters) {
    auto c = platform::foundation::decodeUtf8(message, pos);
    require(c.has_value(), "an error message is UTF-8");
    require(*c >= 0x20 && (*c < 0x7F || *c > 0x9F), "an error message has no control characters");
    require(*c != 0x061C && *c != 0x200E && *c != 0x200F && (*c < 0x202A || *c > 0x202E) && (*c < 0x2066 || *c > 0x2069),
            "an error message has no bidi controls");
  }
  require(characters <= iw::maxErrorMessageCharacters, "an error message is cut to its cap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace skorvel;
  if (size < 2) return 0;
  const std::string_view body = fuzz::asText(data + 2, size - 2);
  const std::size_t objects = fuzz::objectBound(body);
  switch (data[0] % 5) {
    case 0: {
      auto clusters = decodeTwice(body, iw::decodeClustersBody);
      if (clusters) require(clusters->size() <= objects, "no more records than objects");
      break;
    }
    case 1: (void)decodeTwice(body, iw::decodeDetailBody); break;
    case 2: {
      auto members = decodeTwice(body, iw::decodeMembersBody);
      if (members) require(members->size() <= objects, "no more records than objects");
      break;
    }
    case 3: {
      const auto dimension = allIntelligenceDimensions[data[1] % std::size(allIntelligenceDimensions)];
      auto buckets = decodeTwice(
          body, [dimension](std::string_view text) { return iw::decodeSegmentsBody(text, dimension); });
      if (!buckets) break;
      require(buckets->size() <= objects, "no more records than objects");
      for (const auto& bucket : *buckets) require(bucket.dimension == dimension, "buckets keep the dimension asked for");
      break;
    }
    default: {
      // Only 400 and the unlisted statuses read the body; the second byte picks the status.
      static constexpr int statuses[] = {400, 500, 502, 418, 401, 404};
      const int status = statuses[data[1] % std::size(statuses)];
      auto first = iw::errorForStatus(status, body);
      require(first.has_value(), "a non-2xx status is an error");
      require(first == iw::errorForStatus(status, body), "an error body reads the same twice");
      checkMessage(first->message);
      break;
    }
  }
  return 0;
}
