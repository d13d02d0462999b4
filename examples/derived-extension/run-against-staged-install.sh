#!/usr/bin/env bash
# Builds the project, installs it into a staging prefix, and builds this
# downstream project against the installed package through its CMake
# package, then runs its ctest: the kit's tests of the extensions and the
# scenario files on the extension module. Builds the module once more
# through the package's pkg-config file and runs a scenario on it with the
# installed zep-sandbox, and that zep-sandbox on the typical request; builds
# and runs a kit test through the kit's pkg-config file; and checks that every
# path of the install that the installed pages name is there.
#
#   examples/derived-extension/run-against-staged-install.sh [WORK_DIR]
#
# WORK_DIR (default: build/staged-install) holds the builds and the prefix.
# CMAKE_BUILD_PARALLEL_LEVEL (default 4) is how many compilations run at once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="${1:-$root/build/staged-install}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
prefix="$work/prefix"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

cmake -S "$root" -B "$work/project" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DZEP_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/project"
rm -rf "$prefix"
cmake --install "$work/project" --prefix "$prefix" >/dev/null

# The component Runtime is exactly what a host loads: the library, by its
# versioned name and its soname.
runtime="$work/runtime"
rm -rf "$runtime"
cmake --install "$work/project" --prefix "$runtime" --component Runtime >/dev/null
shipped_files="$(cd "$runtime" && find . \( -type f -o -type l \) | LC_ALL=C sort | tr '\n' ' ')"
if [ "$shipped_files" != "./lib/libZEPPrdPccAdaptors.so.1 ./lib/libZEPPrdPccAdaptors.so.1.0.0 " ]; then
  echo "the component Runtime installs: $shipped_files" >&2
  exit 1
fi

cmake -S "$here" -B "$work/downstream" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DZEP_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/downstream"
ctest --test-dir "$work/downstream" --output-on-failure
# The module that ships names nothing of the sandbox: no library it needs,
# no symbol it imports.
shipped="$work/downstream/libzep-derived-extension.so"
[ -f "$shipped" ] || { echo "no module $shipped was built" >&2; exit 1; }
if readelf -d "$shipped" | grep -q 'NEEDED.*ZEPSandbox' || nm -D --undefined-only "$shipped" | grep -q ZEPSandbox; then
  readelf -d "$shipped" >&2
  echo "the module that ships, $shipped, depends on the sandbox host" >&2
  exit 1
fi
# ctest runs each GoogleTest case in a process of its own; a user also runs
# the program whole, where the cases follow one another in one process.
"$work/downstream/zep-derived-extension-tests" --gtest_brief=1

# The kit is the package's component Testing: a project that only derives
# extensions finds the package without GoogleTest, and one that asks for
# the kit without it is told why it cannot have it.
consumer="$work/consumer"
mkdir -p "$consumer"
cat >"$consumer/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(ZEPConsumer LANGUAGES CXX)
find_package(ZEPPrdPccAdaptors 1 CONFIG REQUIRED ${ZEP_COMPONENTS})
if(TARGET ZEPPrdPccAdaptors::ZEPSandboxTesting)
  message(FATAL_ERROR "the kit is offered without GoogleTest")
endif()
EOF
cmake -S "$consumer" -B "$consumer/without-gtest" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null
if cmake -S "$consumer" -B "$consumer/kit-without-gtest" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DZEP_COMPONENTS="COMPONENTS;Testing" >"$consumer/kit-without-gtest.log" 2>&1 ||
  ! grep -q "needs GoogleTest" "$consumer/kit-without-gtest.log"; then
  cat "$consumer/kit-without-gtest.log" >&2
  echo "the package's component Testing was found, or refused without its reason, when GoogleTest is missing" >&2
  exit 1
fi

# A module has no way to the control surface: ZEPSandbox.h is found through
# the control target (and the kit) alone, never through the library's
# target, the sandbox host's that an extension module links, the
# registration header or the pkg-config file.
reach="$work/control-reach"
rm -rf "$reach"
mkdir -p "$reach"
cat >"$reach/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(ZEPControlReach LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(ZEPPrdPccAdaptors 1 CONFIG REQUIRED COMPONENTS Sandbox)
file(WRITE ${CMAKE_BINARY_DIR}/Control.cpp "#include \"ZEPSandbox.h\"\nvoid Reach() { ZEPSandbox::Reset(); }\n")
file(WRITE ${CMAKE_BINARY_DIR}/Registration.cpp [=[
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"
#ifdef ZEPSandbox_h
#error the registration header brings the control surface
#endif
class Quantities : public ZEPEPsiModelAttributesPsiAdaptor2 {};
ZEP_SANDBOX_EXTENSION(Quantities, ZEPEPsiModelAttributesPsiAdaptor2)
]=])
add_library(through-library OBJECT ${CMAKE_BINARY_DIR}/Control.cpp)
target_link_libraries(through-library PRIVATE ZEPPrdPccAdaptors::ZEPPrdPccAdaptors)
add_library(through-sandbox-host OBJECT ${CMAKE_BINARY_DIR}/Control.cpp)
target_link_libraries(through-sandbox-host PRIVATE ZEPPrdPccAdaptors::ZEPPrdPccAdaptors ZEPPrdPccAdaptors::ZEPSandboxHost)
add_library(through-control OBJECT ${CMAKE_BINARY_DIR}/Control.cpp)
target_link_libraries(through-control PRIVATE ZEPPrdPccAdaptors::ZEPSandboxControl)
add_library(registration MODULE ${CMAKE_BINARY_DIR}/Registration.cpp)
target_link_libraries(registration PRIVATE ZEPPrdPccAdaptors::ZEPPrdPccAdaptors ZEPPrdPccAdaptors::ZEPSandboxHost)
EOF
if [ -e "$prefix/include/ZEPPrdPccAdaptors/ZEPSandbox.h" ] || [ ! -e "$prefix/include/ZEPSandboxControl/ZEPSandbox.h" ]; then
  echo "the control surface is not installed in a folder of its own: $(cd "$prefix" && find include -name 'ZEPSandbox*.h')" >&2
  exit 1
fi
cmake -S "$reach" -B "$reach/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$reach/build" --target through-control registration >/dev/null
for target in through-library through-sandbox-host; do
  if cmake --build "$reach/build" --target "$target" >"$reach/$target.log" 2>&1 ||
    ! grep -q "ZEPSandbox.h: No such file" "$reach/$target.log"; then
    cat "$reach/$target.log" >&2
    echo "a module that links only what $target names reaches the control surface, or fails for another reason" >&2
    exit 1
  fi
done

if command -v pkg-config >/dev/null; then
  mkdir -p "$work/pkg-config"
  module="$work/pkg-config/libzep-derived-extensions.so"
  # shellcheck disable=SC2046 # the flags are separate words on purpose
  c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror -shared -fPIC "$here/ZEPQuantityModelAttributes.cpp" \
    "$here/ZEPCheckedNatureProperties.cpp" "$here/ZEPDerivedExtensions.cpp" \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs ZEPPrdPccAdaptors) \
    -Wl,-rpath,"$prefix/lib" -o "$module"
  "$prefix/bin/zep-sandbox" --extensions "$module" "$here/scenarios/quantities.json"
  # The kit through its own pkg-config file (GoogleTest by the system's):
  # a kit test built and run, its fixture's library loaded before main.
  kit_tests="$work/pkg-config/zep-kit-tests"
  # shellcheck disable=SC2046 # the flags are separate words on purpose
  c++ -std=c++17 -Wall -Wextra -Wpedantic -Werror "$here/ZEPCheckedNatureProperties.cpp" \
    "$here/ZEPCheckedNatureFixtureTest.cpp" \
    $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs ZEPSandboxTesting) \
    $(pkg-config --libs gmock_main) -Wl,-rpath,"$prefix/lib" -o "$kit_tests"
  "$kit_tests" --gtest_brief=1
  # shellcheck disable=SC2046 # the flags are separate words on purpose
  if c++ -std=c++17 -fsyntax-only $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags ZEPPrdPccAdaptors) \
    "$reach/build/Control.cpp" 2>/dev/null; then
    echo "the pkg-config file's include path reaches the control surface" >&2
    exit 1
  fi
else
  echo "pkg-config is not installed: the build through the pkg-config file is skipped" >&2
fi

"$prefix/bin/zep-sandbox" "$root/examples/typical-request.json"

# The installed pages name the install: every path of it they give (from
# include/, lib/, share/ or bin/, also as <prefix>/... or ../lib/... from
# bin/) is in the staged prefix. A page names the source tree only where it
# says so, and such a path is none of these.
docs="$prefix/share/doc/ZEPPrdPccAdaptors"
for page in extending.md host.md sandbox.md; do
  [ -f "$docs/$page" ] || { echo "the page $page is not installed in $docs" >&2; exit 1; }
done
missing=""
while IFS=: read -r page path; do
  # A path with a placeholder (<major>) or a pattern (*.h) names the files that fit it.
  pattern="${path//<*>/*}"
  if ! compgen -G "$prefix/$pattern" >/dev/null; then missing+="  ${page#"$docs"/}: $path"$'\n'; fi
done < <(perl -ne 'while (m{(?:^|[\s`("])(?:<prefix>/|\.\./)?((?:include|lib|share|bin)/[A-Za-z0-9_.*<>/+-]*)}g) {
  (my $p = $1) =~ s/[.,]+$//; print "$ARGV:$p\n" }' "$docs"/*.md | sort -u)
if [ -n "$missing" ]; then
  printf 'the installed pages name paths that the install does not hold:\n%s' "$missing" >&2
  exit 1
fi
# The guide quotes the example's fixture of an application-properties
# extension whole, as it is built and run above.
fixture="$prefix/share/ZEPPrdPccAdaptors/examples/derived-extension/ZEPCheckedNatureFixtureTest.cpp"
if ! perl -0777 -e 'open my $f, "<", $ARGV[0] or die; open my $g, "<", $ARGV[1] or die;
  my ($page, $code) = (scalar <$f>, scalar <$g>); exit(index($page, "```cpp\n$code```") < 0)' \
  "$docs/extending.md" "$fixture"; then
  echo "the guide does not quote $fixture as it is" >&2
  exit 1
fi
