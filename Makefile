# Front door of the VELMAR build. `make run` and `make test` set up a fresh
# machine themselves through `make deps`.

BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages the build, the tests and the benchmarks need. Node.js
# and npm (for the browser test) are installed from Debian only where no
# `node` and `npm` are found, as a machine may bring its own.
DEPS_PACKAGES = cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev \
                pkg-config libsdl2-dev libpng-dev xvfb xauth imagemagick \
                libcpp-httplib-dev chromium
NODE_PACKAGES = nodejs npm

# The browser test's npm packages, installed from its lock file (never a
# browser of Playwright's own: the test runs Debian's chromium).
BROWSER_TESTS = tests/browser

# Where `make run` keeps its scratch user list and defer directory.
RUN_DIR = $(BUILD)/run

.PHONY: all deps build run web test test-plain test-asan bench bench-peers clean

all: build

deps:
	@missing=""; \
	for p in $(DEPS_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then missing="$$missing $(NODE_PACKAGES)"; fi; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "Missing packages. Run as root:"; \
	    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
	@if [ ! -f $(BROWSER_TESTS)/node_modules/.package-lock.json ] || \
	    [ $(BROWSER_TESTS)/package-lock.json -nt $(BROWSER_TESTS)/node_modules/.package-lock.json ]; then \
	  echo "Installing the browser test's locked npm packages"; \
	  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix $(BROWSER_TESTS) --no-audit --no-fund; \
	fi

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the program says how to run it and refuses with 64: that
# refusal is the end of `make run`, not a failure of it (make would print an
# error line for any non-zero status). Every other failure still fails.
RUN_COMMAND = $(BUILD)/velmar $(RUN_DIR)/no-lessons.dat $(RUN_DIR)/USERS.BKM $(RUN_DIR)/defers

run: build
	@mkdir -p $(RUN_DIR)/defers
	@echo "$(RUN_COMMAND)"; status=0; $(RUN_COMMAND) || status=$$?; \
	if [ $$status -eq 64 ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then exit 0; fi; \
	exit $$status

# The same run served to a web browser on the loopback address, with or
# without a display: open the address it prints.
web: build
	@mkdir -p $(RUN_DIR)/defers
	$(BUILD)/velmar --web $(RUN_DIR)/no-lessons.dat $(RUN_DIR)/USERS.BKM $(RUN_DIR)/defers

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELMAR_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-plain test-asan

# What only `make bench` needs: the peers the comparisons run beside VELMAR,
# and GNU time for the batch figures' peak memory.
BENCH_PEER_PACKAGES = maxima python3-sympy python3-numpy time python3-pandas

bench-peers:
	-@$(MAKE) --no-print-directory deps DEPS_PACKAGES="$(BENCH_PEER_PACKAGES)"

bench: deps bench-peers
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELMAR_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(BENCH_BUILD)/bench/velmar_bench
	python3 bench/compare_calculus.py $(BENCH_BUILD)/velmar
	bench/batch_bench.sh $(BENCH_BUILD)/velmar
	bench/compare_maxima.sh $(BENCH_BUILD)/velmar
	python3 bench/compare_sympy.py --solving $(BENCH_BUILD)/bench/velmar_bench || \
	  echo "The solving and matrix comparison with SymPy and Maxima could not run."
	python3 bench/compare_graph.py $(BENCH_BUILD)/bench/velmar_bench
	python3 bench/compare_sympy.py --judge $(BENCH_BUILD)/bench/velmar_bench
	python3 bench/compare_sqlite.py $(BENCH_BUILD)/bench/velmar_bench
	python3 bench/course_bench.py $(BENCH_BUILD)/velmar $(BENCH_BUILD)/velmar-author
	node bench/web_latency.mjs $(BENCH_BUILD)/velmar
	/usr/bin/python3 bench/compare_pandas.py $(BENCH_BUILD)/velmar-log || \
	  echo "The class-log comparison with pandas could not run."

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD)
