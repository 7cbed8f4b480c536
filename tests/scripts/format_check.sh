#!/usr/bin/env bash
# scripts/format --check passes a tree formatted by scripts/format and fails, naming the
# file, on one that is not: run in a scratch repository with the project's style file.
#   format_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/app"
cp "$source_dir/scripts/format" "$work/scripts/"
cp "$source_dir/.clang-format" "$work/"
cd "$work"
git init -q .
printf 'int  f( int a ){return a+1;}\n' >app/Bozuk.cpp
git add app/Bozuk.cpp
failures=0
if out=$(scripts/format --check 2>&1); then
    echo "FAIL: --check passed a badly formatted file"
    failures=$((failures + 1))
elif ! grep -q 'app/Bozuk.cpp' <<<"$out"; then
    echo "FAIL: --check failed without naming the file: $out"
    failures=$((failures + 1))
fi
scripts/format
if ! out=$(scripts/format --check 2>&1); then
    echo "FAIL: --check failed after formatting: $out"
    failures=$((failures + 1))
fi
exit $((failures > 0))
