#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 19, AddressSanitizer + UBSan) and runs each over its seed
# corpus in tests/fuzz/corpus/<target>/, with its tokens from tests/fuzz/<target>.dict where there is one.
#   tests/fuzz/run-fuzzers.sh          each target for FUZZ_SECONDS (default 600), new inputs kept
#                                      in build/fuzz/work/<target>/
#   tests/fuzz/run-fuzzers.sh --ci     the short pass: each target over its corpus plus a fixed,
#                                      seeded run of new inputs (FUZZ_CI_RUNS), nothing kept
# FUZZ_JOBS targets run at once (default: half the cores). A crash fails the run and prints the
# reproducer's bytes as hex. FUZZ_TARGETS limits the run to the named targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
mode=full
[ "${1:-}" = "--ci" ] && mode=ci
seconds=${FUZZ_SECONDS:-600}  # the full mode's budget per target
# The short pass runs a target on every core (a fixed amount of work, done sooner); the long one
# leaves half of the machine to its user.
jobs=${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
[ "$mode" = ci ] && jobs=${FUZZ_JOBS:-$(nproc)}
targets=(${FUZZ_TARGETS:-HTTPRequestHeadParserFuzz OTLPRequestDecoderFuzz TraceFileFuzz SpanJsonFuzz ReceiverExchangeFuzz
         RichOTLPDecoderFuzz OllamaLogFuzz DnsSdTxtFuzz EvalStoreFuzz
         AuthReplyFuzz ProjectReplyFuzz FlywheelReplyFuzz IntelligenceReplyFuzz})

# What the fuzz build needs beyond the project's own packages.
missing=()
for pkg in $(sed 's/#.*//' "$root/scripts/fuzz-packages.txt"); do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$pkg" 2>/dev/null || true)
  [[ "$status" == ii* ]] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "fuzz: installing ${missing[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries compile in batches as in the sanitized build (UNITY=OFF: file by file): about a
# fifth less compiler time.
timed=$root/scripts/timed
"$timed" "fuzz configure" cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DSKORVEL_BUILD_TESTS=OFF -DSKORVEL_BUILD_BENCH=OFF -DSKORVEL_BUILD_FUZZERS=ON \
  -DSKORVEL_SANITIZE=ON -DSKORVEL_WERROR=OFF -DSKORVEL_UNITY="${UNITY:-ON}" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
"$timed" "fuzz build" cmake --build "$out" --target "${targets[@]}" -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
fuzz_start=$(date +%s)

export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-/usr/lib/llvm-19/bin/llvm-symbolizer}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runs=$(mktemp -d "${TMPDIR:-/tmp}/skorvel-fuzz.XXXXXX")
trap 'rm -rf "$runs"' EXIT

# One target: its log and crash files go to $runs/<target>/; exit status 0 when clean.
fuzz_one() {
  local name=$1 work
  mkdir -p "$runs/$name"
  if [ "$mode" = ci ]; then work="$runs/$name/new"; else work="$out/work/$name"; fi
  mkdir -p "$work" "$root/tests/fuzz/corpus/$name"
  # The CI pass is reproducible: a fixed seed and a fixed number of inputs, so a commit that passed
  # once passes again; the time limit only bounds a slow machine and never adds inputs.
  local budget=(-max_total_time="$seconds")
  [ "$mode" = ci ] && budget=(-seed=20261217 -runs="${FUZZ_CI_RUNS:-25000}" -max_total_time=180)
  # A target's tokens, where it has them (tests/fuzz/<target>.dict).
  local dict=()
  [ -f "$root/tests/fuzz/$name.dict" ] && dict=(-dict="$root/tests/fuzz/$name.dict")
  "$out/tests/fuzz/$name" "${budget[@]}" "${dict[@]}" -max_len=65536 -rss_limit_mb=2048 -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$runs/$name/" "$work" "$root/tests/fuzz/corpus/$name" \
    >"$runs/$name/log" 2>&1
}

failed=()
declare -A names=()  # target by process id
# Waits for whichever running target ends first and reports it.
wait_one() {
  local pid status=0 name
  wait -n -p pid || status=$?
  name=${names[$pid]}
  unset "names[$pid]"
  if [ "$status" -eq 0 ]; then
    local execs
    execs=$(grep -m1 'stat::number_of_executed_units' "$runs/$name/log" | awk '{print $2}')
    echo "fuzz: $name clean, ${execs:-?} executions"
  else
    failed+=("$name")
    echo "fuzz: $name FAILED" >&2
    tail -n 60 "$runs/$name/log" >&2
    for artifact in "$runs/$name"/crash-* "$runs/$name"/leak-* "$runs/$name"/timeout-* "$runs/$name"/oom-*; do
      [ -f "$artifact" ] || continue
      echo "fuzz: reproducer $(basename "$artifact") ($(stat -c %s "$artifact") bytes), as hex:" >&2
      od -An -tx1 -v "$artifact" | tr -d ' \n' | fold -w 128 >&2
      echo >&2
    done
  fi
}

for name in "${targets[@]}"; do
  fuzz_one "$name" &
  names[$!]=$name
  if [ "${#names[@]}" -ge "$jobs" ]; then wait_one; fi
done
while [ "${#names[@]}" -gt 0 ]; do
  wait_one
done

fuzz_seconds=$(( $(date +%s) - fuzz_start ))
echo "phase: fuzz pass took ${fuzz_seconds} s" >&2
[ -n "${PHASE_LOG:-}" ] && printf 'fuzz pass\t%s\t%s\n' "$fuzz_seconds" "${#failed[@]}" >>"$PHASE_LOG"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi
