#pragma once

#include "ZolvaTraceKit/OTLPRequestDecoderError.h"

namespace skorvel {

// Why the receiver's own protobuf decoder refused a request body; description() is the text the
// receiver sends back. Both decoders fail in the same ways with the same texts, so they share the
// trace kit's error type.
using RichOTLPDecodeError = zolva::tracekit::OTLPRequestDecoderError;

}  // namespace skorvel
