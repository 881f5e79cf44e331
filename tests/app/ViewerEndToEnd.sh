#!/usr/bin/env bash
# The real QuindServer on a display of its own (Xvfb) and a copy of the sample set, with settings and a
# runtime folder of its own: its window comes up titled "Quindaloo" where the settings place it, with no
# message, and a word typed into it shows that word's page. Then a first start without settings, which
# asks for the API list before the main window comes up.
set -euo pipefail
bin=$1
sample=$2

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- viewer output:" >&2
    cat "$work/viewer.log" >&2 || true
    exit 1
}
# Polls COMMAND every 100 ms for at most SECONDS.
wait_for() {
    local seconds=$1
    shift
    for ((i = 0; i < seconds * 10; i++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Under the sanitizers (scripts/sanitize.sh) the viewer gets the allowances every program that loads the
# browser engine gets, and one for the X keyboard library, which reads its key names with strndup past the
# end of their buffer.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS=$ASAN_OPTIONS:new_delete_type_mismatch=0:strict_string_checks=0
fi

cp -r "$sample" "$work/sample"
"$bin/BuildQuind" "$work/sample" >/dev/null || fail "BuildQuind could not index the sample"
mkdir -p "$work/config/Tessal" "$work/runtime"
chmod 700 "$work/runtime"
printf '[General]\nAPIs="%s/;"\nFrames=0\nMaximized=0\nWRect=30, 40, 830, 640\nTextSize=2\n' "$work/sample" \
    >"$work/config/Tessal/Quind.conf"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# Arguments are not options: these must change nothing.
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
    "$bin/QuindServer" --frames -qwindowtitle Other -reverse ignored-argument >"$work/viewer.log" 2>&1 &
pids+=($!)

windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
main_window_up() { [ -n "$(windows '^Quindaloo$')" ]; }
wait_for 60 main_window_up || fail "no window titled Quindaloo"
sleep 0.5 # a message box raised at start-up would be up by now
[ "$(windows '^Quindaloo' | wc -l)" -eq 1 ] || fail "a message box came up: $(windows '^Quindaloo' | wc -l) windows"
window=$(windows '^Quindaloo$')
geometry=$(xdotool getwindowgeometry "$window")
grep -q 'Position: 30,40' <<<"$geometry" || fail "window not at the stored place: $geometry"
grep -q 'Geometry: 800x600' <<<"$geometry" || fail "window not of the stored size: $geometry"

xdotool windowfocus --sync "$window"
xdotool type --delay 10 getRadius
xdotool key Return
titled() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
wait_for 30 titled "Quindaloo - Circle" || fail "title after getRadius: $(xdotool getwindowname "$window")"
[ "$(windows '^Quindaloo' | wc -l)" -eq 1 ] || fail "a message box came up after the lookup"
kill "${pids[-1]}"
# It ends as when its window is closed; its status may carry a sanitizer's leak report.
wait "${pids[-1]}" || true

# A first start, with no settings at all: the API list comes up before the main window; closing it
# (Escape) lets the viewer start without any documentation set.
mkdir -p "$work/first-config"
XDG_CONFIG_HOME=$work/first-config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
    "$bin/QuindServer" >"$work/viewer.log" 2>&1 &
pids+=($!)
api_list_up() { [ -n "$(windows '^Quindaloo - APIs To Be Searched$')" ]; }
wait_for 60 api_list_up || fail "no API list at the first start"
[ -z "$(windows '^Quindaloo$')" ] || fail "the main window came up before the API list was answered"
dialog=$(windows '^Quindaloo - APIs To Be Searched$')
xdotool windowfocus --sync "$dialog"
xdotool key Escape
wait_for 30 main_window_up || fail "no main window after the API list was closed"
kill "${pids[-1]}"
wait "${pids[-1]}" || true

# A termination signal while the first start's API list is open ends the viewer; it must not go on
# into its main loop.
XDG_CONFIG_HOME=$work/first-config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
    "$bin/QuindServer" >"$work/viewer.log" 2>&1 &
pids+=($!)
wait_for 60 api_list_up || fail "no API list at the second first start"
kill "${pids[-1]}"
ended() { ! kill -0 "${pids[-1]}" 2>/dev/null; }
wait_for 30 ended || fail "the viewer did not end on SIGTERM during the API list"
echo "3 passed, 0 failed"
