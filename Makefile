# Thin wrapper over CMake; `make run` and `make test` also install what is missing.
BUILD ?= build
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
JOBS ?= 2
FUZZ_SECONDS ?= 600
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

# `make test` and the builds it makes on the way treat a compiler warning as an error; `make run`
# asks nothing of the kind, so a newer compiler's new warning never keeps a user from the program.
# A build folder keeps the setting it was last configured with.
WERROR ?=
test: WERROR = ON
WERROR_FLAG = $(if $(WERROR),-DTAVRIN_WERROR=$(WERROR))

.PHONY: bench deps configure build program run test test-desktops sanitize fuzz-replay fuzz attack clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The program and its cue sounds only: the tests wait for `make test`.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tavrin

run: program
	@bash scripts/run-program $(BUILD)

# The tests of the core and the sound's library-free part under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzzers' corpus replayed once, then every test; ctest's summary
# comes last.
test: build sanitize fuzz-replay
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'desktops|package'

# The real program under the window managers of the common desktops (xfwm4, metacity, marco,
# mutter, KWin, icewm, fluxbox), with and without their compositors; they are installed first.
test-desktops: WERROR = ON
test-desktops: build
	@bash scripts/install-deps --desktops
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L desktops

sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DTAVRIN_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG) \
		-DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) >$(SAN_BUILD)/build.log 2>&1 || { cat $(SAN_BUILD)/build.log; exit 1; }
	@cd $(SAN_BUILD) && if ctest --output-on-failure -j $(JOBS) >ctest.log 2>&1; \
		then echo "sanitizer build: $$(grep 'tests passed' ctest.log)"; else cat ctest.log; exit 1; fi

fuzz-replay: deps
	@FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) WERROR=$(WERROR) bash scripts/fuzz replay

# Every fuzz target for FUZZ_SECONDS each; a finding is kept in $(FUZZ_BUILD)/findings.
fuzz: deps
	@FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) bash scripts/fuzz run $(FUZZ_SECONDS)

# Release build of the program and the benchmarks' programs, then one table on stdout (about
# 25 minutes; BENCH_QUICK=1 for a 3-minute run). A full run rewrites bench/RESULTS.md.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTAVRIN_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) >$(BENCH_BUILD)/build.log 2>&1 || { cat $(BENCH_BUILD)/build.log; exit 1; }
	@python3 bench/run.py $(BENCH_BUILD)

# Every row of the hostile-files table (tests/attack/attacks.sh) against the real program, the
# slow ones too (a few minutes); make test runs the quick rows. ATTACK=text runs the matching rows.
attack: build
	@bash tests/attack/run-attacks.sh $(BUILD)/tavrin $(BUILD)/tests/attack/libmessage_recorder.so all "$(ATTACK)"

# Every build folder the targets above make.
clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)

# The program's folder in PREFIX/lib/tavrin, a bin/tavrin link, a menu entry, an icon, the man
# page and the AppStream data; settings go to each user's ~/.config/tavrin. Uninstalling keeps
# every set.ini.
PREFIX ?= $(HOME)/.local
.PHONY: install uninstall screenshots deb test-package

install: program
	@bash scripts/install-program install $(BUILD) "$(PREFIX)"

uninstall:
	@bash scripts/install-program uninstall "$(PREFIX)"

# The Debian package, built by dpkg-buildpackage from a copy of the checkout, into $(DIST)/
# with its build log.
DIST ?= dist
deb: deps
	@bash scripts/install-deps --package
	@bash scripts/build-deb $(DIST)

# The package built, checked by lintian and run from its files under Xvfb; not part of `make test`.
test-package: WERROR = ON
test-package: build
	@bash scripts/install-deps --package
	@cd $(BUILD) && ctest --output-on-failure -L package

# The real program under Xvfb and openbox, photographed into docs/.
screenshots: program
	@bash scripts/screenshots $(BUILD) docs
