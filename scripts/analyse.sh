#!/usr/bin/env bash
# Static analysis of the project's own sources: clang-tidy with the
# bug-finding checks of .clang-tidy, and clazy with its level 0 and level 1
# Qt checks. Prints every finding and exits non-zero when there is any.
#
#   scripts/analyse.sh                 every source of core lang files report design map ui app tests bench fuzz
#   scripts/analyse.sh ui/ReportWindow.cpp   only the files named (quicker while fixing)
#
# The headers a source includes are checked with it; generated files (moc,
# rcc) and the headers of Qt, GoogleTest and the standard library are not.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/deps.sh
ferrano_install_missing clang-tidy clazy

build=build-analyse
jobs=$(nproc)

# clang++ so that every flag in the compilation database means to the
# analysers what it meant to the compiler. The libraries are built only as
# far as moc needs them: every source must parse exactly as in a build.
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_GLOBAL_AUTOGEN_TARGET=ON \
  -DFERRANO_BUILD_TESTS=ON -DFERRANO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target autogen >/dev/null
# The fuzz targets are a project of their own, with a database of their own.
cmake -S fuzz -B "$build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find core lang files report design map ui app tests bench fuzz -name '*.cpp' | sort)
fi

findings=$build/findings
rm -rf "$findings"
mkdir -p "$findings"

# One analyser over one file; its diagnostics go to a log of their own, so
# that parallel runs never interleave.
analyse_one() {
  local tool=$1 file=$2
  local log="$findings/$tool/${file//\//_}.log"
  local started=$SECONDS status=0 extra=() database=$build
  mkdir -p "$findings/$tool"
  if [[ $file == fuzz/* ]]; then database=$build/fuzz; fi
  case $tool in
    clang-tidy)
      # The path-sensitive analyser explores every branch of every
      # GoogleTest assertion macro: a deep analysis of one test source takes
      # minutes. Tests get the shallow one; they also run under
      # AddressSanitizer and UndefinedBehaviorSanitizer.
      if [[ $file == tests/* ]]; then
        extra=(--extra-arg=-Xclang --extra-arg=-analyzer-config --extra-arg=-Xclang --extra-arg=mode=shallow)
      fi
      clang-tidy -p "$database" --quiet "${extra[@]}" "$file" ;;
    clazy)
      # GoogleTest's TEST and INSTANTIATE_TEST_SUITE_P and Google
      # Benchmark's BENCHMARK register each case through a global object:
      # non-pod-global-static would flag every case, so it is off there.
      local checks=level0,level1
      if [[ $file == tests/* || $file == bench/* ]]; then checks+=,no-non-pod-global-static; fi
      clazy-standalone -p "$database" --checks="$checks" --ignore-dirs="^$root/$build/" "$file" ;;
  esac >"$log" 2>&1 || status=$?
  echo "$((SECONDS - started)) s $tool $file" >>"$findings/times.txt"
  # A failure without a diagnostic (a crash, a file missing from the
  # database) must fail the run as well.
  if [ "$status" -ne 0 ] && ! grep -qE ': (warning|error): ' "$log"; then
    echo "$file: $tool failed with exit status $status" >>"$log"
  fi
}
export -f analyse_one
export build findings root

# The test sources are the slowest; starting them first keeps both cores
# busy to the end.
first=() later=()
for file in "${files[@]}"; do
  if [[ $file == tests/* ]]; then first+=("$file"); else later+=("$file"); fi
done

start=$SECONDS
for file in "${first[@]}" "${later[@]}"; do printf '%s\0%s\0' clang-tidy "$file" clazy "$file"; done |
  xargs -0 -n 2 -P "$jobs" bash -c 'analyse_one "$@"' _

# Only diagnostics count; the analysers' own chatter ("N warnings
# generated.", "Suppressed ...") does not.
report=$findings/all.txt
for log in "$findings"/*/*.log; do
  grep -vE '^[0-9]+ (warning|error)s? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter=|^Error while processing ' "$log" \
    | sed "s|$root/||g" || true
done >"$report"

# A header's finding is reported by every source that includes it: count it once.
summary=$findings/summary.txt
grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): |: (clang-tidy|clazy) failed with ' "$report" | sort -u >"$summary" || true
count=$(wc -l <"$summary")
echo "Static analysis of ${#files[@]} sources took $((SECONDS - start)) s."
if [ "$count" -gt 0 ]; then
  cat "$report"
  echo
  echo "Static analysis: $count findings:"
  cat "$summary"
  exit 1
fi
echo "Static analysis: no findings."
