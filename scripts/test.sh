#!/bin/sh
# Installs what is missing, builds Zinnet and runs every test inside a private test desktop
# (Xvfb with a compositing manager, a D-Bus session bus, PulseAudio with a null sink, a temporary home).
# Arguments are passed to ctest, e.g. scripts/test.sh -R Settings
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh
exec tests/desktop/test-desktop.sh ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(nproc)" "$@"
