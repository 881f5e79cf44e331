#!/usr/bin/env bash
# Cold start of the real QuindServer to its window titled "Quindaloo", against a bare QWebEngineView
# program, and the viewer's resident memory with the sample set and with 20 large indexes loaded.
# Runs on a display of its own (Xvfb). Usage: bench/app/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-10}
bin=$build/bin
cmake --build "$build" --target QuindServer BuildQuind bench_title_watch bench_webengine_minimal >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"

cp -r "$root/res/sample" "$work/sample"
"$bin/BuildQuind" "$work/sample" >/dev/null
settings() { # APIS -> a settings folder of its own
    local config=$work/config-$RANDOM
    mkdir -p "$config/Tessal"
    printf '[General]\nAPIs="%s"\nFrames=0\nMaximized=0\nWRect=0, 0, 960, 720\nTextSize=2\n' "$1" >"$config/Tessal/Quind.conf"
    echo "$config"
}

# Milliseconds until the window is up, for one cold start of PROGRAM; the process is ended afterwards.
start_once() {
    local out pid
    out=$("$bin/bench_title_watch" Quindaloo 60000 "$@")
    pid=${out#* }
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    echo "${out% *}"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# Resident memory of a process and of its whole tree (the engine runs its pages in helper processes).
memory_of() {
    local pid=$1 tree rss pss
    tree=$(pstree -pT "$pid" | grep -o '([0-9]*)' | tr -d '()')
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    pss=0
    for p in $tree; do
        pss=$((pss + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
    done
    echo "viewer RSS $((rss / 1024)) MiB, with its engine processes (PSS) $((pss / 1024)) MiB"
}

sample_config=$(settings "$work/sample/;")
start_once env XDG_CONFIG_HOME="$sample_config" "$bin/QuindServer" >/dev/null # warms the file cache
start_once "$bin/bench_webengine_minimal" >/dev/null
engine=() viewer=()
for _ in $(seq "$runs"); do
    engine+=("$(start_once "$bin/bench_webengine_minimal")")
    viewer+=("$(start_once env XDG_CONFIG_HOME="$sample_config" "$bin/QuindServer")")
done
engine_ms=$(printf '%s\n' "${engine[@]}" | median)
viewer_ms=$(printf '%s\n' "${viewer[@]}" | median)
echo "start to window, median of $runs: bare QWebEngineView ${engine_ms} ms, QuindServer on the sample ${viewer_ms} ms" \
    "(difference $(awk "BEGIN {print $viewer_ms - $engine_ms}") ms)"

measure_memory() { # LABEL APIS
    local out pid
    out=$(env XDG_CONFIG_HOME="$(settings "$2")" "$bin/bench_title_watch" Quindaloo 120000 "$bin/QuindServer")
    pid=${out#* }
    pids+=("$pid")
    sleep 2 # let the engine's helper processes settle
    echo "$1: window after ${out% *} ms; $(memory_of "$pid")"
    kill "$pid"
}
measure_memory "sample set" "$work/sample/;"
python3 "$root/bench/app/make-indexes.py" "$work/big" 20 150000
apis=""
for d in "$work"/big/api*; do apis+="$d/;"; done
measure_memory "20 indexes of 150000 entries ($(du -sm "$work/big" | cut -f1) MiB of Search.txt)" "$apis"
