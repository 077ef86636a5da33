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

# Where `make run` keeps its scratch user list and defer directory, the
# sample course it starts, and the teacher name of that user list.
RUN_DIR = $(BUILD)/run
SAMPLE_COURSE = $(BUILD)/courses/sample.dat
RUN_USERS = $(RUN_DIR)/USERS.BKM
RUN_TEACHER = TEACHER
# Platform options added to `make run`, `make web` and `make calc` (for
# example RUN_OPTIONS=--window=1280x960), and the loopback address the web
# front end serves.
RUN_OPTIONS ?=
WEB_ADDRESS ?= 127.0.0.1:8421

.PHONY: all deps build run calc web screenshots test test-plain test-asan bench bench-peers clean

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

# Starts VELMAR on the words $(2) with the front end $(1): "web" serves it
# to a web browser on $(WEB_ADDRESS) (the program prints the address to
# open); "auto" is the desktop window when there is a display,
# and the web front end otherwise. A student's EXIT and the teacher's
# "Finished" end the program with 255: that is the end of the run, not a
# failure of it (make would print an error line for any non-zero status).
define start_velmar
	@mkdir -p $(RUN_DIR)/defers
	@front="$(1)"; \
	if [ "$$front" = auto ]; then \
	  front=""; \
	  if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No display: VELMAR is served to a web browser on this machine instead."; front=web; \
	  fi; \
	fi; \
	if [ "$$front" = web ]; then front="--web=$(WEB_ADDRESS)"; fi; \
	echo "$(BUILD)/velmar $$front $(RUN_OPTIONS) $(2)"; status=0; \
	$(BUILD)/velmar $$front $(RUN_OPTIONS) $(2) || status=$$?; \
	if [ $$status -eq 255 ]; then exit 0; fi; \
	exit $$status
endef

# The scratch user list of the sample course, made on first use.
define ensure_run_users
	@mkdir -p $(RUN_DIR)
	@if [ ! -e $(RUN_USERS) ]; then \
	  $(BUILD)/velmar-author users new $(RUN_USERS) $(RUN_TEACHER) && echo "Made the user list $(RUN_USERS)."; \
	fi
	@echo "Sign on with a new name as a student, or as $(RUN_TEACHER) for the teacher's menu."
endef

# The sample course.
run: build
	$(ensure_run_users)
	$(call start_velmar,auto,$(SAMPLE_COURSE) $(RUN_USERS) $(RUN_DIR)/defers)

# The sample course served to a web browser, with or without a display.
web: build
	$(ensure_run_users)
	$(call start_velmar,web,$(SAMPLE_COURSE) $(RUN_USERS) $(RUN_DIR)/defers)

# The calculator alone: a lesson data file that does not exist.
calc: build
	$(call start_velmar,auto,$(RUN_DIR)/no-lessons.dat $(RUN_USERS) $(RUN_DIR)/defers)

# The README's pictures of the sample course, taken from a headless run
# (the tests check that they are what the course shows now).
screenshots: build
	docs/screenshots/make-screenshots.sh $(BUILD) docs/screenshots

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
