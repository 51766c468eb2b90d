# Two entry points for a fresh machine:
#   make run   install what is missing, build the program, open the bundled example
#   make test  install what is missing, build, run every test
BUILD_DIR ?= build
CMAKE_FLAGS ?=
EXAMPLE ?= examples/cantilever.kl4d
EXAMPLE_OUT = $(BUILD_DIR)/example-output

.PHONY: all bootstrap configure build run test clean format fuzz tsan install package

all: build

bootstrap:
	@sh scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

# make run starts the desktop program on a copy of the example when there is a
# display; without one it says so and analyses the example with kelda.
run: configure
	@cmake --build $(BUILD_DIR) --target Kelda2013 Kelda2013_DLL kelda
	@mkdir -p $(EXAMPLE_OUT)
	@base=$$(basename $(EXAMPLE) .kl4d); \
	if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  cp $(EXAMPLE) $(EXAMPLE_OUT)/$$base.kl4d; \
	  echo "Kelda2013 $(EXAMPLE_OUT)/$$base.kl4d"; \
	  exec $(BUILD_DIR)/app/Kelda2013 $(EXAMPLE_OUT)/$$base.kl4d; \
	fi; \
	echo "No display for Kelda2013 (DISPLAY is not set): analysing $(EXAMPLE) with kelda instead."; \
	$(BUILD_DIR)/cli/kelda run $(EXAMPLE) -o $(EXAMPLE_OUT); \
	  status=$$?; \
	  echo "Report: $(EXAMPLE_OUT)/$$base.kl4o"; \
	  echo "Plot data: $(EXAMPLE_OUT)/$$base.kl4p   Iteration log: $(EXAMPLE_OUT)/$$base.kl4r"; \
	  exit $$status

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j 2

# make install [PREFIX=/usr/local] [DESTDIR=staging]: the programs, the engine,
# the manuals, the examples, the man pages, the desktop entry, the MIME types
# and the icons below PREFIX (inside DESTDIR when it is given).
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# make package: the Debian package (prefix /usr) in $(BUILD_DIR)/package/;
# install it with: sudo apt install ./$(BUILD_DIR)/package/kelda_*.deb
package: build
	@cd $(BUILD_DIR) && cpack -G DEB
	@lintian $(BUILD_DIR)/package/kelda_*.deb || true

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# make fuzz: build the libFuzzer targets with clang in their own tree and run each
# for FUZZ_SECONDS. New inputs go to fuzz/corpus-work/NAME (not kept); crashes to
# $(FUZZ_BUILD_DIR)/artifacts/. Copy an input worth keeping to fuzz/corpus/NAME/.
FUZZ_SECONDS ?= 60
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_INSTRUMENT = -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all \
  -fsanitize-coverage-ignorelist=$(CURDIR)/fuzz/coverage-ignorelist.txt

fuzz: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DKELDA_BUILD_FUZZ=ON -DKELDA_BUILD_TESTS=OFF -DKELDA_BUILD_APP=OFF \
	  "-DCMAKE_C_FLAGS=$(FUZZ_INSTRUMENT)" "-DCMAKE_CXX_FLAGS=$(FUZZ_INSTRUMENT)" >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) --target kelda_fuzzers
	@mkdir -p $(FUZZ_BUILD_DIR)/artifacts
	@status=0; \
	while IFS='|' read -r name exe corpus dict; do \
	  [ -n "$$name" ] || continue; \
	  mkdir -p fuzz/corpus-work/$$name "$$corpus"; \
	  echo "fuzz: $$name for $(FUZZ_SECONDS) s"; \
	  "$$exe" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -timeout=10 \
	    -artifact_prefix=$(FUZZ_BUILD_DIR)/artifacts/$$name- $${dict:+-dict=$$dict} \
	    fuzz/corpus-work/$$name "$$corpus" || status=1; \
	done < $(FUZZ_BUILD_DIR)/fuzz/fuzzers.txt; \
	exit $$status

# make tsan: the runs that share a process between threads under ThreadSanitizer,
# in their own build tree: the engine called from two threads at once, twenty
# runs each, and a batch of 200 files with -j 2 against the same files one at
# a time (the tool is linked dynamically there, as sanitizer runtimes need).
TSAN_BUILD_DIR ?= build-tsan

tsan: bootstrap
	@cmake -S . -B $(TSAN_BUILD_DIR) -G Ninja -DKELDA_SANITIZE=thread -DKELDA_BUILD_APP=OFF >/dev/null
	@cmake --build $(TSAN_BUILD_DIR) --target engine_entry_test cli_test
	@TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD_DIR)/tests/engine/engine_entry_test --gtest_brief=1 \
	  --gtest_filter='RunAnalysis.TwoThreads*'
	@TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD_DIR)/tests/cli/cli_test --gtest_brief=1 --gtest_filter='Cli.Batch*'

clean:
	rm -rf $(BUILD_DIR)
