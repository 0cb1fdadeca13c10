# shellcheck shell=bash
# Sourced by scripts/setup.sh: the decisions of the machine set-up, kept
# apart from the commands that act on them so that tests/setup/ can check
# them on made-up systems without touching this one's packages.

LV_SUPPORTED="Debian 12 (bookworm) or a later Debian release, on x86-64 (amd64), with apt"

# Whether set-up can serve this system: OS_RELEASE is an os-release file,
# ARCH what "dpkg --print-architecture" says (empty without dpkg). Prints
# why not, naming what it supports.   lv_system_supported OS_RELEASE ARCH
lv_system_supported() {
  local id="" version="" name="" codename=""
  if [ -f "$1" ]; then
    id="$(sed -n 's/^ID=//p' "$1" | tr -d '"')"
    version="$(sed -n 's/^VERSION_ID=//p' "$1" | tr -d '"')"
    codename="$(sed -n 's/^VERSION_CODENAME=//p' "$1" | tr -d '"')"
    name="$(sed -n 's/^PRETTY_NAME=//p' "$1" | tr -d '"')"
  fi
  local problem=""
  if [ "$id" != debian ]; then
    problem="this is ${name:-a system without an os-release file}"
  elif [ -n "$version" ] && ! [ "${version%%.*}" -ge 12 ] 2>/dev/null; then
    problem="this is $name"
  elif [ -z "$version" ] && [ -z "$codename" ]; then
    problem="this Debian names no release"
  elif [ -z "$2" ]; then
    problem="dpkg and apt are missing"
  elif [ "$2" != amd64 ]; then
    problem="this machine's architecture is $2"
  fi
  [ -z "$problem" ] && return 0
  echo "setup: $problem; set-up supports $LV_SUPPORTED"
  return 1
}

# The package of the sanitizer and fuzzer runtimes that go with the clang
# the system offers, read from the clang package's dependencies ("Depends:
# clang-14" from apt-cache, or dpkg's "clang-14 (>= 14~)") on standard input.
lv_clang_runtime_package() {
  local major
  major="$(grep -oE '(^|[ :,])clang-[0-9]+' | head -1 | grep -oE '[0-9]+$')"
  if [ -z "$major" ]; then
    echo "setup: the clang package here depends on no versioned clang; set-up supports $LV_SUPPORTED" >&2
    return 1
  fi
  echo "libclang-rt-$major-dev"
}

# Which of the packages named in the arguments the package lists do not
# offer, from "apt-cache policy PACKAGES" on standard input (a package
# apt does not know is left out of its output).
lv_packages_not_offered() {
  local offered
  offered="$(awk '/^[^ ].*:$/ { p = $1; sub(/:$/, "", p) } /^  Candidate: / && $2 != "(none)" { print p }')"
  local p
  for p in "$@"; do
    grep -qxF "$p" <<<"$offered" || echo "$p"
  done
}

# The change that adds source packages (deb-src) to the package sources
# under ROOT ("" for this system): writes the changed file to OUT and prints
# the file's name, or returns 1 when the sources already offer them, and 2
# when there are no sources set-up knows how to change.
#   lv_plan_source_packages ROOT OUT
lv_plan_source_packages() {
  local sources="$1/etc/apt/sources.list.d/debian.sources" list="$1/etc/apt/sources.list"
  if [ -f "$sources" ]; then
    grep -q 'deb-src' "$sources" && return 1
    grep -q '^Types: deb$' "$sources" || return 2
    sed 's/^Types: deb$/Types: deb deb-src/' "$sources" >"$2"
    echo "$sources"
  elif [ -f "$list" ] && grep -q '^deb ' "$list"; then
    grep -q '^deb-src' "$list" && return 1
    { cat "$list"; grep '^deb ' "$list" | sed 's/^deb /deb-src /'; } >"$2"
    echo "$list"
  else
    return 2
  fi
}
