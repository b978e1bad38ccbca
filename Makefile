# The commands of the README: `make demo`, `make test`, `make install`,
# `make deb`.
BUILD ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
RELEASE_BUILD ?= build-release
DEB_BUILD ?= build-deb
WINDOWS_BUILD ?= build-windows
WINDOWS_TEST_BUILD ?= build-windows-test
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO_PROGRAMS := routepik dosshell fm-open
# WERROR=ON makes every warning an error (CI sets it).
WERROR ?= OFF
# The packages the build needs, those the demo adds, those `make deb` adds
# and those the tests add, each with what it brings (a command or a file),
# to tell whether it is there. The tests build and install the package too.
BUILD_CHECKS := cmake:cmake g++:g++ make:make pkg-config:pkg-config \
  libncurses-dev:/usr/include/ncursesw/curses.h \
  libglib2.0-dev:/usr/include/glib-2.0/gio/gio.h
DEMO_CHECKS := less:less
DEB_CHECKS := dpkg-dev:dpkg-shlibdeps
# The Windows cross build: the -posix compiler itself (not the meta
# package), GoogleTest's sources to build with it, and wine to run the tests.
WINDOWS_CHECKS := cmake:cmake make:make \
  g++-mingw-w64-x86-64-posix:x86_64-w64-mingw32-g++-posix \
  googletest:/usr/src/googletest/CMakeLists.txt
WINDOWS_TEST_CHECKS := $(WINDOWS_CHECKS) wine:wine wine64:/usr/lib/wine/wine64 \
  tmux:tmux
TEST_CHECKS := libgtest-dev:/usr/include/gtest/gtest.h tmux:tmux \
  faketime:faketime strace:strace python3:python3 vim:vim less:less \
  mc:mc ranger:ranger lf:lf shared-mime-info:update-mime-database \
  desktop-file-utils:update-desktop-database \
  g++-mingw-w64-x86-64-posix:x86_64-w64-mingw32-g++-posix $(DEB_CHECKS)

.PHONY: all deps build-deps demo-deps build test test-asan test-clang \
  test-memcheck test-install demo release install uninstall deb fuzz bench \
  clean windows test-windows

all: build

# Installs what is missing of CHECKS (as root through apt-get), or says how.
define install_missing
	@missing=""; \
	for c in $(1); do \
	  pkg=$${c%%:*}; what=$${c#*:}; \
	  case $$what in /*) [ -e $$what ] || missing="$$missing $$pkg";; \
	  *) command -v $$what >/dev/null 2>&1 || missing="$$missing $$pkg";; esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq$$missing) </dev/null || exit 1; \
	  else \
	    echo "Missing packages. Run:"; \
	    echo "  sudo apt-get update && sudo apt-get install -y$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(BUILD_CHECKS) $(TEST_CHECKS))

build-deps:
	$(call install_missing,$(BUILD_CHECKS))

demo-deps:
	$(call install_missing,$(BUILD_CHECKS) $(DEMO_CHECKS))

# A tree that `make demo` configured first has no tests: `make build` and
# `make test` turn them on.
build: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUTEPIK_WERROR=$(WERROR)
	@grep -q '^BUILD_TESTING:BOOL=ON$$' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite of `make test` once more on a build under AddressSanitizer
# and UBSan: the unit tests, the fuzz corpora and the black-box tests, whose
# programs are the sanitized ones. What the program does on SIGSEGV, SIGBUS
# and SIGFPE is under test (the terminal given back, the end by the signal),
# so the sanitizer leaves those signals alone; its checks of every memory
# access do not need them.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DROUTEPIK_SANITIZE=ON -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The whole suite of `make test` once more on a build by clang, whose
# warnings differ from gcc's: with WERROR=ON both must be clean.
test-clang: deps
	$(call install_missing,clang:clang++)
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# The unit tests of `make test` once more under Valgrind's memcheck. Any
# error, or a definite or possible leak, fails. Forked children are silent:
# they exist only to execve a program or to die in a death test, and leave
# through _exit with the parent's heap, which memcheck would count as lost;
# AddressSanitizer checks the code they run.
test-memcheck: build
	@command -v valgrind >/dev/null || { \
	  if [ "$$(id -u)" = 0 ]; then \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind) </dev/null || exit 1; \
	  else echo "memcheck needs valgrind: sudo apt-get install -y valgrind"; exit 1; fi; }
	valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
	  --errors-for-leak-kinds=definite,possible --child-silent-after-fork=yes \
	  --suppressions=tests/valgrind.supp --quiet \
	  $(BUILD)/routepik_tests --gtest_brief=1

# Only the three programs the demo runs, not the tests: a tree it
# configures has none, so neither GoogleTest nor the tests' other packages
# are needed.
demo: demo-deps
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	    -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_PROGRAMS)
	@sh tests/demo.sh $(BUILD)

# Each fuzz target for FUZZ_SECONDS under libFuzzer (clang, ASan, UBSan).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@command -v clang++ >/dev/null || { echo "fuzzing needs clang: apt-get install clang libclang-rt-14-dev"; exit 1; }
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUTEPIK_FUZZ=ON -DROUTEPIK_SANITIZE=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/*_fuzzer; do \
	  name=$$(basename $$f _fuzzer); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    $(abspath $(FUZZ_BUILD))/corpus/$$name $(CURDIR)/fuzz/corpus/$$name 2>&1 | tail -n 12 || exit 1; \
	done

# Release binaries, stripped, with the manual pages, into PREFIX (and
# DESTDIR, for a package); no tests are built, so GoogleTest is not needed.
# `make uninstall` removes what CMake's install manifest lists, and the
# directories the installation created.
install: release
	cmake --install $(RELEASE_BUILD) --strip

release: build-deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

uninstall:
	cmake -DBUILD_DIR=$(abspath $(RELEASE_BUILD)) -P cmake/uninstall.cmake

# The Debian package routepik_VERSION_ARCH.deb, here: the Release programs
# of `make install`, under /usr (`sudo apt install ./routepik_*.deb`).
deb: build-deps
	$(call install_missing,$(DEB_CHECKS))
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/package/*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	cp $(DEB_BUILD)/package/*.deb .
	@ls -1 $(DEB_BUILD)/package/*.deb | sed 's|.*/|Built |'

# Installs staged under a DESTDIR and into a PREFIX of its own, uninstalls,
# and checks that nothing is left behind.
test-install: build-deps
	bash tests/install_uninstall.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(RELEASE_BUILD) $(DEB_BUILD) \
	  $(WINDOWS_BUILD) $(WINDOWS_TEST_BUILD)

# The four programs for the Windows console, static .exe files cross-built
# with MinGW-w64 (cmake/mingw-w64-x86_64.cmake), in WINDOWS_BUILD.
windows:
	$(call install_missing,$(WINDOWS_CHECKS))
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@ls -l $(WINDOWS_BUILD)/*.exe

# The unit tests of the Windows build under wine, then the whole road in
# a wine console in tmux (tests/windows_road.sh). wine's server is started
# first and the console's services brought up by one program with every
# stream on /dev/null: started from ctest, they would keep its pipes open
# and ctest would wait for them for ever.
test-windows:
	$(call install_missing,$(WINDOWS_TEST_CHECKS))
	cmake -S . -B $(WINDOWS_TEST_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(WINDOWS_TEST_BUILD) -j $(JOBS)
	WINEDEBUG=-all wineserver -p || true  # fails when one already runs
	WINEDEBUG=-all wine cmd /c exit </dev/null >/dev/null 2>&1
	WINEDEBUG=-all ctest --test-dir $(WINDOWS_TEST_BUILD) --output-on-failure -j $(JOBS)
	WINEDEBUG=-all bash tests/windows_road.sh $(WINDOWS_TEST_BUILD)

# Measurements, not tests: the figures of docs/PERFORMANCE.md. The open
# request and the whole road against their peers are timed on the Release
# programs that `make install` installs.
bench: build release
	bash bench/road_bench.sh $(RELEASE_BUILD)
	bash bench/directory_bench.sh $(RELEASE_BUILD)
	bash bench/open_bench.sh $(BUILD)
	bash bench/dialog_bench.sh $(BUILD)
	bash bench/terminal_bench.sh $(BUILD)
	bash bench/memory_bench.sh $(BUILD)
	bash bench/init_bench.sh $(BUILD)
	bash bench/assoc_bench.sh $(RELEASE_BUILD)
