# The two commands a new user needs: `make demo` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WINDOWS_BUILD ?= build-windows
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
PREFIX     ?= /usr/local

.PHONY: setup build demo test test-fast test-asan test-windows windows windows-demo gdi-compare bench install clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@bash scripts/run-demo.sh $(BUILD)/marlisk-demo $(ARGS)

test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DMARLISK_SANITIZE=address,undefined $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The 64-bit Windows build: the core against the system's Win32, cross-compiled
# with mingw-w64; its suites run under Wine.
windows: setup
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows demo under Wine, headless: make windows-demo ARGS="--shot x.ppm".
windows-demo: windows
	@bash scripts/run-windows-demo.sh $(WINDOWS_BUILD) $(ARGS)

test-windows: build windows
	@bash tests/windows/run-under-wine.sh $(WINDOWS_BUILD) $(JOBS)
	@WINEPREFIX=$(CURDIR)/$(WINDOWS_BUILD)/wine-prefix \
	  python3 tests/windows/compare_demo.py $(BUILD)/marlisk-demo $(WINDOWS_BUILD)/marlisk-demo.exe
	@bash tests/gdi_compare/run.sh $(BUILD) $(WINDOWS_BUILD)

# Our GDI beside the system's (under Wine), case by case.
gdi-compare: build windows
	@bash tests/gdi_compare/run.sh $(BUILD) $(WINDOWS_BUILD)

test: test-fast test-asan test-windows

bench: setup
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b; done

# Headers under PREFIX/include/marlisk, the library, marlisk-x11.pc and the
# MarliskX11 CMake package.
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) build-release
