# Thin wrapper around scripts/ and CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS  ?= 20000
JOBS       ?= $(shell nproc)
ARGS       ?=

.PHONY: deps build run package test test-fast test-asan fuzz test-fuzz bench screenshots stage-report po clean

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
# (GCC, Debug), then each fuzz target (clang) for FUZZ_RUNS inputs from its seed corpus with a
# fixed seed (the same inputs every time). Longer hunts by hand: scripts/run-fuzz build-fuzz
# SECONDS. All three treat warnings as errors; the release build is the one make run and make
# package use, and its tests install and run its .deb.
test: test-fast test-asan test-fuzz

test-fast: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCHEESEPOT_SANITIZE=ON -DCHEESEPOT_BENCH=OFF \
		-DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j$(JOBS)

# The libFuzzer targets, built with clang (coverage, ASan and UBSan in every module).
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DCHEESEPOT_FUZZ=ON -DCHEESEPOT_BENCH=OFF -DCHEESEPOT_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-targets

test-fuzz: fuzz
	@FUZZ_RUNS=$(FUZZ_RUNS) bash scripts/run-fuzz $(FUZZ_BUILD)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
