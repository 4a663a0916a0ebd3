# Thin wrappers over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DZORVAT_WERROR=ON
endif

.PHONY: deps build run test bench web test-web clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/zorvat

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$(basename $$b)"; $$b || exit 1; done

# The browser build, from the wasm libraries that install-web-deps keeps outside the tree.
WEB_BUILD ?= build-web
WEB_PREFIX = $(or $(ZORVAT_WEB_CACHE),$(HOME)/.cache/zorvat-web)/prefix
# emcmake's default test runner passes node a flag node 20 rejects, and this emscripten's output
# needs node's fetch off to load its .wasm; node needs the machine's acorn for -O1 and above.
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_CMAKE = $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DZORVAT_TESTS=OFF -DZORVAT_BENCH=OFF \
	-DCMAKE_BUILD_TYPE=Release -DZORVAT_WEB_PREFIX=$(WEB_PREFIX) -DCMAKE_FIND_ROOT_PATH=$(WEB_PREFIX) \
	-DCMAKE_PREFIX_PATH=$(WEB_PREFIX) "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch"

web:
	@scripts/install-deps --web
	@[ -f assets/.generated ] || { cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD) -j $(JOBS) --target assets; }
	@$(WEB_CMAKE) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorvat_probe
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorvat

# The probe proves the toolchain and the bridge; the game page must start, and on a phone a
# player's taps and thumb must take it through the title and the story and past the first lesson.
test-web:
	@scripts/install-deps --web
	@[ -f assets/.generated ] || { cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null && cmake --build $(BUILD) -j $(JOBS) --target assets; }
	@$(WEB_CMAKE) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorvat_probe
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target zorvat
	node web/test-web.mjs $(WEB_BUILD) probe
	node web/test-web.mjs $(WEB_BUILD) game
	node web/test-web.mjs $(WEB_BUILD) training

clean:
	rm -rf $(BUILD)
