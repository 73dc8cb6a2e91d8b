#!/bin/sh
# Runs a command inside private test desktops and tears them down afterwards. Each desktop has:
#   - HOME and the XDG folders in a fresh temporary folder, so nothing touches the real user's files;
#   - Xvfb on a free display (1920x1080, 24 bits) with openbox as window manager, as most desktops have one, and
#     xcompmgr as compositing manager; ZINNET_TEST_WM=none leaves the window manager out, for a run on a bare X
#     server (tests that need a window manager then start an openbox of their own; tests of what a bare X server
#     shows, such as the pet's windows with and without a window manager, start a private X server anyway);
#   - a private D-Bus session bus;
#   - a private PulseAudio server whose default sink is the null sink "zinnet_null" and whose default
#     source is the null source "zinnet_mic", a stand-in microphone.
# ZINNET_TEST_DESKTOPS desktops are started (1 unless set; 2, with a build configured for 2, lets two desktop
# tests run at once, each on a desktop of its own). The command runs in desktop 0: it sees its DISPLAY, DBUS_SESSION_BUS_ADDRESS,
# PULSE_SERVER and folders, ZINNET_TEST_DESKTOP=1, ZINNET_TEST_SINK and ZINNET_TEST_WM (openbox or none),
# ZINNET_TEST_DESKTOP_PIDS (what desktop 0 runs: the X server, window and compositing managers, buses), and
# ZINNET_TEST_DESKTOPS_DIR, where <n>.env holds desktop n's variables for a test that ctest gave desktop n
# (tests/support/TestMain.cpp). Usage: tests/desktop/test-desktop.sh <command> [args...]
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

unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY
export ZINNET_TEST_WM="${ZINNET_TEST_WM:-openbox}"
case "$ZINNET_TEST_WM" in
openbox | none) ;;
*) echo "test-desktop: ZINNET_TEST_WM is openbox or none, not $ZINNET_TEST_WM" >&2; exit 2 ;;
esac
count="${ZINNET_TEST_DESKTOPS:-1}"
export ZINNET_TEST_DESKTOPS_DIR="$root/desktops"
mkdir -p "$ZINNET_TEST_DESKTOPS_DIR"

# start_desktop <n>: starts desktop n under $root/<n> and writes its variables to $ZINNET_TEST_DESKTOPS_DIR/<n>.env.
# Runs in a subshell, so that one desktop's variables don't leak into the next; the pids of what it started
# come back through $root/<n>/pids.
start_desktop() (
    n=$1
    dir="$root/$n"
    mkdir -p "$dir"
    mine=""
    export HOME="$dir/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$dir/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$HOME/Videos"
    chmod 700 "$XDG_RUNTIME_DIR"

    # X server: Xvfb picks a free display and tells us its number.
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
    mine="$mine $!"
    echo "$mine" >"$dir/pids"
    i=0
    while [ ! -s "$dir/display" ]; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then echo "test-desktop: Xvfb did not start" >&2; cat "$dir/xvfb.log" >&2; exit 1; fi
        sleep 0.1
    done
    export DISPLAY=":$(cat "$dir/display")"

    # Most desktops have a window manager, and it changes what the program's windows meet: frames, layers,
    # focus and stacking. openbox sets its client list once it manages the screen.
    if [ "$ZINNET_TEST_WM" = openbox ]; then
        openbox --sm-disable >"$dir/openbox.log" 2>&1 &
        mine="$mine $!"
        echo "$mine" >"$dir/pids"
        i=0
        until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id'; do
            i=$((i + 1))
            if [ $i -gt 100 ]; then echo "test-desktop: openbox did not start" >&2; cat "$dir/openbox.log" >&2; exit 1; fi
            sleep 0.1
        done
    fi

    xcompmgr >"$dir/xcompmgr.log" 2>&1 &
    mine="$mine $!"
    echo "$mine" >"$dir/pids"

    # D-Bus session bus.
    dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 4>"$dir/bus" 5>"$dir/bus.pid"
    mine="$mine $(cat "$dir/bus.pid")"
    echo "$mine" >"$dir/pids"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
    export DBUS_SESSION_BUS_ADDRESS

    # PulseAudio with a null sink as the default sink. Without rewinds, a recording of its monitor gets
    # data at once instead of after the up to 2 s the idle sink has rendered ahead.
    mkdir -p "$dir/pulse"
    export PULSE_SERVER="unix:$dir/pulse/native"
    pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit --use-pid-file=no --system=false \
        --load="module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1" \
        --load="module-null-sink sink_name=zinnet_null rate=48000 channels=2 norewinds=1" \
        --load="module-null-source source_name=zinnet_mic rate=48000 channels=1" \
        --load="module-always-sink" \
        >"$dir/pulse.log" 2>&1 &
    mine="$mine $!"
    echo "$mine" >"$dir/pids"
    i=0
    until pactl info >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 100 ]; then echo "test-desktop: PulseAudio did not start" >&2; cat "$dir/pulse.log" >&2; exit 1; fi
        sleep 0.1
    done
    pactl set-default-sink zinnet_null
    pactl set-default-source zinnet_mic

    for name in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR DISPLAY DBUS_SESSION_BUS_ADDRESS \
        PULSE_SERVER; do
        eval "printf '%s=%s\n' $name \"\$$name\""
    done >"$ZINNET_TEST_DESKTOPS_DIR/$n.env"
)

n=0
while [ $n -lt "$count" ]; do
    status=0
    start_desktop $n || status=$?
    if [ -f "$root/$n/pids" ]; then pids="$pids $(cat "$root/$n/pids")"; fi
    [ $status -eq 0 ] || exit $status
    n=$((n + 1))
done

# The command itself runs in desktop 0.
while IFS='=' read -r name value; do
    export "$name=$value"
done <"$ZINNET_TEST_DESKTOPS_DIR/0.env"
export ZINNET_TEST_DESKTOP=1
export ZINNET_TEST_DESKTOP_PIDS="$(cat "$root/0/pids")"
export ZINNET_TEST_SINK=zinnet_null
export ZINNET_TEST_ARTIFACTS="${ZINNET_TEST_ARTIFACTS:-$PWD/build/test-artifacts}"
mkdir -p "$ZINNET_TEST_ARTIFACTS"

status=0
"$@" || status=$?
exit $status
