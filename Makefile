# Set-up and everyday commands. Every target installs what is missing first.
BUILD_DEBUG   ?= build/debug
BUILD_RELEASE ?= build/release
BUILD_TSAN    ?= build/tsan
JOBS          ?= $(shell nproc)
# Debug information of the sanitized build: CI keeps only line tables (-g1), which the sanitizer
# reports need, and a full build takes about 25 GB (each test program links the sanitized libraries statically).
DEBUG_INFO    ?= -g
# The sanitized build compiles each library's sources in batches (SKORVEL_UNITY in CMakeLists.txt):
# its libraries take about a third less compiler time; UNITY=OFF compiles file by file.
UNITY         ?= ON

# The sanitized build's compiler: clang compiles this code about 1.7 times as fast as GCC at -O0,
# and its sanitizers speak to the symbolizer below. The release and ThreadSanitizer builds use the
# system compiler (GCC).
SAN_CC        ?= clang-19
SAN_CXX       ?= clang++-19
export ASAN_SYMBOLIZER_PATH ?= /usr/lib/llvm-19/bin/llvm-symbolizer

# Compiler cache: paths inside the checkout are hashed relative to it, so a clone in another folder
# (CI's) is served by the objects this one compiled. `ccache -s` shows the statistics.
export CCACHE_BASEDIR   ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
export CCACHE_MAXSIZE   ?= 20G

export ASAN_OPTIONS  ?= detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1

.PHONY: bootstrap run demo test tsan bench compare-builds fuzz release debug snapshots clean

bootstrap:
	@scripts/bootstrap

release: bootstrap
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKORVEL_BUILD_TESTS=OFF
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

debug: bootstrap
	@scripts/timed configure cmake -S . -B $(BUILD_DEBUG) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKORVEL_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=$(SAN_CC) -DCMAKE_CXX_COMPILER=$(SAN_CXX) \
	  -DSKORVEL_BUILD_BENCH=OFF -DSKORVEL_WERROR=ON -DSKORVEL_UNITY=$(UNITY) -DCMAKE_C_FLAGS_DEBUG="$(DEBUG_INFO)" -DCMAKE_CXX_FLAGS_DEBUG="$(DEBUG_INFO)"
	@scripts/timed build cmake --build $(BUILD_DEBUG) -j $(JOBS)

run: release
	$(BUILD_RELEASE)/SkorvelExecutable/skorvel $(ARGS)

demo: release
	$(BUILD_RELEASE)/SkorvelExecutable/skorvel --zolva-demo-mode $(ARGS)

test: debug
	@cd $(BUILD_DEBUG) && $(CURDIR)/scripts/timed tests ctest --output-on-failure -j $(JOBS) --timeout 600

# ThreadSanitizer over every suite but those that paint through Qt's own image threads (Qt is not
# built for the sanitizer, so its internal locking is invisible to it) and those that need a
# private D-Bus or avahi-daemon. asio's fences draw -Wtsan (the sanitizer does not model fences);
# that warning is silenced. Its ctest entries are single tests, so that the exclusions can name
# suites as well as files.
TSAN_FLAGS   := -fsanitize=thread -O1 -Wno-error=tsan -Wno-tsan
TSAN_EXCLUDE := Gallery|Effects|Linear|Dialogs|Xvfb|DnsSd|Avahi|Snapshots|SnapshotTool|KeychainStore

tsan: bootstrap
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKORVEL_BUILD_BENCH=OFF -DSKORVEL_WERROR=ON -DSKORVEL_CTEST_ENTRIES=test \
	  -DCMAKE_C_FLAGS="$(TSAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
	  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) --timeout 600 -E '$(TSAN_EXCLUDE)'

# Every page in demo mode, the Traces page with the first demo trace selected, and every variant of
# every built design playground, as build/snapshots/<page>.png and .txt (playgrounds/<name>-<variant>).
# The page list is the tool's own (its --help names them).
SNAPSHOTS ?= build/snapshots
SNAPSHOT_TOOL := $(BUILD_RELEASE)/tools/snapshot/skorvel-snapshot

snapshots: bootstrap
	cmake -S . -B $(BUILD_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKORVEL_BUILD_TESTS=OFF
	cmake --build $(BUILD_RELEASE) --target skorvel-snapshot -j $(JOBS)
	@mkdir -p $(SNAPSHOTS)
	@set -e; for page in $$($(SNAPSHOT_TOOL) --help | sed -n 's/^Pages: //p' | tr -d ','); do \
	  $(SNAPSHOT_TOOL) --demo --page $$page --png $(SNAPSHOTS)/$$page.png --text $(SNAPSHOTS)/$$page.txt; \
	done
	@$(SNAPSHOT_TOOL) --demo --page traceTree --trace 1000000000000 \
	  --png $(SNAPSHOTS)/traceTree-first-trace.png --text $(SNAPSHOTS)/traceTree-first-trace.txt
	@tools/snapshot/playground-snapshots.sh $(SNAPSHOT_TOOL) $(SNAPSHOTS)/playgrounds

bench: release
	cmake --build $(BUILD_RELEASE) --target run-benchmarks

# This checkout's benchmarks beside another commit's, alternating in one run (bench/compare-builds):
#   make compare-builds BENCH="DashboardPlayground_DesignFramesBench SkorvelDashboardPageBench=Steady" CORE=12
COMPARE_BASE ?= 9f948e68
RUNS         ?= 3
COMPARE_JOBS ?= 4
compare-builds: bootstrap
	bench/compare-builds --base $(COMPARE_BASE) --runs $(RUNS) --jobs $(COMPARE_JOBS) $(if $(CORE),--core $(CORE)) $(BENCH)

fuzz: bootstrap
	tests/fuzz/run-fuzzers.sh

clean:
	rm -rf build
