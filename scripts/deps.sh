#!/bin/sh
# Installs the Debian 12 packages Zinnet needs to build, run and test, when any is missing.
# Usage: scripts/deps.sh [run|test|fuzz]   (test adds the test desktop's servers and tools, fuzz clang with
# libFuzzer and the sanitizers' runtimes)
set -eu

build_packages="cmake ninja-build g++ pkg-config
qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
libicu-dev libx11-dev libxi-dev libxfixes-dev libxext-dev libxss-dev libxtst-dev libpulse-dev
libavformat-dev libavcodec-dev libavdevice-dev libavfilter-dev libavutil-dev libswscale-dev libswresample-dev
libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core ccache"
test_packages="xvfb xcompmgr dbus dbus-x11 pulseaudio pulseaudio-utils xdotool ffmpeg openbox x11-utils
trayer xauth xclip x11-xserver-utils"

fuzz_packages="clang libclang-rt-14-dev"

packages=$build_packages
case "${1:-run}" in
test) packages="$packages $test_packages" ;;
fuzz) packages="$packages $fuzz_packages" ;;
esac

missing=""
for p in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $p" ;;
    esac
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
