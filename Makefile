# The whole set-up: `make run` plays, `make test` checks. Both install what is missing first;
# ./play and ./check do the same on a machine that has no make yet.
PRESET ?= debug
BUILD_DIR := build/$(PRESET)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# `make build TARGETS="kelvora kelvora_bench"` builds only those (and what they need).
TARGETS ?=

.PHONY: all deps configure build run test soak bench format clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) > $(if $(VERBOSE),/dev/stdout,/dev/null)

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

run: build
	$(BUILD_DIR)/app/kelvora $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

# Long headless play, release and sanitizer builds: seeds 1 to 6 at 100 matches, seed 6 at 200
# with its peak memory held against 20 matches, 100 matches under the sanitizers, and the replays
# of 100 matches (seeds 7 and 8) played again and checked.
soak:
	@$(MAKE) --no-print-directory build PRESET=release
	@$(MAKE) --no-print-directory build PRESET=asan
	scripts/soak.sh build/release/app/kelvora 100 1 2 3 4 5
	scripts/soak.sh --flat-memory 20 build/release/app/kelvora 200 6
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp scripts/soak.sh build/asan/app/kelvora 100 6
	scripts/replay-check.sh build/release/app/kelvora 50 7 8

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	build/release/bench/kelvora_bench $(ARGS)

format:
	@find app engine game tools tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
