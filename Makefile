# make play: install what is missing, build the game and its assets, open the game.
# make test: the same set-up, then build everything else and run every test.
SHELL := /bin/bash
BUILD ?= build
# Each benchmark runs this many times and reports the median (shared machines).
BENCH_REPS ?= 5
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ARGS ?=
RUN_DIR ?= run

# override: added also when CMAKE_FLAGS is given on the command line, as CI does.
ifeq ($(SANITIZE),1)
override CMAKE_FLAGS += -DTESSAROON_SANITIZE=ON
endif

.PHONY: deps test-deps web-deps deb-deps configure build play test bench fuzz soak clean

# What the game needs to build and play; the tests' tools come on top.
deps:
	@bash scripts/install-deps.sh packages.txt
test-deps:
	@bash scripts/install-deps.sh packages.txt packages-web.txt packages-test.txt packages-deb.txt
web-deps:
	@bash scripts/install-deps.sh packages.txt packages-web.txt
deb-deps:
	@bash scripts/install-deps.sh packages.txt packages-deb.txt

# TESTING=ON or OFF switches the tests of $(BUILD) on or off (CMake's
# BUILD_TESTING); make play builds without them, so it needs neither
# GoogleTest nor Google Benchmark, and make test with them.
TESTING ?=
configure: deps
	@cmake -S . -B $(BUILD) $(if $(TESTING),-DBUILD_TESTING=$(TESTING) -DTESSAROON_BENCH=$(TESTING)) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its assets, with one line for each part done (the
# compiler's own messages and errors still show in full). The run directory
# keeps save/ across rebuilds; image/ and sound/ point into the build.
play: TESTING = OFF
play: configure
	@echo "Building the game and its pictures and sounds in $(BUILD)/ ..."
	@set -o pipefail; cmake --build $(BUILD) -j $(JOBS) --target tessaroon assets -- --no-print-directory 2>&1 \
	  | grep --line-buffered -vE '^\[ *[0-9]+%\] (Building|Linking) |^Consolidate compiler generated|^Scanning dependencies|^g?make(\[[0-9]+\])?: (Entering|Leaving)'
	@mkdir -p $(RUN_DIR)/save
	@ln -sfn $(abspath $(BUILD))/run/image $(RUN_DIR)/image
	@ln -sfn $(abspath $(BUILD))/run/sound $(RUN_DIR)/sound
	@cd $(RUN_DIR) && $(abspath $(BUILD))/tessaroon $(ARGS)

# The tests' tools are installed before the build is configured, which
# looks for them.
test: test-deps
	@$(MAKE) --no-print-directory build TESTING=ON
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmarks build only their own optimised tree, without the tests.
bench: test-deps
	@cmake -S . -B $(BUILD)-release -DCMAKE_BUILD_TYPE=Release -DTESSAROON_BENCH=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS) --target assets bench_all
	@rm -f $(BUILD)-release/bench/results.txt
	@for b in $(BUILD)-release/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$$b" --benchmark_repetitions=$(BENCH_REPS) \
	    | tee -a $(BUILD)-release/bench/results.txt || exit 1; \
	done
	@echo
	@grep -E '^bench [a-z_]+_us ' $(BUILD)-release/bench/results.txt || true
	@for k in "ratio blend_vs_sdl_alpha_64" "ratio blend_vs_sdl_alpha_full" "ratio plain_vs_blit" \
	  "ratio collision_vs_literal" "ratio worst_frame_vs_budget" "ratio boss_frame_vs_budget" \
	  "ratio startup_vs_bare_window" \
	  "bench window_fps_1x" "bench window_fps_2x" "bench window_fps_fs" "bench window_fps_fs4k" \
	  "bench window_cpu_ms_per_s_1x" "bench window_cpu_ms_per_s_2x" "bench window_cpu_ms_per_s_fs" \
	  "bench window_cpu_ms_per_s_fs4k" "bench window_cpu_ms_per_s_paused" \
	  "bench window_cpu_ms_per_s_minimised" "bench window_presented_per_s_minimised" \
	  "bench headless_paced_cpu_ms_per_s" "bench headless_paced_cpu_ms_per_s_one_cpu" \
	  "ratio doubled_vs_rotozoom" \
	  "bench startup_ms" "bench headless_fps"; do \
	  grep -E "^$$k " $(BUILD)-release/bench/results.txt | tail -1 || echo "$$k n/a"; \
	done

# libFuzzer runs of every fuzz target for FUZZ_SECONDS each (clang build in
# build-fuzz), with its dictionary and seed corpus. make fuzz-long: ten
# minutes a target on every core, one line "fuzz TARGET execs N rate R cov C"
# a target at the end.
FUZZ_SECONDS ?= 60
FUZZ_LONG_SECONDS ?= 600
FUZZ_JOBS ?= $(JOBS)
FUZZ_TARGETS = debugtxt config bmp wav ogg config_game bmp_draw replay
.PHONY: fuzz-build fuzz-long
fuzz-build: test-deps
	@$(MAKE) --no-print-directory build
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTESSAROON_FUZZ=ON -DTESSAROON_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_corpus $(addprefix fuzz_,$(FUZZ_TARGETS))
fuzz: fuzz-build
	@for k in $(FUZZ_TARGETS); do \
	  c=$$(case $$k in config_game) echo config;; bmp_draw) echo bmp;; *) echo $$k;; esac); \
	  mkdir -p build-fuzz/corpus/$$k; \
	  TESSAROON_ASSETS=$(abspath $(BUILD))/run SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	    build-fuzz/tests/fuzz_$$k -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	    -dict=tests/fuzz/dict/$$c.dict -print_final_stats=1 \
	    build-fuzz/corpus/$$k build-fuzz/tests/fuzz-corpus/$$c tests/fuzz/corpus/$$c || exit 1; \
	done
fuzz-long: fuzz-build
	@for k in $(FUZZ_TARGETS); do \
	  FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_SECONDS=$(FUZZ_LONG_SECONDS) TESSAROON_ASSETS=$(abspath $(BUILD))/run \
	    bash tests/scripts/fuzz_long.sh build-fuzz $$k || exit 1; \
	done

# The long soak under the sanitizers: 1,000,000 frames of random input through
# every scene with the real pictures and sounds (short runs in 16 and 8 bits
# and doubled), and the kill test over 1,000 kills.
SOAK_FRAMES ?= 1000000
SOAK_KILLS ?= 1000
soak: test-deps
	@cmake -S . -B build-asan -DTESSAROON_SANITIZE=ON -DTESSAROON_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@TESSAROON_SOAK_FRAMES=$(SOAK_FRAMES) TESSAROON_KILLS=$(SOAK_KILLS) \
	  ctest --test-dir build-asan -L soak --output-on-failure --timeout 14400 -V >build-asan/soak.log 2>&1; \
	  rc=$$?; grep -E '^[0-9]+: (kills|a start)|tests passed|Passed|Failed|FAIL' build-asan/soak.log; exit $$rc

clean:
	@rm -rf $(BUILD)

# make install [PREFIX=...] [DESTDIR=...]: an optimised build of the game and
# its data only (in $(INSTALL_BUILD)), installed stripped, with its launcher,
# menu entry, software-centre entry, icons and manual page.
# make uninstall [PREFIX=...] [DESTDIR=...]: removes exactly what the install
# under that PREFIX (and DESTDIR) wrote, by the list it left there, then the
# directories that install made once they are empty, and what is left empty
# of the game's own directories (share/tessaroon, libexec/tessaroon).
PREFIX ?= /usr/local
DESTDIR ?=
INSTALL_BUILD ?= $(BUILD)-install

.PHONY: install install-build uninstall

install-build: deps
	@cmake -S . -B $(INSTALL_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DTESSAROON_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@set -o pipefail; cmake --build $(INSTALL_BUILD) -j $(JOBS) --target tessaroon assets -- --no-print-directory 2>&1 \
	  | grep --line-buffered -vE '^\[ *[0-9]+%\] (Building|Linking) |^Consolidate compiler generated|^Scanning dependencies|^g?make(\[[0-9]+\])?: (Entering|Leaving)'

install: install-build
	@DESTDIR="$(DESTDIR)" cmake --install $(INSTALL_BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@root="$(DESTDIR)$(PREFIX)"; root=$${root%/}; \
	cached() { sed -n "s/^$$1:[A-Z]*=//p" "$(INSTALL_BUILD)/CMakeCache.txt" 2>/dev/null; }; \
	datadir=$$(cached TESSAROON_INSTALL_DATADIR); datadir=$${datadir:-share/tessaroon}; \
	gamedir=$$(cached TESSAROON_INSTALL_GAMEDIR); gamedir=$${gamedir:-libexec/tessaroon}; \
	list="$$root/$$datadir/installed-files"; \
	if [ ! -f "$$list" ]; then echo "Nothing to uninstall: $$list not found"; exit 0; fi; \
	while IFS= read -r f || [ -n "$$f" ]; do \
	  case "$$f" in ""|/*|../*|*/../*|*/..|*/./*|./*|*//*) continue;; esac; \
	  case "$$f" in \
	    */) [ -d "$$root/$$f" ] && rmdir -- "$$root/$$f" 2>/dev/null && echo "Removing $$root/$$f";; \
	    *) if [ -e "$$root/$$f" ] || [ -L "$$root/$$f" ]; then echo "Removing $$root/$$f"; rm -f -- "$$root/$$f" || exit 1; fi;; \
	  esac; \
	done < "$$list"; \
	for d in "$$root/$$datadir" "$$root/$$gamedir"; do \
	  [ -d "$$d" ] && find "$$d" -depth -type d -empty -delete; \
	done; true

# make screenshots: pictures of every scene, made by the real game driven
# headless, in $(BUILD)/screenshots/. make docs-shots: the README's two pictures.
.PHONY: screenshots docs-shots

screenshots: test-deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target tessaroon-shots
	@$(BUILD)/tessaroon-shots $(BUILD)/screenshots

docs-shots: test-deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target tessaroon-shots
	@$(BUILD)/tessaroon-shots docs --docs

# make web: the web edition, built with Emscripten from the same sources into
# $(WEB_BUILD)/web/ (index.html, .js, .wasm, .data), a static folder that any
# web server can serve; the pictures and sounds come from $(BUILD)'s generator.
# make web-serve: serves that folder on 127.0.0.1 and prints the address.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
.PHONY: web web-serve bench-web

web: web-deps
	@$(MAKE) --no-print-directory configure
	@cmake --build $(BUILD) -j $(JOBS) --target assets
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTESSAROON_ASSETS=$(abspath $(BUILD))/run >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	@node tools/web/serve.js $(WEB_BUILD)/web $(WEB_PORT)

# make bench-web: game steps and frames a second of the page in headless
# Chromium over 20 s of a recorded game, the time to its first frame on a
# first visit, and its frame time against the desktop's Release build on the
# same frames, the two run in turns (medians of three runs).
bench-web: test-deps
	@$(MAKE) --no-print-directory web
	@cmake -S . -B $(BUILD)-release -DCMAKE_BUILD_TYPE=Release -DTESSAROON_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS) --target assets tessaroon-replay
	@cd $(BUILD)-release/run && node $(CURDIR)/bench/web_bench.js $(abspath $(WEB_BUILD))/bench-page \
	  $(abspath $(BUILD)-release)/tessaroon-replay $(CURDIR)/tests/replays/hard.rpl

# make deb: the Debian package (and its debug symbols) in $(DEB_DIR)/, built
# with dpkg-buildpackage from a copy of the tree dated to the last commit, so
# that the same commit gives the same bytes; DEB_BUILD_OPTIONS=nocheck leaves
# the tests out. make dist: tessaroon-VERSION.tar.gz of the last commit in
# $(DIST_DIR)/. make repro-check: make deb twice, from two copies of the last
# commit in different places a moment apart, and compares the packages.
DEB_DIR ?= $(BUILD)-deb
DIST_DIR ?= $(BUILD)-dist
VERSION := $(shell sed -n 's/^project.tessaroon VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
.PHONY: deb dist repro-check

deb: deb-deps
	@bash scripts/build-deb.sh $(DEB_DIR) $(JOBS)

dist:
	@git diff --quiet HEAD -- || echo "make dist: the tarball holds the last commit, not the changes made since" >&2
	@mkdir -p $(DIST_DIR)
	@git archive --format=tar --prefix=tessaroon-$(VERSION)/ HEAD | gzip -n -9 >$(DIST_DIR)/tessaroon-$(VERSION).tar.gz
	@echo $(DIST_DIR)/tessaroon-$(VERSION).tar.gz

repro-check: deb-deps
	@bash scripts/repro-check.sh $(JOBS)
