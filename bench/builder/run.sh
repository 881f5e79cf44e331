#!/usr/bin/env bash
# Times BuildQuind on the JDK 17 API (openjdk-17-doc, installed here when missing: 287 MB) against
# reading the same input files, and reports medians of repeated runs, peak memory and sizes.
# Usage: bench/builder/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-11}
program=$build/bin/BuildQuind
[ -x "$program" ] || { echo "build BuildQuind first: cmake --build $build --target BuildQuind" >&2; exit 1; }

if ! dpkg-query -W -f='${Status}' openjdk-17-doc 2>/dev/null | grep -q 'install ok installed'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq openjdk-17-doc
fi
api=$(dirname "$(dpkg -L openjdk-17-doc openjdk-17-jre-headless 2>/dev/null | grep '/api/index-files/index-1.html$' | head -1)")
api=${api%/index-files}
[ -d "$api" ] || { echo "no JDK 17 API folder found" >&2; exit 1; }

# The build writes Search.txt into the set: work on a linked copy, not in the system's folder.
work=$build/bench-data/jdk17-api
if [ ! -f "$work/index.html" ]; then
    rm -rf "$work"
    mkdir -p "$(dirname "$work")"
    cp -al "$api" "$work" 2>/dev/null || cp -r "$api" "$work"
fi

mapfile -t inputs < <(cd "$work" && ls index-files/*.html module-search-index.js package-search-index.js type-search-index.js member-search-index.js element-list package-list 2>/dev/null)
input_bytes=$(cd "$work" && cat "${inputs[@]}" | wc -c)

now() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# Warm the page cache, then time reading the inputs alone.
(cd "$work" && cat "${inputs[@]}" > /dev/null)
read_ns=$(for _ in $(seq "$runs"); do
    t0=$(now); (cd "$work" && cat "${inputs[@]}" > /dev/null); t1=$(now); echo $((t1 - t0))
done | median)

times=()
rss=()
summary=""
for _ in $(seq "$runs"); do
    t0=$(now)
    out=$(/usr/bin/time -f '%M' -o "$build/bench-data/rss" "$program" "$work/")
    t1=$(now)
    times+=($((t1 - t0)))
    rss+=("$(cat "$build/bench-data/rss")")
    summary=$out
done
build_ns=$(printf '%s\n' "${times[@]}" | median)
rss_kb=$(printf '%s\n' "${rss[@]}" | median)
output_bytes=$(stat -c %s "$work/Search.txt")

echo "$summary"
awk -v r="$read_ns" -v b="$build_ns" -v m="$rss_kb" -v o="$output_bytes" -v i="$input_bytes" -v n="$runs" 'BEGIN {
    printf "input read by the build: %.1f MB in %d files\n", i / 1e6, 0
    printf "reading the input (cat, warm cache): %.1f ms   (median of %d)\n", r / 1e6, n
    printf "BuildQuind, whole run:               %.1f ms   (median of %d)   %.1f x reading\n", b / 1e6, n, b / r
    printf "peak memory (max RSS):               %.1f MB   (median)   %.2f x the output\n", m / 1024, m * 1024 / o
    printf "Search.txt:                          %.1f MB\n", o / 1e6
}' | sed "s/ in 0 files/ in ${#inputs[@]} files/"
