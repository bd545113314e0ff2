# make play: install what is missing, build, generate the assets, open the game.
# make test: the same set-up, then every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?=
RUN_DIR ?= run

ifeq ($(SANITIZE),1)
CMAKE_FLAGS += -DTESSAROON_SANITIZE=ON
endif

.PHONY: deps configure build play test bench fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The run directory keeps save/ across rebuilds; image/ and sound/ point into the build.
play: build
	@mkdir -p $(RUN_DIR)/save
	@ln -sfn $(abspath $(BUILD))/run/image $(RUN_DIR)/image
	@ln -sfn $(abspath $(BUILD))/run/sound $(RUN_DIR)/sound
	@cd $(RUN_DIR) && $(abspath $(BUILD))/tessaroon $(ARGS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target bench_all 2>/dev/null || true

# libFuzzer runs of every fuzz target for FUZZ_SECONDS each (clang build in build-fuzz).
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = debugtxt config bmp
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTESSAROON_FUZZ=ON -DTESSAROON_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_corpus $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for k in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$k; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build-fuzz/tests/fuzz_$$k -max_total_time=$(FUZZ_SECONDS) \
	    -print_final_stats=1 build-fuzz/corpus/$$k build-fuzz/tests/fuzz-corpus/$$k tests/fuzz/corpus/$$k || exit 1; \
	done

clean:
	@rm -rf $(BUILD)
