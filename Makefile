# Thin wrapper around scripts/ and CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS  ?= 20000
JOBS       ?= $(shell nproc)
ARGS       ?=

.PHONY: deps build run package test test-fast test-asan test-tsan fuzz test-fuzz tidy format format-check bench screenshots stage-report po clean

deps:
	@bash scripts/install-deps

# The release build, as players get it. Warnings stay warnings here: a compiler newer or older
# than ours may warn where ours does not.
build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@bash scripts/run-game $(BUILD)/cheesepot $(ARGS)

# The .deb of the release build, in $(BUILD)/ (cheesepot_VERSION_ARCH.deb).
package: build
	@cd $(BUILD) && cpack -G DEB

# Every test, in the release build (GCC) and under AddressSanitizer + UndefinedBehaviorSanitizer
# (clang, Debug: every target of the tree, benchmarks included, is built with clang there); the
# tests of the binaries that start threads under ThreadSanitizer (clang); each fuzz target (clang)
# for FUZZ_RUNS inputs from its seed corpus with a fixed seed (the same inputs every time); then
# the lint (make tidy). Longer hunts by hand: scripts/run-fuzz build-fuzz SECONDS. All of them
# treat warnings as errors; the release build is the one make run and make package use, and its
# tests install and run its .deb.
test: test-fast test-asan test-tsan test-fuzz tidy

test-fast: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

ASAN_CONFIGURE = cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	-DCHEESEPOT_SANITIZE=ON -DCHEESEPOT_WERROR=ON >/dev/null

test-asan: deps
	@$(ASAN_CONFIGURE)
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j$(JOBS)

# The test binaries whose tests start threads: the event and main-thread queue (core), the draw
# workers (render), the video player (ui, video), the ad service's loads, delayed delivery and the
# app services (device, services), the screenshot reader (menus).
TSAN_TESTS = test_engine_core test_engine_render test_engine_ui test_engine_video test_engine_device \
	test_services test_menus
empty :=
space := $(empty) $(empty)
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCHEESEPOT_TSAN=ON \
		-DCHEESEPOT_BENCH=OFF -DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j$(JOBS) --target $(TSAN_TESTS) translations
	@cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:suppressions=$(CURDIR)/tests/tsan.supp \
		ctest --output-on-failure -j$(JOBS) -L '^($(subst $(space),|,$(strip $(TSAN_TESTS))))$$'

# The libFuzzer targets, built with clang (coverage, ASan and UBSan in every module).
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DCHEESEPOT_FUZZ=ON -DCHEESEPOT_BENCH=OFF -DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-targets

test-fuzz: fuzz
	@FUZZ_RUNS=$(FUZZ_RUNS) bash scripts/run-fuzz $(FUZZ_BUILD)

# The project's own C++ files (what the lint and the format look at).
OWN_SOURCES = $(shell git ls-files '*.cpp' '*.h')

# The lint of .clang-tidy over the project's own sources (src/, tools/, examples/), with the compile
# commands of the clang build (configured, not built: it reads the sources). Prints the findings
# and fails on any.
tidy: deps
	@$(ASAN_CONFIGURE)
	@run-clang-tidy -p $(ASAN_BUILD) -j$(JOBS) -quiet '^$(CURDIR)/(src|tools|examples)/' \
		>$(ASAN_BUILD)/tidy.log 2>&1 || { grep -E '(warning|error): ' $(ASAN_BUILD)/tidy.log | sort -u; \
		echo "tidy: findings above (all of it in $(ASAN_BUILD)/tidy.log)"; exit 1; }

# Rewrites the project's own files in the layout of .clang-format; format-check lists the files
# that differ and fails if any does.
format:
	@clang-format -i --style=file $(OWN_SOURCES)

format-check:
	@clang-format --dry-run -Werror --style=file $(OWN_SOURCES)

bench: build
	@bash scripts/run-benchmarks $(BUILD)

# The README's pictures, from the input scripts in docs/screenshots.
screenshots: build
	@bash scripts/make-screenshots $(BUILD)

# docs/stages.md and its thumbnails: every stage of the level file surveyed on all cores. A quick
# look: make stage-report REPORT_ARGS="--budget 1 --stages 1-3".
REPORT_ARGS ?=
stage-report: build
	@$(BUILD)/cheesepot-report --out docs/stages.md $(REPORT_ARGS)

# The translation template po/cheesepot.pot made again from the sources and the level file, and
# merged into every po/LANG.po (new texts come in untranslated, changed ones fuzzy: translate them).
po: build
	@bash scripts/update-po $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
