#!/bin/sh
# Runs a test program as it is, or, under root (who may write anywhere), as the user nobody.
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
cd / && exec setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/tmp TMPDIR=/tmp "$@"
