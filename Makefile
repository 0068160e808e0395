# MorvaleBT: `make run` runs the program, `make test` passes every test.
# Both install what is missing first (Debian packages), so a fresh machine needs nothing else.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WINEPREFIX_DIR := $(CURDIR)/build/wine
FUZZ_SECONDS ?= 60

# Debian packages each goal needs.
TEST_PACKAGES := cmake g++ make googletest libssl-dev g++-mingw-w64-x86-64-posix wine wine64 xvfb \
  xdotool imagemagick x11-utils fonts-wqy-microhei pkg-config libuchardet-dev
BENCH_PACKAGES := cmake g++ make googletest libssl-dev python3 python3-libtorrent hyperfine time \
  pkg-config libuchardet-dev strace
FUZZ_PACKAGES := cmake clang libclang-rt-14-dev googletest libssl-dev pkg-config libuchardet-dev
# JSON (header-only, also used by the cross build).
TEST_PACKAGES += nlohmann-json3-dev
BENCH_PACKAGES += nlohmann-json3-dev
FUZZ_PACKAGES += nlohmann-json3-dev
# SQLite for the collection index (the native build; cmake/sqlite.cmake).
TEST_PACKAGES += libsqlite3-dev
BENCH_PACKAGES += libsqlite3-dev
FUZZ_PACKAGES += libsqlite3-dev
BENCH_WINDOW_PACKAGES := $(TEST_PACKAGES) python3 coreutils util-linux

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# Installs whichever of the given packages are not installed yet.
define install_missing
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

.PHONY: all run test test-native test-sanitize test-windows bench bench-index bench-start fuzz \
        format clean bench-window deps-test deps-bench deps-bench-window deps-fuzz native windows \
        wine-prefix

all: native

deps-test:
	$(call install_missing,$(TEST_PACKAGES))

deps-bench:
	$(call install_missing,$(BENCH_PACKAGES))

deps-bench-window:
	$(call install_missing,$(BENCH_WINDOW_PACKAGES))

deps-fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))

native:
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

windows:
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

# A Wine prefix of the build's own, made once, before any test runs in it.
wine-prefix:
	@if [ ! -f "$(WINEPREFIX_DIR)/system.reg" ]; then \
	  echo "Creating the Wine prefix in $(WINEPREFIX_DIR)"; \
	  WINEPREFIX="$(WINEPREFIX_DIR)" cmake/wine-run.sh wineboot -i >/dev/null 2>&1 || true; \
	  WINEPREFIX="$(WINEPREFIX_DIR)" wineserver -w; \
	fi

test-native: native
	ctest --preset native -j $(JOBS)

test-sanitize:
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j $(JOBS)

test-windows: windows wine-prefix
	ctest --preset windows

test: deps-test
	$(MAKE) --no-print-directory test-native
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory test-windows

# Starts the program under Wine, with the Chinese fonts set up: on this display when there
# is one; otherwise on a virtual display, where a screenshot of the main window is saved in
# build/screenshots/ and the program is closed again with its "×".
run: deps-test windows wine-prefix
	sh cmake/run-program.sh build/windows/bin/morvalebt.exe

bench: deps-bench native
	bench/run.sh build/native
	bench/index.sh build/native

# The collection index alone: building, refreshing and querying it over the collection and
# over 100,000 small torrents (bench/index.sh says how).
bench-index: deps-bench native
	bench/index.sh build/native

# How fast morvalebt-cli starts and answers a query from the index of make bench's collection.
bench-start: deps-bench native
	bench/cli_start.sh build/native

# The window under Wine with 10,000 listed torrents: start-up, closing, the searches, the
# report and a 10 MB paste, each beside its goal (bench/window.sh says how, and which
# BENCH_WINDOW_ONLY steps there are).
bench-window: deps-bench-window wine-prefix
	sh bench/window.sh

# Runs each fuzz target for FUZZ_SECONDS, starting from the seed corpus and the samples;
# new inputs they find are kept in build/fuzz/corpus and build/fuzz/torrent_info_corpus.
fuzz: deps-fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target describe_fuzz torrent_info_fuzz
	mkdir -p build/fuzz/corpus build/fuzz/torrent_info_corpus
	./build/fuzz/bin/describe_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -rss_limit_mb=2048 build/fuzz/corpus tests/fuzz/corpus tests/data/samples
	./build/fuzz/bin/torrent_info_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
	  -rss_limit_mb=2048 build/fuzz/torrent_info_corpus tests/fuzz/corpus tests/data/samples

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
