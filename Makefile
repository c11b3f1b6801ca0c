# The two set-up commands of README.md. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build deps clean format

deps:
	scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 300

# Starts Corvane; on a machine without it built yet, the command-line tool.
run: build
	@if [ -x $(BUILD)/bin/Corvane ]; then exec $(BUILD)/bin/Corvane; \
	elif [ -x $(BUILD)/bin/corvane-cli ]; then exec $(BUILD)/bin/corvane-cli --help; \
	else echo "nothing to run yet"; fi

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
