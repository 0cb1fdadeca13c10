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

PACKAGES=(
  cmake make g++ clang libclang-rt-14-dev dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  binutils-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64 xvfb xauth x11-utils
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  fonts-dejavu-core zlib1g-dev libpng-dev googletest
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

enable_deb_src() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    if ! grep -q 'deb-src' /etc/apt/sources.list.d/debian.sources; then
      sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
      return 0
    fi
  elif [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >> /etc/apt/sources.list
    return 0
  fi
  return 1
}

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

need_src=0
[ -f "$PREFIX/lib/libpng.a" ] || need_src=1
[ -f "$PREFIX/lib/libglew32.a" ] || need_src=1

updated=0
if [ "$need_src" = 1 ]; then
  if enable_deb_src; then apt-get update -q; updated=1; fi
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  [ "$updated" = 1 ] || apt-get update -q
  updated=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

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
