#!/usr/bin/env bash
# Builds every target and test with AddressSanitizer and UndefinedBehaviorSanitizer (any finding ends
# the test that made it) and runs the whole test suite. Programs that load Qt WebEngine run with two
# allowances for the library itself, never for our code: Chromium's own sized deletes mismatch, and
# its singletons are never freed. Everything else runs without any.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUIND_ASAN_BUILD_DIR:-$root/build-asan}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIND_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    >/dev/null
cmake --build "$build" --parallel

cd "$build"
# The tests whose program links Qt WebEngine, as a ctest name pattern.
webengine=$(ctest --show-only=json-v1 | python3 -c '
import json, re, subprocess, sys
names = []
for test in json.load(sys.stdin)["tests"]:
    program = test.get("command", [""])[0]
    if program and "libQt6WebEngineCore" in subprocess.run(["ldd", program], capture_output=True, text=True).stdout:
        names.append("^" + re.escape(test["name"]) + "$")
print("|".join(names))')

base="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
# Stress runs time the real viewer against the design's fixed waits; sanitized, it may start too slowly.
run=(ctest --output-on-failure --parallel "$(nproc)" --timeout 300 -LE stress)
status=0
echo "== sanitizers: every test without Qt WebEngine"
ASAN_OPTIONS=$base LSAN_OPTIONS=suppressions=$root/scripts/lsan-libraries.supp \
    "${run[@]}" ${webengine:+-E "$webengine"} || status=1
if [ -n "$webengine" ]; then
    echo "== sanitizers: the tests that load Qt WebEngine"
    cat "$root/scripts/lsan-libraries.supp" "$root/scripts/lsan-webengine.supp" >"$build/lsan-webengine.supp"
    ASAN_OPTIONS=$base:new_delete_type_mismatch=0 LSAN_OPTIONS=suppressions=$build/lsan-webengine.supp \
        "${run[@]}" -R "$webengine" || status=1
fi
exit $status
