#!/usr/bin/env bash
# Builds the project, installs it into a staging prefix, and builds and runs
# this downstream project against the installed package: once through its
# CMake package, once through its pkg-config file. Then runs the installed
# zep-sandbox on the typical request.
#
#   examples/derived-extension/run-against-staged-install.sh [WORK_DIR]
#
# WORK_DIR (default: build/staged-install) holds the builds and the prefix.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="${1:-$root/build/staged-install}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
prefix="$work/prefix"

cmake -S "$root" -B "$work/project" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DZEP_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/project"
rm -rf "$prefix"
cmake --install "$work/project" --prefix "$prefix" >/dev/null

cmake -S "$here" -B "$work/downstream" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DZEP_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/downstream"
"$work/downstream/zep-derived-extension-check"

if command -v pkg-config >/dev/null; then
  # shellcheck disable=SC2046 # the flags are separate words on purpose
  c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror "$here/ZEPQuantityModelAttributes.cpp" "$here/main.cpp" \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs ZEPPrdPccAdaptors) \
    -Wl,-rpath,"$prefix/lib" -o "$work/pkg-config-check"
  "$work/pkg-config-check"
else
  echo "pkg-config is not installed: the build through the pkg-config file is skipped" >&2
fi

"$prefix/bin/zep-sandbox" "$root/examples/typical-request.json"
