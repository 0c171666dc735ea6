#!/usr/bin/env bash
# Checks that every C++ source file of the repository is formatted as .clang-format says.
# Exits 1 and names the files when one is not; `clang-format -i FILE` mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The music's note tables (*.inc) are laid out by hand, a note a column.
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "format: ${#files[@]} files clean"
