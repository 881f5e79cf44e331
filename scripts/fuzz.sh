#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each for SECONDS (default 60), all at once, starting from its committed seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# New inputs collect in build-fuzz/corpus/TARGET; a crashing input lands in build-fuzz/artifacts/TARGET/
# and the script exits 1. Copy such an input into fuzz/corpus/TARGET/ once mended: the replay test
# then keeps it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
"$root/scripts/install-deps.sh"
build=${QUIND_FUZZ_BUILD_DIR:-$root/build-fuzz}
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    -DQUIND_CORE_ONLY=ON -DQUIND_FUZZ=ON -DQUIND_BENCHMARKS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cd "$build/bin" && ls -- *_fuzzer | sed 's/_fuzzer$//')
fi
# Scratch files on a memory file system: the builder flushes each index to disk.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# Every target runs at once, each in one process, for SECONDS.
run_one() {
    local target=$1 corpus=$build/corpus/$1 artifacts=$build/artifacts/$1/ log=$build/$1.log
    mkdir -p "$corpus" "$artifacts"
    cp -n "$root/fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
    if "$build/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1; then
        local runs cov
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
        echo "$target: ok, $runs runs in ${seconds}s, $cov, corpus $(ls "$corpus" | wc -l) inputs"
    else
        echo "$target: FAILED, see $log; the input is in $artifacts"
        grep -E 'ERROR|runtime error|fuzz property broken' "$log" | head -5 || true
        return 1
    fi
}
pids=()
for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit $failed
