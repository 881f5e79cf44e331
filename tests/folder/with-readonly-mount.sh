#!/bin/sh
# Runs a test program with QUIND_TEST_READONLY_DIR naming an empty read-only file system, mounted in a
# private mount namespace. Exits 77 (skipped) when the machine cannot provide one.
dir=$(mktemp -d) || exit 1
trap 'rmdir "$dir"' EXIT
unshare -m true 2>/dev/null || exit 77
unshare -m sh -c 'mount -t tmpfs -o ro quind-readonly "$0" || exit 77; QUIND_TEST_READONLY_DIR=$0 exec "$@"' "$dir" "$@"
