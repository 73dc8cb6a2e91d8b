#!/bin/sh
# Runs a command inside a private test desktop and tears it down afterwards:
#   - HOME and the XDG folders in a fresh temporary folder, so nothing touches the real user's files;
#   - Xvfb on a free display (1920x1080, 24 bits) with openbox as window manager and xcompmgr as compositing
#     manager; ZINNET_TEST_WM=none leaves the window manager out, for a run on a bare X server;
#   - a private D-Bus session bus;
#   - a private PulseAudio server whose default sink is the null sink "zinnet_null" and whose default
#     source is the null source "zinnet_mic", a stand-in microphone.
# The command sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER, ZINNET_TEST_DESKTOP=1 and
# ZINNET_TEST_SINK (and ZINNET_TEST_WM, openbox or none). Usage: tests/desktop/test-desktop.sh <command> [args...]
set -eu

root=$(mktemp -d "${TMPDIR:-/tmp}/zinnet-desktop.XXXXXX")
pids=""
cleanup() {
    for pid in $pids; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $pids; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$root"
}
trap cleanup EXIT INT TERM

export HOME="$root/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$root/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME/Videos"
chmod 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY

# X server: Xvfb picks a free display and tells us its number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$root/display" 2>"$root/xvfb.log" &
pids="$pids $!"
i=0
while [ ! -s "$root/display" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then echo "test-desktop: Xvfb did not start" >&2; cat "$root/xvfb.log" >&2; exit 1; fi
    sleep 0.1
done
export DISPLAY=":$(cat "$root/display")"

# Most desktops have a window manager, and it changes what the program's windows meet: frames, layers, focus
# and stacking. openbox names its check window early and sets its client list once it manages the screen.
export ZINNET_TEST_WM="${ZINNET_TEST_WM:-openbox}"
case "$ZINNET_TEST_WM" in
openbox)
    openbox --sm-disable >"$root/openbox.log" 2>&1 &
    pids="$pids $!"
    i=0
    until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id'; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then echo "test-desktop: openbox did not start" >&2; cat "$root/openbox.log" >&2; exit 1; fi
        sleep 0.1
    done
    ;;
none) ;;
*) echo "test-desktop: ZINNET_TEST_WM is openbox or none, not $ZINNET_TEST_WM" >&2; exit 2 ;;
esac

xcompmgr >"$root/xcompmgr.log" 2>&1 &
pids="$pids $!"

# D-Bus session bus.
dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 4>"$root/bus" 5>"$root/bus.pid"
pids="$pids $(cat "$root/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$root/bus")
export DBUS_SESSION_BUS_ADDRESS

# PulseAudio with a null sink as the default sink. Without rewinds, a recording of its monitor gets
# data at once instead of after the up to 2 s the idle sink has rendered ahead.
mkdir -p "$root/pulse"
export PULSE_SERVER="unix:$root/pulse/native"
export ZINNET_TEST_SINK=zinnet_null
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no --system=false \
    --load="module-native-protocol-unix socket=$root/pulse/native auth-anonymous=1" \
    --load="module-null-sink sink_name=zinnet_null rate=48000 channels=2 norewinds=1" \
    --load="module-null-source source_name=zinnet_mic rate=48000 channels=1" \
    --load="module-always-sink" \
    >"$root/pulse.log" 2>&1 &
pids="$pids $!"
i=0
until pactl info >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then echo "test-desktop: PulseAudio did not start" >&2; cat "$root/pulse.log" >&2; exit 1; fi
    sleep 0.1
done
pactl set-default-sink zinnet_null
pactl set-default-source zinnet_mic

export ZINNET_TEST_DESKTOP=1
export ZINNET_TEST_ARTIFACTS="${ZINNET_TEST_ARTIFACTS:-$PWD/build/test-artifacts}"
mkdir -p "$ZINNET_TEST_ARTIFACTS"

status=0
"$@" || status=$?
exit $status
