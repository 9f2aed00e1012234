# Thin wrapper around CMake. `make run` builds the optimised engine and
# starts it on the terminal; `make test` builds everything and runs the tests.
# `make EXE=<path> [CXX=<compiler>]`, the build call of engine-testing
# frameworks, builds only the optimised engine and leaves it at <path>.
JOBS ?= $(shell nproc)

.PHONY: build run test test-asan valgrind clean fuzz exe install release check-release

ifdef EXE
.DEFAULT_GOAL := exe
endif

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

# The engine alone, with the compiler in CXX (make's default, the
# environment's or the command line's), in a build folder of its own so that
# the compiler of `make build` stays as it was.
exe:
	$(if $(EXE),,$(error EXE=<path> names the engine to build))
	cmake -S . -B build-exe -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$(CXX)" -DMORVANE_TESTS=OFF
	cmake --build build-exe -j $(JOBS) --target morvane
	cp build-exe/morvane "$(EXE)"

# bin/morvane and bin/morvane-tools under $(DESTDIR)$(PREFIX), and
# bin/morvane-review beside them when node and npm are there to build it.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"
	if command -v node >/dev/null && command -v npm >/dev/null; then \
		$(MAKE) review && install -m 755 build/morvane-review "$(DESTDIR)$(PREFIX)/bin/morvane-review"; \
	else \
		echo "install: no node and npm, so no morvane-review"; \
	fi

run: build
	./build/morvane

test: build
	ctest --test-dir build --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# A short protocol session under valgrind's memory checker; any error
# fails it. The session ends with the end of input (exit code 0).
VALGRIND_SESSION = uci\nisready\nposition startpos moves e2e4 e7e5 g1f3\ngo depth 4\n$\
	position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\ngo depth 3\n$\
	ucinewgame\nsetoption name Hash value 2\nposition fen 8/P7/8/8/8/8/6k1/4K3 w - - 0 1 moves a7a8n\ngo depth 3\n
valgrind: build
	printf '$(VALGRIND_SESSION)' | valgrind --quiet --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite ./build/morvane >/dev/null

clean:
	rm -rf build build-asan build-fuzz build-exe build-release dist

# Fuzzes the command dispatcher for about a minute with libFuzzer (clang),
# starting from the seed corpus in tools/fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_FUZZ=ON -DMORVANE_TESTS=OFF
	cmake --build build-fuzz --target morvane_fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	./build-fuzz/morvane_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=20 -max_len=4096 -rss_limit_mb=4096 build-fuzz/corpus tools/fuzz/corpus

# The engine as a 32-bit Windows console program, cross-built with MinGW-w64
# (build-windows/morvane.exe, no DLLs needed); `make test-windows` checks it
# end to end under wine against the Linux engine's replies.
.PHONY: windows test-windows
windows:
	cmake --no-warn-unused-cli -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build build-windows -j $(JOBS) --target morvane

test-windows: build windows
	JOBS=$(JOBS) tests/windows/run_tests.sh build/morvane

# The release archives in dist/ (tools/release/build.sh says which): Linux
# x86-64 and Windows x64 engines that pick their processor level as they
# start, a static Linux aarch64 engine, the 32-bit Windows exe, the sources
# and SHA256SUMS. Needs the aarch64 and MinGW-w64 cross compilers and zip.
# `make check-release` runs every artefact: natively, under qemu models for
# each level and for aarch64, and under wine (qemu-user, wine, unzip).
release:
	JOBS=$(JOBS) tools/release/build.sh

check-release: build
	JOBS=$(JOBS) tools/release/check.sh

# The engine as WebAssembly (emscripten), in build-web: `node
# build-web/morvane.js [bench [depth] | version]` runs it as build/morvane
# runs. Debian's emscripten finds its JavaScript optimiser's parser
# (node-acorn) through NODE_PATH.
.PHONY: web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF
	$(WEB_ENV) cmake --build build-web -j $(JOBS) --target morvane

# The page that plays and analyses with the WebAssembly engine: web/ (an npm
# project: cm-chessboard, chess.js, bundled by esbuild) built into the
# static site build-web/site, with the engine's files from `make web`, which
# stays the engine alone. `make web-serve` serves the site on
# http://127.0.0.1:$(WEB_PORT) with the cross-origin isolation headers that
# the engine's shared-memory command queue needs; `make test-web` checks the
# page's modules under node, drives the page in headless Chromium
# (/usr/bin/chromium, through playwright-core) and checks the WebAssembly
# engine against the native one. npm ci runs only when web/node_modules is
# missing or older than web/package-lock.json.
.PHONY: web-site web-serve test-web
WEB_PORT ?= 8080

web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund
	touch $@

web-site: web web/node_modules/.package-lock.json
	cd web && node build.mjs

web-serve: web-site
	python3 tools/web/serve.py --dir build-web/site --port $(WEB_PORT)

test-web: build web-site
	node --test --test-concurrency=1 tests/web/page_modules_test.mjs tests/web/page_test.mjs tests/web/page_lines_test.mjs \
		tests/web/static_site_test.mjs tests/web/lint_test.mjs \
		tests/web/review_page_modules_test.mjs tests/web/review_page_test.mjs \
		tests/web/openings_test.mjs tests/web/import_test.mjs tests/web/page_data_test.mjs
	tests/web/engine_sessions.sh

# The code in its ecosystems' conventions: ESLint over the project's
# JavaScript (web/eslint.config.js: the recommended rules, and functions and
# methods in camelCase, only classes in PascalCase), and clang-format over
# the C++ (.clang-format: 4 spaces, 120 columns), which changes nothing here
# and fails on a file it would format otherwise. `make format` formats them.
.PHONY: lint format
CLANG_FORMAT ?= clang-format
CXX_SOURCES = $(shell find src tools tests -name '*.cpp' -o -name '*.h' | sort)
lint: web/node_modules/.package-lock.json
	web/node_modules/.bin/eslint --config web/eslint.config.js web tools/web tools/review tests/web tests/review src/platform/web
	$(CLANG_FORMAT) --dry-run --Werror $(CXX_SOURCES)

format:
	$(CLANG_FORMAT) -i $(CXX_SOURCES)

# morvane-review, the game review of whole PGN files on the command line:
# one script bundled by esbuild (the tool, the page's review and PGN
# modules, chess.js) that needs only node 20, in build/morvane-review.
# `make test-review` runs the review module's and the PGN writing's unit
# tests under node, then the tool's checks against the native engine
# (Debian's pgn-extract reading its output back, GNU parallel and --jobs
# giving the same bytes as one process, the bad inputs).
.PHONY: review test-review
review: web/node_modules/.package-lock.json
	node tools/review/build.mjs --out build/morvane-review

test-review: build review
	node --test tests/review/review_test.mjs tests/review/pgn_test.mjs
	tests/review/tool_test.sh build/morvane-review build/morvane
