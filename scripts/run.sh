#!/bin/sh
# Installs what is missing, builds Zinnet and starts it. Arguments are passed to the program.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh run
scripts/build.sh
exec build/bin/zinnet "$@"
