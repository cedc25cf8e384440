#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source differs from what
# clang-format makes of it under the root's .clang-format.
# Mend with: clang-format -i <files>
set -uo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/setup.sh installs it)"
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  # An exported tree without git: the same sources, build folders left out.
  mapfile -t files < <(find . -path './build*' -prune -o -path './.*' -prune -o \
                            \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's|^\./||' | sort)
fi

# One run over all files; its diagnostics name each file it would change.
report="$(clang-format --dry-run -Werror "${files[@]}" 2>&1)"
status=$?
mapfile -t unformatted < <(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format asks (${#unformatted[@]} of ${#files[@]} files):"
  printf '  %s\n' "${unformatted[@]}"
  echo "Mend with: clang-format -i ${unformatted[*]}"
  exit 1
fi
if [ $status -ne 0 ]; then
  printf '%s\n' "$report"
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format asks"
