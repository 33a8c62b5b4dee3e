#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says, so that a change
# keeps the lines it touches formatted. Lists the files that are not, with what would change,
# and fails; `git ls-files '*.cpp' '*.h' | xargs clang-format -i` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh format
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror 2>/tmp/format-check.$$; then
  head -40 /tmp/format-check.$$
  echo "These files are not formatted (clang-format -i FILE formats one)." >&2
  rm -f /tmp/format-check.$$
  exit 1
fi
rm -f /tmp/format-check.$$
echo "Every C++ file is formatted."
