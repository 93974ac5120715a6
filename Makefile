# Tarvex: make run | make test | make bench
BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
BIN        := $(BUILD)/bin

.PHONY: all deps configure build run test bench asan clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# An empty database beside the program, never over an existing one.
$(BIN)/Aluminium.mdb: | build
	sqlite3 $@.tmp < db/schema.sql && mv -n $@.tmp $@; rm -f $@.tmp

run: build $(BIN)/Aluminium.mdb
	$(BIN)/tarvex

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/tarvex_bench

# Tests under AddressSanitizer and UBSan.
asan:
	$(MAKE) test BUILD=build-asan BUILD_TYPE=Asan

clean:
	rm -rf $(BUILD) build-asan
