# The README's commands. Each installs what is missing first, so a fresh Debian 12 machine
# needs nothing but this repository.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all deps configure build run test bench check-sanitize fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Until the main window exists, the program is the command-line calculator on standard input.
run: build
	@echo "Plotvane calculator: type an expression per line, Ctrl-D to end."
	$(BUILD)/plotvane-calc

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET) -j $(JOBS)

bench: build
	$(BUILD)/bench/plotvane_bench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true

# The core and its tests under AddressSanitizer and UndefinedBehaviorSanitizer.
check-sanitize: deps
	@test -f build/sanitize/CMakeCache.txt || cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, from the seeds in fuzz/corpus; fails on any finding.
FUZZ_SECONDS ?= 60
fuzz: deps
	@test -f build/fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
