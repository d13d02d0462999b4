# Shared by abi/check and abi/update-baseline (bash); sourced, not run.
#
# One baseline holds for one compiler: the same sources built by another
# compiler describe their types differently, and abidiff then reports changes
# that are none. A baseline therefore records the compiler family and major
# version of the library it was made from, in a trailing comment that abidiff
# does not read.

refuse() {
  echo "refused: $*" >&2
  exit 1
}

require_tools() {
  local tool
  for tool in abidw abidiff readelf; do
    command -v "$tool" >/dev/null 2>&1 || refuse "$tool is not installed (Debian packages abigail-tools, binutils)"
  done
}

# Without DWARF in the file itself abidiff has no types to compare and
# answers "no change", whatever changed.
require_debug_info() {  # library
  [ -r "$1" ] || refuse "cannot read $1"
  local sections
  sections="$(readelf -S --wide "$1")" || refuse "readelf cannot read $1"
  grep -q ' \.debug_info ' <<<"$sections" ||
    refuse "$1 has no .debug_info section, so abidiff would see no change at all: build it with -g"
}

# "GNU 12" or "clang 14", from the first compilation unit that names its
# producer; empty when none does. (awk stops reading early, hence the "|| true"
# under pipefail.)
compiler_of() {  # library
  { readelf --debug-dump=info "$1" 2>/dev/null || true; } | awk '
    /DW_AT_producer/ && match($0, /GNU C[+][+][0-9]* [0-9]+/) {
      split(substr($0, RSTART, RLENGTH), word, " "); print "GNU " word[3]; exit
    }
    /DW_AT_producer/ && match($0, /clang version [0-9]+/) {
      split(substr($0, RSTART, RLENGTH), word, " "); print "clang " word[3]; exit
    }' || true
}

# The compiler a baseline was made with, from its trailing comment.
baseline_compiler_of() {  # baseline
  sed -n 's/^<!-- compiler: \(.*\) -->$/\1/p' "$1" | tail -n 1
}

soname_of_library() {  # library
  readelf -d -W "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\].*/\1/p'
}

soname_of_baseline() {  # baseline
  sed -n "1s/.* soname='\([^']*\)'.*/\1/p" "$1"
}

# Fills the array `headers` with "<option> <folder>" for each folder.
header_options() {  # option, folder...
  local option="$1" folder
  shift
  headers=()
  [ "$#" -gt 0 ] || refuse "no public header folder given"
  for folder in "$@"; do
    [ -d "$folder" ] || refuse "no header folder $folder"
    headers+=("$option" "$folder")
  done
}
