# The set-up commands of README.md. Each installs what is missing first.
BUILD ?= build
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The address make run's simulated module listens on: any 127.x.y.z is this
# machine's own.
ADDRESS ?= 127.0.0.1

# What the tests run besides their own programs: the four programs, their man
# pages and completion (tests/packaging installs them). Not the benchmarks.
TEST_TARGETS = tests/all packaging/all Corvane Tessick corvane-cli telva-sim

.PHONY: run test build bench package deps clean format

deps:
	scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# Everything, benchmarks included.
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(TEST_TARGETS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

# Every benchmark of bench/, the ones README cites among them, into $(BUILD)/bin.
bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks

# Starts telva-sim as a scanner on ADDRESS with the example network, and
# Corvane talking to it with settings of its own (scripts/run-corvane). Only
# the two programs are built.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target Corvane telva-sim
	scripts/run-corvane $(BUILD) $(ADDRESS)

# The Debian package, from a Release build of the programs alone:
# $(PACKAGE_BUILD)/telva-ab-rio_<version>_<arch>.deb. Built with Debian's
# hardening flags (dpkg-buildflags, every feature on): fortified C library
# calls, stack protector, relocations read-only and bound at start (bind-now).
package: deps
	flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$$1"; }; \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS="$$(flags CPPFLAGS) $$(flags CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(flags LDFLAGS)" \
	  -DTELVA_BUILD_TESTS=OFF -DTELVA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
