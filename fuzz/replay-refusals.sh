#!/bin/sh
# A replay program ($1) fails, with its reason, when a folder it is given is
# not there or when it finds no input; with an input file ($2) beside the
# missing one it still fails. Exits 0 when every case is refused so.
replay=$1
input=$2
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/kept"
: > "$work/kept/.keep"
failed=0
# expect <text the replay must print> <paths...>
expect() {
    want=$1
    shift
    out=$("$replay" "$@" 2>&1)
    rc=$?
    if [ "$rc" -ne 1 ]; then
        echo "FAIL: $* exited $rc, not 1"
        failed=1
    fi
    case "$out" in
        *"$want"*) ;;
        *) echo "FAIL: $* did not say \"$want\":"; echo "$out"; failed=1 ;;
    esac
}
expect "no file or folder $work/missing" "$work/missing"
expect "no file or folder $work/missing" "$input" "$work/missing"
expect "nothing to replay" "$work/empty"
expect "nothing to replay" "$work/kept"
exit $failed
