#!/usr/bin/env bash
# Fuzzes the template reader with libFuzzer (clang) for a while, starting from the built-in
# templates and the fixtures; inputs that crash, hang or run out of memory are written to
# tests/fixtures/report/fuzz/, where tst_TemplateXml reads them back.
#   tests/platform/report/fuzz/run.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/../../../.."
seconds=${1:-600}
out=${KOLVETRA_FUZZ_DIR:-/tmp/kolvetra-fuzz}
mkdir -p "$out/corpus"
cp platform/report/templates/*.xml tests/fixtures/report/*.xml tests/fixtures/report/fuzz/* "$out/corpus/" 2>/dev/null || true
qt="$(pkg-config --cflags --libs Qt6Gui)"
src="platform/report"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I. \
    tests/platform/report/fuzz/fuzz_TemplateXml.cpp "$src/TemplateXml.cpp" \
    "$src/ReportTemplate.cpp" "$src/ReportObject.cpp" $qt -o "$out/fuzz_TemplateXml"
"$out/fuzz_TemplateXml" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=5 \
    -max_len=65536 -artifact_prefix=tests/fixtures/report/fuzz/ "$out/corpus"
