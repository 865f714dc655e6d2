# The two commands of the README, plus benchmarks and fuzzing. Each installs what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 30
# fuzz targets run at once by `make fuzz` (1: one after the other)
FUZZ_JOBS ?= 1

.PHONY: all deps demo test bench fuzz clean

all: demo

deps:
	@bash scripts/install-deps.sh

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCG_TESTS=OFF

build/asan/build.ninja: | deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCG_SANITIZE=ON

build/bench/build.ninja: | deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DCG_TESTS=OFF -DCG_BENCH=ON

build/fuzz/build.ninja: | deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCG_FUZZ=ON -DCG_TESTS=OFF

demo: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)
	@bash scripts/demo.sh

test: deps build/asan/build.ninja
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)
	build/bench/bin/cg_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	build/bench/bin/cg_compare

fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz --target fuzz_all -j $(JOBS)
	@bash scripts/fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf build
