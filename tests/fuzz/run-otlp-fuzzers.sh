#!/usr/bin/env bash
# Builds the OTLP decoder and HTTP head parser fuzz targets with clang, libFuzzer and
# AddressSanitizer, then runs each for FUZZ_SECONDS (default 600) over its seed corpus.
# Needs clang-16 and libfuzzer-16-dev (clang 16 with libstdc++ 12 needs the concepts level that
# std::expected checks for, hence the -D below).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-600}
cxx=${FUZZ_CXX:-clang++-16}
mkdir -p "$out/proto" "$out/work"

if ! command -v "$cxx" >/dev/null || ! ls /usr/lib/llvm-16/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: installing clang-16 and libfuzzer-16-dev"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang-16 libfuzzer-16-dev
fi

protoc -I "$root/ZolvaTraceKit/Proto" --cpp_out="$out/proto" "$root"/ZolvaTraceKit/Proto/*.proto

flags=(-std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
       -Wno-macro-redefined -D__cpp_concepts=202002L -I "$root" -isystem "$out/proto")
kit=(Identifiers AttributeValue Attributes SpanRecord TraceFilter OTLPRequestDecoderError OTLPDecompressor
     OTLPRequestDecoder HTTPRequestHeadParser)
sources=()
for s in "${kit[@]}"; do sources+=("$root/ZolvaTraceKit/$s.cpp"); done
for s in Unicode NumberText Hex; do sources+=("$root/Platform/Foundation/$s.cpp"); done
sources+=("$out"/proto/*.pb.cc)
libs=($(pkg-config --libs icu-uc icu-i18n protobuf) -lfmt -lz)

build() {
  local name=$1
  "$cxx" "${flags[@]}" "$root/tests/fuzz/$name.cpp" "${sources[@]}" "${libs[@]}" -o "$out/$name"
}
build OTLPRequestDecoderFuzz
build HTTPRequestHeadParserFuzz

run() {
  local name=$1 corpus=$2
  mkdir -p "$out/work/$corpus"
  "$out/$name" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
    "$out/work/$corpus" "$root/tests/fuzz/corpus/$corpus"
}
run OTLPRequestDecoderFuzz otlp
run HTTPRequestHeadParserFuzz http
