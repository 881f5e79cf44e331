#!/usr/bin/env bash
# Installs what is missing, builds the programs, indexes the sample documentation set and starts the
# viewer on it. The viewer gets a settings file of its own under the build tree, never the user's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${QUIND_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel --target QuindServer BuildQuind CallQuind FindQuind

# A fresh copy each time: the index is written into the documentation directory.
sample=$build/sample
rm -rf "$sample"
cp -r "$root/res/sample" "$sample"
"$build/bin/BuildQuind" "$sample"

export XDG_CONFIG_HOME=$build/run-config
settings=$XDG_CONFIG_HOME/Tessal/Quind.conf
if [ ! -f "$settings" ]; then
    mkdir -p "$(dirname "$settings")"
    printf '[General]\nAPIs="%s/;"\n' "$sample" >"$settings"
fi
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running headless (QT_QPA_PLATFORM=offscreen)."
    export QT_QPA_PLATFORM=offscreen
fi
echo "Settings: $settings"
exec "$build/bin/QuindServer" "$@"
