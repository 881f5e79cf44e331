#!/bin/sh
# Stands in for the index builder in the API list dialog's tests. Appends "argument count|first
# argument" to $QUIND_TEST_BUILD_LOG, then writes a current one-entry Search.txt into the directory,
# unless the directory holds "no-index". With "hold-build" in the directory it first creates
# "building" and waits for "release-build".
[ -n "$QUIND_TEST_BUILD_LOG" ] && printf '%s|%s\n' "$#" "$1" >> "$QUIND_TEST_BUILD_LOG"
dir=$1
if [ -e "$dir/hold-build" ]; then
    : > "$dir/building"
    tries=0
    while [ ! -e "$dir/release-build" ] && [ $tries -lt 1000 ]; do sleep 0.01; tries=$((tries + 1)); done
fi
[ -e "$dir/no-index" ] && exit 0
stamp=0
[ -e "$dir/Index.html" ] && stamp=$(stat -c %Y "$dir/Index.html")
# Header of 32 bytes, a table of one 13-byte entry, the record at 45.
{ printf '%-31s\n' "$stamp@1@13"; printf 'widget@45@27\n'; printf 'Widget@Widget@Widget.html\r\n'; } > "$dir/Search.txt"
