// Decoding a gzip OTLP request of 10,000 spans with 20 attributes each, beside zlib's bare inflate
// and libprotobuf's bare parse of the same body. Target: the whole decode costs at most 1.6x the
// sum of the two bare steps. The body is made before any timing starts.
#include "ZolvaTraceKit/OTLPRequestDecoder.h"

#include "tests/ZolvaTraceKit/OTLPFixtures.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <zlib.h>

using namespace zolva::tracekit;
using namespace otlpfixtures;

namespace {

struct Body {
    Bytes plain;
    Bytes gz;
};

const Body& body() {
    static const Body b = [] {
        Request request;
        auto* rs = request.add_resource_spans();
        addString(rs->mutable_resource()->mutable_attributes(), "service.name", "bench-service");
        addString(rs->mutable_resource()->mutable_attributes(), "gen_ai.request.model", "model-x");
        auto* scope = rs->add_scope_spans();
        for (int i = 0; i < 10000; ++i) {
            auto* span = addSpan(scope, "chat.completion " + std::to_string(i % 50), static_cast<std::uint64_t>(i + 1),
                                 static_cast<std::uint64_t>(i / 100 + 1));
            span->set_parent_span_id(spanIdOf(static_cast<std::uint64_t>(i / 10 + 1)));
            for (int a = 0; a < 20; ++a) {
                auto* kv = span->add_attributes();
                kv->set_key("attr." + std::to_string(a));
                if (a % 3 == 0) {
                    kv->mutable_value()->set_int_value(i * 31 + a);
                } else if (a % 3 == 1) {
                    kv->mutable_value()->set_double_value(i * 0.25 + a);
                } else {
                    kv->mutable_value()->set_string_value("value-" + std::to_string(i % 97) + "-" + std::to_string(a));
                }
            }
        }
        Body out;
        out.plain = serialize(request);
        out.gz = gzip(out.plain);
        return out;
    }();
    return b;
}

void report(benchmark::State& state) {
    state.counters["spans/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body().plain.size()));
}

void BM_OTLPDecodeGzipRequest(benchmark::State& state) {
    const OTLPRequestDecoder decoder;
    const OTLPRequestDecoder::Headers headers{{"content-encoding", "gzip"}};
    for (auto _ : state) {
        auto spans = decoder.decode(body().gz, headers);
        if (!spans || spans->size() != 10000) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(spans);
    }
    report(state);
}
BENCHMARK(BM_OTLPDecodeGzipRequest)->Unit(benchmark::kMillisecond);

void BM_BareInflate(benchmark::State& state) {
    Bytes out(body().plain.size() + 16);
    for (auto _ : state) {
        z_stream z{};
        inflateInit2(&z, 31);
        z.next_in = const_cast<Bytef*>(body().gz.data());
        z.avail_in = static_cast<uInt>(body().gz.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END) state.SkipWithError("inflate failed");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}
BENCHMARK(BM_BareInflate)->Unit(benchmark::kMillisecond);

void BM_BareProtobufParse(benchmark::State& state) {
    for (auto _ : state) {
        google::protobuf::Arena arena;
        auto* request = google::protobuf::Arena::CreateMessage<Request>(&arena);
        if (!request->ParseFromArray(body().plain.data(), static_cast<int>(body().plain.size()))) {
            state.SkipWithError("parse failed");
        }
        benchmark::DoNotOptimize(request);
    }
    report(state);
}
BENCHMARK(BM_BareProtobufParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A decoded request of this size sits near glibc's trim threshold: whether the heap goes back
    // to the system after each iteration (and every next iteration pays first-touch page faults,
    // which cost more than the decoding on virtual machines) would flip with a few bytes of layout.
    // Keeping the heap makes all three measure their own work.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    (void)body();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
