# Shared by abi/check-imports and abi/update-imports (bash); sourced, not run.
#
# What the library imports, one symbol a line, demangled, in two sections:
#   host     what the host must define: every undefined symbol without a
#            symbol version (the host's libraries version none of theirs)
#   runtime  the C++ and C runtimes' symbols, each with its version
# The toolchain's weak hooks (__gmon_start__, _ITM_*), which nothing
# defines in a running host, are left out.

refuse() {
  echo "refused: $*" >&2
  exit 1
}

require_tools() {
  local tool
  for tool in nm c++filt; do
    command -v "$tool" >/dev/null 2>&1 || refuse "$tool is not installed (Debian package binutils)"
  done
}

# imports_of LIBRARY SECTION: the sorted imports of one section.
imports_of() {
  local symbols
  [ -r "$1" ] || refuse "cannot read $1"
  symbols="$(nm -D --undefined-only "$1")" || refuse "nm cannot read $1"
  awk '$1 == "U" || $1 == "w" { print $2 }' <<<"$symbols" |
    grep -Ev '^(__gmon_start__|_ITM_[A-Za-z]+)$' |
    case "$2" in
      host) grep -v '@' ;;
      runtime) grep '@' ;;
    esac |
    sed 's/@/ @/' | while read -r name version; do
      printf '%s%s\n' "$(c++filt "$name")" "${version:+$version}"
    done | LC_ALL=C sort -u
}

# section_of BASELINE SECTION: that section's lines of a baseline.
section_of() {
  awk -v want="[$2]" '/^\[/ { inside = ($0 == want); next } inside && NF && !/^#/' "$1" | LC_ALL=C sort -u
}
