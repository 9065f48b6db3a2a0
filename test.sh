#!/usr/bin/env bash
# Builds everything and runs every test: optimised, then the Debian package
# checked and run unpacked, the static analysis, the fuzz targets for a
# bounded time, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ferrano_install_missing

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# ---- Debian package ---------------------------------------------------------
# The package made from this build, checked and run unpacked, without a
# display (see scripts/package-check.sh).
bash scripts/package-check.sh build
# ----------------------------------------------------------------------------

# ---- Static analysis ------------------------------------------------------
# clang-tidy and clazy over the project's own sources (see
# scripts/analyse.sh); any finding fails the run.
bash scripts/analyse.sh
# ----------------------------------------------------------------------------

# Fuzz the language-file reader, the pattern formatter, numbers as text and
# language files through every pattern the program fills, each for a bounded
# time. A finding is written to build-fuzz/findings and fails the run.
# Each target's longest input is a few times what it meets in use: the
# shipped language files are under 6 kB, a value at most 2047 characters,
# a number typed in a field a few dozen.
fuzz_seconds=${FERRANO_FUZZ_SECONDS:-15}
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs"
for target_and_length in IniFileFuzz:16384 PatternFuzz:4096 NumberTextFuzz:256 LanguageFuzz:8192 DesignFileFuzz:16384; do
  target=${target_and_length%%:*}
  max_len=${target_and_length#*:}
  mkdir -p "build-fuzz/corpus/$target" build-fuzz/findings
  log="build-fuzz/$target.log"
  if ! "build-fuzz/$target" -max_total_time="$fuzz_seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/findings/ "build-fuzz/corpus/$target" "fuzz/seeds/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: fuzzing found a fault" >&2
    exit 1
  fi
  echo "$target: $(grep -E '^Done' "$log" || echo 'done')"
done

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRANO_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
