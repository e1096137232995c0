# The two commands a newcomer needs: `make run` and `make test`.
BUILD        ?= build
BUILD_ASAN   ?= build-asan
BUILD_TYPE   ?= RelWithDebInfo
JOBS         ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test sanitize fuzz bench screens clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the desktop program on the sample data set; without a display it runs the
# headless demonstration of the command-line tool instead.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/bin/tavrel --sample; \
	else \
	  echo "No display: running the headless demonstration (tavrel-cli demo)."; \
	  $(BUILD)/bin/tavrel-cli --sample demo; \
	fi

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang so that
# the libFuzzer targets build in the same configuration. A finding of either sanitizer ends its test
# program with an error, so that it turns the run red.
sanitize: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DTAVREL_SANITIZE=ON -DTAVREL_FUZZ=ON -DTAVREL_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt \
	  ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

# Long fuzzing runs of every target (FUZZ_SECONDS each) in the sanitizer build, from the target's
# seeds and regression inputs (and its dictionary tests/fuzz/<target>.dict, when it has one), keeping
# what they find in $(BUILD_ASAN)/fuzz-corpus/<target>. A crash
# leaves its input as crash-* in the current folder: keep it in tests/fuzz/regressions/<target>.
# The targets' temporary data sets live in memory (FUZZ_TMPDIR), where creating one and writing
# its table files costs no disk syncs.
FUZZ_TMPDIR ?= $(shell test -d /dev/shm && echo /dev/shm || echo /tmp)
fuzz: sanitize
	@for f in $(BUILD_ASAN)/bin/fuzz_*; do \
	  name=$$(basename $$f); \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  mkdir -p $(BUILD_ASAN)/fuzz-corpus/$$name; \
	  TMPDIR=$(FUZZ_TMPDIR) $$f -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 \
	    $$(ls tests/fuzz/$$name.dict 2>/dev/null | sed 's/^/-dict=/') $(BUILD_ASAN)/fuzz-corpus/$$name \
	    $$(ls -d tests/fuzz/corpus/$$name tests/fuzz/regressions/$$name 2>/dev/null) || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# Pictures of the desktop program's windows under Xvfb, for review: build/screens/*.png
screens: build
	@scripts/screens $(BUILD)

clean:
	@rm -rf $(BUILD) $(BUILD_ASAN)
