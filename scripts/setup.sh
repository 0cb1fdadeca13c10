#!/bin/bash
# One-time machine and dependency set-up. Safe to run again: every step
# checks whether its result is already there and skips itself.
#   - Debian packages (cross compilers, Wine, Xvfb, Mesa, fonts, clang)
#   - libpng and GLEW cross-built for mingw-w64 from Debian's source packages
#     into build/deps/prefix (zlib comes from libz-mingw-w64-dev)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${LV_BUILD:-$ROOT/build}"
DEPS="$BUILD/deps"
PREFIX="$DEPS/prefix"
HOST=x86_64-w64-mingw32

source "$ROOT/scripts/setup-lib.sh"

# The sanitizer and fuzzer runtimes (libclang-rt-N-dev) are added to these
# for the clang the system offers.
PACKAGES=(
  cmake make g++ clang dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 xvfb xauth x11-utils
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-dejavu-core zlib1g-dev libpng-dev googletest
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

need_src=0
[ -f "$PREFIX/lib/libpng.a" ] || need_src=1
[ -f "$PREFIX/lib/libglew32.a" ] || need_src=1

# The clang runtimes: those of the installed clang, or of the clang the
# package lists offer.
clang_runtime=""
if installed clang; then
  clang_runtime="$(dpkg-query -W -f='${Depends}' clang | lv_clang_runtime_package)" || exit 1
fi
missing=()
for p in "${PACKAGES[@]}" $clang_runtime; do
  installed "$p" || missing+=("$p")
done

updated=0
if [ ${#missing[@]} -gt 0 ] || [ "$need_src" = 1 ]; then
  # Nothing is changed on a system set-up cannot serve.
  lv_system_supported /etc/os-release "$(dpkg --print-architecture 2>/dev/null)" || exit 1
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: installing packages and changing the package sources needs root; run it as root${missing[*]:+ (missing: ${missing[*]})}"
    exit 1
  fi
  if [ -z "$(apt-cache policy clang 2>/dev/null | sed -n 's/^  Candidate: //p' | grep -v '(none)')" ]; then
    echo "setup: the package lists are empty; reading them (apt-get update)"
    apt-get update -q
    updated=1
  fi
  if [ -z "$clang_runtime" ]; then
    clang_runtime="$(apt-cache depends clang | lv_clang_runtime_package)" || exit 1
    missing+=("$clang_runtime")
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    not_offered="$(apt-cache policy "${missing[@]}" 2>/dev/null | lv_packages_not_offered "${missing[@]}")"
    if [ -n "$not_offered" ]; then
      echo "setup: this system's package sources do not offer: $(echo $not_offered); set-up supports $LV_SUPPORTED"
      exit 1
    fi
  fi
fi

# libpng and GLEW are built from Debian's source packages: their sources
# must be in the package sources. The change is shown before it is made.
if [ "$need_src" = 1 ]; then
  changed="$(mktemp)"
  plan=0
  file="$(lv_plan_source_packages "" "$changed")" || plan=$?
  if [ "$plan" = 0 ]; then
    echo "setup: adding the source packages (deb-src) to the package sources in $file:"
    diff -u "$file" "$changed" | tail -n +3 || true
    cat "$changed" >"$file"
    apt-get update -q
    updated=1
  elif [ "$plan" = 2 ]; then
    echo "setup: found neither /etc/apt/sources.list.d/debian.sources nor deb lines in /etc/apt/sources.list;" \
      "add deb-src entries for libpng1.6 and glew yourself, or use $LV_SUPPORTED"
    rm -f "$changed"
    exit 1
  fi
  rm -f "$changed"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  [ "$updated" = 1 ] || apt-get update -q
  updated=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# apt-get source, trying every version the lists offer (newest first): a
# mirror can list a security update whose files it no longer serves.
fetch_source() {
  local pkg="$1" dirglob="$2" v
  ls -d ${dirglob}*/ >/dev/null 2>&1 && return 0
  for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    apt-get source -q "$pkg=$v" >/dev/null 2>&1 && ls -d ${dirglob}*/ >/dev/null 2>&1 && return 0
    rm -rf ${dirglob}*/
  done
  echo "setup: could not fetch the source package $pkg" >&2
  return 1
}

# Native GoogleTest: Debian ships sources only.
mkdir -p "$DEPS/src"
if [ "$need_src" = 1 ]; then
  cd "$DEPS/src"
  fetch_source libpng1.6 libpng1.6-
  fetch_source glew glew-
fi

if [ ! -f "$PREFIX/lib/libpng.a" ]; then
  echo "setup: building libpng for $HOST"
  src="$(ls -d "$DEPS"/src/libpng1.6-*/ | head -1)"
  rm -rf "$DEPS/build-png" && mkdir -p "$DEPS/build-png"
  cmake -S "$src" -B "$DEPS/build-png" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=ON -DSKIP_INSTALL_EXECUTABLES=ON >/dev/null
  cmake --build "$DEPS/build-png" -j"$(nproc)" >/dev/null
  cmake --install "$DEPS/build-png" >/dev/null
  # the static archive is named libpng16.a; give it the plain name too
  [ -f "$PREFIX/lib/libpng.a" ] || cp "$PREFIX/lib/libpng16.a" "$PREFIX/lib/libpng.a"
fi

if [ ! -f "$PREFIX/lib/libglew32.a" ]; then
  echo "setup: building GLEW for $HOST"
  src="$(ls -d "$DEPS"/src/glew-*/ | head -1)"
  mkdir -p "$PREFIX/lib" "$PREFIX/include/GL"
  # GLEW's tarball carries the generated glew.c; compile it as a static library.
  $HOST-gcc-posix -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$src/include" -c "$src/src/glew.c" -o "$DEPS/glew.o"
  $HOST-ar rcs "$PREFIX/lib/libglew32.a" "$DEPS/glew.o"
  cp "$src"/include/GL/*.h "$PREFIX/include/GL/"
fi
echo "setup: ok"
