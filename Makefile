# The README's commands. Each installs what is missing first, so a fresh Debian 12 machine
# needs nothing but this repository.
PRESET ?= release
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all deps configure build run test bench screenshots install uninstall package check-sanitize \
	check-clang fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	$(BUILD)/plotvane

# Renders the windows to PNG files (headless) into SHOTS.
SHOTS ?= build/screenshots
screenshots: build
	@mkdir -p $(SHOTS)
	QT_QPA_PLATFORM=offscreen:configfile=scripts/offscreen-screen.json \
		$(BUILD)/plotvane-screenshots $(SHOTS)

test: build
	QT_QPA_PLATFORM=offscreen ctest --preset $(PRESET) -j $(JOBS)

# Installs the programs, manual pages and desktop files under PREFIX (inside DESTDIR, if set),
# and adds what it wrote to INSTALLED for uninstall.
PREFIX ?= /usr/local
INSTALLED := $(BUILD)/installed-files.txt
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake -DRECORD=$(INSTALLED) -DMANIFEST=$(BUILD)/install_manifest.txt \
		-P cmake/InstalledFiles.cmake

# Removes exactly the files every install since the last uninstall wrote, wherever PREFIX and
# DESTDIR put them.
uninstall:
	cmake -DREMOVE=$(INSTALLED) -P cmake/InstalledFiles.cmake

# Builds the Debian package $(BUILD)/plotvane_VERSION-REVISION_ARCH.deb. MAINTAINER sets its
# Maintainer field, which then stays in the build's settings until set again.
MAINTAINER ?=
package: build
ifneq ($(MAINTAINER),)
	cmake -DPLOTVANE_MAINTAINER="$(MAINTAINER)" $(BUILD)
endif
	cd $(BUILD) && cpack -G DEB

bench: build
	$(BUILD)/bench/plotvane_bench --benchmark_repetitions=5 \
		--benchmark_report_aggregates_only=true

# The core and its tests under AddressSanitizer and UndefinedBehaviorSanitizer.
check-sanitize: deps
	@test -f build/sanitize/CMakeCache.txt || cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The toolkit-free layers, the image canvas and their tests built with clang, warnings as errors:
# the code must not lean on one compiler's order of evaluation or its leniency.
check-clang: deps
	@test -f build/clang/CMakeCache.txt || cmake --preset clang -DCMAKE_CXX_FLAGS=-Werror
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, from the seeds in fuzz/corpus; fails on any finding.
FUZZ_SECONDS ?= 60
fuzz: deps
	@test -f build/fuzz/CMakeCache.txt || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

clean:
	rm -rf build
