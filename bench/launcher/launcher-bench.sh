#!/usr/bin/env bash
# Times CallQuind against the real viewer: the round trip to a running viewer, the start from no viewer
# to the page's title, and 200 launchers at once. Usage: launcher-bench.sh [BUILD_DIR] [RUNS]
# Runs under its own X server (Xvfb) when there is no display, so window titles can be read.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-200}
bin=$build/bin
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
for program in CallQuind QuindServer; do
    [ -x "$bin/$program" ] || { echo "launcher-bench: $bin/$program is missing; build first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/quind-bench-XXXXXX)
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Tessal"

# The viewer this script started (it runs in a session of its own, started by CallQuind).
viewer_pid() {
    local p
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/exe" 2>/dev/null)" = "$bin/QuindServer" ] &&
            tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"; then
            echo "${p#/proc/}"
        fi
    done
}
# Gone, or a zombie: nobody may be left to reap a viewer whose launcher has ended.
gone() { [ ! -r "/proc/$1/stat" ] || [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -c1)" = Z ]; }
stop_viewer() {
    local pid
    for pid in $(viewer_pid); do
        kill "$pid" 2>/dev/null || true
        until gone "$pid"; do sleep 0.05; done
    done
}
cleanup() {
    stop_viewer
    rm -rf "$work"
}
trap cleanup EXIT

# A documentation set with one page, and one index entry, per word: Word000 ... Word199.
docs=$work/docs
mkdir -p "$docs/pkg"
printf '<html><head><title>Index</title></head><body></body></html>\n' >"$docs/index.html"
words=()
for i in $(seq 0 199); do
    w=$(printf 'Word%03d' "$i")
    words+=("$w")
    printf '<html><head><title>%s</title></head><body><h1>%s</h1></body></html>\n' "$w" "$w" >"$docs/pkg/$w.html"
done
table=""
records=""
for w in "${words[@]}"; do
    records+="$w@$w@pkg/$w.html"$'\r\n'
done
# Offsets are absolute: header (32 bytes), then the table, then the records. Every table line has
# the same length here, because every record and every offset has the same number of digits.
record_length=$((${#words[0]} * 2 + 2 + 4 + ${#words[0]} + 5 + 2))
line_length=$((${#words[0]} + 1 + 5 + 1 + ${#record_length} + 1))
table_size=$((line_length * ${#words[@]}))
offset=$((32 + table_size))
for w in "${words[@]}"; do
    table+=$(printf '%s@%05d@%s' "$w" "$offset" "$record_length")$'\n'
    offset=$((offset + record_length))
done
stamp=$(stat -c %Y "$docs/index.html")
{
    printf '%-31s\n' "$stamp@${#words[@]}@$table_size"
    printf '%s' "$table" "$records"
} >"$docs/Search.txt"
printf '[General]\nAPIs="%s/;"\n' "$docs" >"$XDG_CONFIG_HOME/Tessal/Quind.conf"

now_us() { echo "${EPOCHREALTIME/./}"; }
# Median and spread of the numbers (microseconds) on standard input, in milliseconds.
summary() {
    sort -n | awk '{ v[NR] = $1 } END {
        printf "median %.2f ms, p10 %.2f, p90 %.2f, min %.2f, max %.2f (n=%d)\n",
            v[int((NR + 1) / 2)] / 1000, v[int(NR * 0.1) + 1] / 1000, v[int(NR * 0.9)] / 1000,
            v[1] / 1000, v[NR] / 1000, NR }'
}
title_shown() { xwininfo -root -tree 2>/dev/null | grep -qF "\"Quindaloo - $1\""; }

echo "From no viewer to the page's title (CallQuind WORD, 5 starts):"
starts=()
for i in 1 2 3 4 5; do
    stop_viewer
    w=${words[$((i * 7))]}
    t0=$(now_us)
    "$bin/CallQuind" "$w" &
    launcher=$!
    until title_shown "$w"; do sleep 0.01; done
    t1=$(now_us)
    wait "$launcher"
    starts+=($((t1 - t0)))
done
printf '%s\n' "${starts[@]}" | summary

echo "Process start alone (CallQuind with no identifier, $runs runs):"
for _ in $(seq "$runs"); do
    t0=$(now_us)
    "$bin/CallQuind" "()"
    echo $(($(now_us) - t0))
done | summary

# GAP seconds between runs (not timed) let the viewer finish showing the previous page first.
round_trips() {
    local gap=$1 i w t0
    for i in $(seq 0 $((runs - 1))); do
        w=${words[$((i % ${#words[@]}))]}
        t0=$(now_us)
        "$bin/CallQuind" "$w"
        echo $(($(now_us) - t0))
        sleep "$gap"
    done | summary
}
echo "Round trip to the idle viewer (CallQuind WORD, start to exit, 100 ms between runs, $runs runs):"
round_trips 0.1
echo "Round trip back to back (the viewer still drawing the previous page, $runs runs):"
round_trips 0

echo "$runs launchers at once against one viewer:"
pid_before=$(viewer_pid)
t0=$(now_us)
pids=()
for i in $(seq 0 $((runs - 1))); do
    "$bin/CallQuind" "pkg.${words[$((i % ${#words[@]}))]}" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=$((failed + 1))
done
t1=$(now_us)
echo "  $((runs - failed)) of $runs handled (exit 0), all done after $(((t1 - t0) / 1000)) ms"
last=${words[1]}
"$bin/CallQuind" "$last"
until title_shown "$last"; do sleep 0.01; done
if [ "$(viewer_pid)" = "$pid_before" ]; then
    echo "  the viewer (pid $pid_before) is alive after and still answers"
else
    echo "  the viewer did not survive" >&2
    exit 1
fi
[ "$failed" -eq 0 ]
