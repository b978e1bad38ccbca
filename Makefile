# The two commands of the README: `make demo` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# WERROR=ON makes every warning an error (CI sets it).
WERROR ?= OFF
# The packages the build and the tests need, each with what it brings (a
# command or a file), to tell whether it is there.
CHECKS := cmake:cmake g++:g++ make:make pkg-config:pkg-config \
  libncurses-dev:/usr/include/ncursesw/curses.h \
  libgtest-dev:/usr/include/gtest/gtest.h tmux:tmux faketime:faketime strace:strace \
  python3:python3 vim:vim mc:mc ranger:ranger lf:lf

.PHONY: all deps build test test-asan test-memcheck demo install fuzz bench clean

all: build

deps:
	@missing=""; \
	for c in $(CHECKS); do \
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

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUTEPIK_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit tests once more under AddressSanitizer and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DROUTEPIK_SANITIZE=ON -DROUTEPIK_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target routepik_tests
	ASAN_OPTIONS=detect_leaks=1 $(ASAN_BUILD)/routepik_tests --gtest_brief=1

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

demo: build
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

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Measurements, not tests: the figures of docs/PERFORMANCE.md.
bench: build
	bash bench/open_bench.sh $(BUILD)
	bash bench/road_bench.sh $(BUILD)
	bash bench/dialog_bench.sh $(BUILD)
	bash bench/terminal_bench.sh $(BUILD)
	bash bench/memory_bench.sh $(BUILD)
