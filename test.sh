#!/usr/bin/env bash
# Builds and tests. Exits non-zero on any failure, and prints the time each
# stage took at the end, whether it passed or not.
#
#   ./test.sh          the quick loop: the layout check, the optimised build
#                      and every test (a few minutes)
#   ./test.sh --full   all of that, then the Debian package checked and run
#                      unpacked, the static analysis, the fuzz targets for a
#                      bounded time, and every test again under
#                      AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"

full=false
case "${1:-}" in
  "") ;;
  --full) full=true ;;
  *)
    echo "usage: ./test.sh [--full]" >&2
    exit 2
    ;;
esac

stage_times=()
current_stage=""
stage_started=0
report_stage_times() {
  if [ -n "$current_stage" ]; then
    stage_times+=("$(printf '%-22s %4d s  FAILED' "$current_stage" $((SECONDS - stage_started)))")
  fi
  [ ${#stage_times[@]} -eq 0 ] && return
  echo
  echo "Stage times:"
  printf '  %s\n' "${stage_times[@]}"
}
trap report_stage_times EXIT

# Runs one named stage and records how long it took. A failing command ends
# the whole run (set -e) and the exit trap marks the stage it was in; the
# stage is not run in an `if` or `||`, where bash would ignore set -e.
stage() {
  current_stage=$1
  stage_started=$SECONDS
  shift
  "$@"
  stage_times+=("$(printf '%-22s %4d s' "$current_stage" $((SECONDS - stage_started)))")
  current_stage=""
}

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

install_packages() {
  source scripts/deps.sh
  ferrano_install_missing
}

optimised_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
}

optimised_tests() {
  ctest --test-dir build --output-on-failure -j "$jobs"
}

# Fuzz the language-file reader, the pattern formatter, numbers as text,
# language files through every pattern the program fills and the design
# reader, each for a bounded time. A finding is written to
# build-fuzz/findings and fails the run. Each target's longest input is a
# few times what it meets in use: the shipped language files are under
# 6 kB, a value at most 2047 characters, a number typed in a field a few
# dozen.
fuzzing() {
  local fuzz_seconds=${FERRANO_FUZZ_SECONDS:-15}
  CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-fuzz -j "$jobs"
  local target_and_length target max_len log
  for target_and_length in IniFileFuzz:16384 PatternFuzz:4096 NumberTextFuzz:256 LanguageFuzz:8192 DesignFileFuzz:16384; do
    target=${target_and_length%%:*}
    max_len=${target_and_length#*:}
    mkdir -p "build-fuzz/corpus/$target" build-fuzz/findings
    log="build-fuzz/$target.log"
    if ! "build-fuzz/$target" -max_total_time="$fuzz_seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build-fuzz/findings/ "build-fuzz/corpus/$target" "fuzz/seeds/$target" >"$log" 2>&1; then
      tail -n 60 "$log"
      echo "$target: fuzzing found a fault" >&2
      return 1
    fi
    echo "$target: $(grep -E '^Done' "$log" || echo 'done')"
  done
}

sanitized_build() {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRANO_SANITIZE=ON
  cmake --build build-sanitize -j "$jobs"
}

# Leaks are looked for outside thread-local storage only: see
# scripts/lsan-suppressions.txt for why.
sanitized_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS="use_tls=0:print_suppressions=0:suppressions=$PWD/scripts/lsan-suppressions.txt" \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
}

stage "packages" install_packages
# Every C++ source, so every changed one, must be laid out as .clang-format
# says; it takes a few seconds.
stage "layout (clang-format)" bash scripts/format-check.sh
# Every relative link of README.md and docs/ must lead to a file and
# heading that exist; it takes a moment.
stage "documentation links" bash scripts/link-check.sh
stage "optimised build" optimised_build
stage "tests" optimised_tests

if $full; then
  # The package made from this build, checked and run unpacked, without a
  # display (see scripts/package-check.sh).
  stage "Debian package" bash scripts/package-check.sh build
  # clang-tidy and clazy over the project's own sources (see
  # scripts/analyse.sh); any finding fails the run.
  stage "static analysis" bash scripts/analyse.sh
  stage "fuzzing" fuzzing
  stage "sanitizer build" sanitized_build
  stage "sanitizer tests" sanitized_tests
fi
