#!/usr/bin/env bash
# Checks that every C++ source of the repository is laid out as
# .clang-format says, and names each one that is not. Run by test.sh; to
# mend a file: clang-format -i FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t sources < <(find core lang files report design map ui app tests bench fuzz -name '*.cpp' -o -name '*.h')
fi
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "These sources are not laid out as .clang-format says (clang-format -i FILE mends one)." >&2
  exit 1
fi
echo "layout: ${#sources[@]} sources as .clang-format says"
