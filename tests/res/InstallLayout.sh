#!/usr/bin/env bash
# cmake --install puts the programs, the two documents, the desktop entry and the icon where a desktop
# looks for them; a build has the documents beside its programs, where the viewer looks first.
set -euo pipefail
build=$1
bin=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
status=0
need() {
    if [ ! -s "$1" ]; then
        echo "FAIL: missing $1" >&2
        status=1
    fi
}
for document in "Quindaloo.htm" "Adding APIs.htm"; do need "$bin/$document"; done

cmake --install "$build" --prefix "$prefix" >/dev/null
for program in QuindServer CallQuind BuildQuind FindQuind; do
    need "$prefix/bin/$program"
    [ -x "$prefix/bin/$program" ] || { echo "FAIL: $program is not executable" >&2; status=1; }
done
need "$prefix/share/quindaloo/Quindaloo.htm"
need "$prefix/share/quindaloo/Adding APIs.htm"
need "$prefix/share/applications/quindaloo.desktop"
need "$prefix/share/icons/hicolor/scalable/apps/quindaloo.svg"
desktop-file-validate "$prefix/share/applications/quindaloo.desktop" || status=1
grep -qx 'Exec=QuindServer' "$prefix/share/applications/quindaloo.desktop" || { echo "FAIL: Exec" >&2; status=1; }
grep -qx 'Icon=quindaloo' "$prefix/share/applications/quindaloo.desktop" || { echo "FAIL: Icon" >&2; status=1; }
[ $status -eq 0 ] && echo "1 passed, 0 failed"
exit $status
