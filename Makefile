# The two commands of the quick start:
#   make play   installs what is missing, builds and starts the game
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs: FUZZ_SECONDS in make fuzz, FUZZ_QUICK_SECONDS in make test.
FUZZ_SECONDS ?= 60
FUZZ_QUICK_SECONDS ?= 5

.PHONY: play test deps build build-tsan build-asan build-fuzz fuzz build-nosdl format-check lint sim \
	bench bench-report clean regen-maps regen-sounds

play: build
	./build/default/bin/galewright $(ARGS)

test: build format-check
	ctest --preset default -j $(JOBS)
	@scripts/run-clang-tidy.sh --all
	$(MAKE) build-tsan
	ctest --preset tsan -j $(JOBS)
	$(MAKE) build-asan
	ctest --preset asan -j $(JOBS)
	$(MAKE) build-fuzz
	@scripts/run-fuzzers.sh --quick $(FUZZ_QUICK_SECONDS)
	@scripts/check-layering.sh
	$(MAKE) web-test

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

build-tsan: deps
	@cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer over the game library and all its tests.
build-asan: deps
	@cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# The libFuzzer targets of the file readers, built with clang.
build-fuzz: deps
	@cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS at once; what they find is kept in build/fuzz/.
fuzz: build-fuzz
	@scripts/run-fuzzers.sh $(FUZZ_SECONDS)

# The game library and the headless runner must build without any SDL package.
build-nosdl: deps
	@scripts/check-layering.sh
	@cmake --preset nosdl >/dev/null
	cmake --build --preset nosdl -j $(JOBS) --target galewright-sim

format-check: deps
	@scripts/check-format.sh

# clang-tidy over the files changed since the branch left main; make test checks every file.
lint: build
	@scripts/run-clang-tidy.sh

sim: build
	./build/default/bin/galewright-sim $(ARGS)

# The campaign's difficulty curve: every quest played by the bot on seeds 1 to
# BALANCE_SEEDS, as a table (galewright-sim --balance).
BALANCE_SEEDS ?= 10
.PHONY: balance
balance: build
	./build/default/bin/galewright-sim --balance $(BALANCE_SEEDS) --jobs $(JOBS)

bench: build
	./build/default/bin/galewright_bench

# Runs the benchmarks that bench/report.txt lists and prints one table of
# their figures against the targets.
bench-report: build
	@python3 scripts/bench-report.py --bin build/default/bin --list bench/report.txt

# The online score server on an embedded SQLite file (README: "Online scores").
SCORES_LISTEN ?= 127.0.0.1:8477
SCORES_DB ?= build/scores.sqlite
.PHONY: scores-server
scores-server: build
	./build/default/bin/galewright-scores --listen $(SCORES_LISTEN) --db sqlite:$(SCORES_DB) $(ARGS)

# The game for browsers: build/web/bin holds the page, the .wasm, the .js and
# the packed assets, for any static web server (README: "In a browser").
# web-test plays it in headless Chromium (the headless runner plays the
# campaign whose save opens free play there). Debian's Selenium is a package of
# the system's Python, whatever python3 comes first on the PATH.
DEBIAN_PYTHON ?= /usr/bin/python3
.PHONY: web web-test
web:
	@scripts/install-deps.sh --web
	@JOBS=$(JOBS) scripts/build-web.sh

web-test: web build
	$(DEBIAN_PYTHON) tests/web/browser_test.py build/web/bin --sim build/default/bin/galewright-sim

# Rebuilds assets/Maps from the pinned geography packages (not needed to build or test).
regen-maps:
	@scripts/regen-maps.sh

# The music, the storm's loops and the effects, made from code (tools/sounds).
regen-sounds:
	@scripts/regen-sounds.sh

clean:
	rm -rf build

# Records the golden replays of tests/golden/ again, when a change is meant to
# alter how they play.
.PHONY: regen-goldens
regen-goldens: build
	@scripts/regen-goldens.sh

# Redraws the how-to-play panel's pictures of the game and its skill tree.
.PHONY: tutorial-pictures
tutorial-pictures: build
	./build/default/bin/galewright-tutorial-pictures --out assets/Sprites/Tutorial
