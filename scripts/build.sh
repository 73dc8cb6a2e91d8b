#!/bin/sh
# Configures (once) and builds Zinnet into build/: the program at build/bin/zinnet, its resources in
# build/share/zinnet, the tests in build/tests and the benchmarks in build/bench.
set -eu
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja
fi
cmake --build build --parallel "$(nproc)"
