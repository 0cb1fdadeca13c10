#!/bin/bash
# The machine set-up's decisions (scripts/setup-lib.sh) on made-up systems:
# which systems it serves, which clang runtimes it installs, which packages
# the sources do not offer, and the change it makes to the package sources.
#   tests/setup/setup_decisions_test.sh SOURCE_DIR
set -uo pipefail
source "$1/scripts/setup-lib.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/lv-setup-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
bad=0
check() {  # check LABEL GOT EXPECTED
  if [ "$2" = "$3" ]; then echo "ok   $1"; else bad=1; printf 'FAIL %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"; fi
}

# os-release contents (";" for new lines) | architecture | verdict
systems=(
  'ID=debian;VERSION_ID="12";VERSION_CODENAME=bookworm;PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"|amd64|ok'
  'ID=debian;VERSION_ID="13";VERSION_CODENAME=trixie;PRETTY_NAME="Debian GNU/Linux 13 (trixie)"|amd64|ok'
  'ID=debian;VERSION_CODENAME=forky;PRETTY_NAME="Debian GNU/Linux forky/sid"|amd64|ok'
  'ID=debian;VERSION_ID="11";VERSION_CODENAME=bullseye;PRETTY_NAME="Debian GNU/Linux 11 (bullseye)"|amd64|setup: this is Debian GNU/Linux 11 (bullseye); set-up supports Debian 12 (bookworm) or a later Debian release, on x86-64 (amd64), with apt'
  'ID=ubuntu;ID_LIKE=debian;VERSION_ID="24.04";PRETTY_NAME="Ubuntu 24.04 LTS"|amd64|setup: this is Ubuntu 24.04 LTS; set-up supports Debian 12 (bookworm) or a later Debian release, on x86-64 (amd64), with apt'
  'ID=debian;VERSION_ID="12";PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"|arm64|setup: this machine'"'"'s architecture is arm64; set-up supports Debian 12 (bookworm) or a later Debian release, on x86-64 (amd64), with apt'
  'ID=fedora;VERSION_ID=41;PRETTY_NAME="Fedora Linux 41"||setup: this is Fedora Linux 41; set-up supports Debian 12 (bookworm) or a later Debian release, on x86-64 (amd64), with apt'
)
for row in "${systems[@]}"; do
  IFS='|' read -r release arch expected <<<"$row"
  tr ';' '\n' <<<"$release" >"$work/os-release"
  got="$(lv_system_supported "$work/os-release" "$arch")" && got=ok
  check "system: ${release##*PRETTY_NAME=} on ${arch:-no dpkg}" "$got" "$expected"
done
got="$(lv_system_supported "$work/none" amd64)" || true
check "system: no os-release" "$got" "setup: this is a system without an os-release file; set-up supports $LV_SUPPORTED"

# The clang runtimes follow the clang the system offers.
check "runtime: apt-cache's clang-14" "$(printf 'clang\n  Depends: clang-14\n  Breaks: <clang-3.2>\n' | lv_clang_runtime_package)" libclang-rt-14-dev
check "runtime: apt-cache's clang-19" "$(printf 'clang\n  Depends: clang-19\n' | lv_clang_runtime_package)" libclang-rt-19-dev
check "runtime: dpkg's clang-16" "$(echo 'clang-16 (>= 16~)' | lv_clang_runtime_package)" libclang-rt-16-dev
check "runtime: no versioned clang" "$(echo 'Depends: llvm-defaults' | lv_clang_runtime_package 2>&1; echo "status $?")" \
  "setup: the clang package here depends on no versioned clang; set-up supports $LV_SUPPORTED
status 1"

# Packages the sources do not offer: no candidate, or unknown to apt.
policy='wine:
  Installed: (none)
  Candidate: 8.0~repack-4
  Version table:
libclang-rt-19-dev:
  Installed: (none)
  Candidate: (none)
  Version table:'
check "offered" "$(lv_packages_not_offered wine libclang-rt-19-dev wine64 <<<"$policy" | paste -sd' ')" "libclang-rt-19-dev wine64"

# The package sources: deb822 and one-line lists gain deb-src entries; a
# system that has them is left alone; one set-up does not know is not touched.
deb822='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main'
mkdir -p "$work/a/etc/apt/sources.list.d" "$work/b/etc/apt" "$work/c/etc/apt/sources.list.d" "$work/d/etc/apt"
echo "$deb822" >"$work/a/etc/apt/sources.list.d/debian.sources"
printf 'deb http://deb.debian.org/debian bookworm main\n# deb http://example.org/old bookworm main\n' >"$work/b/etc/apt/sources.list"
sed 's/^Types: deb$/Types: deb deb-src/' <<<"$deb822" >"$work/c/etc/apt/sources.list.d/debian.sources"
echo "# no sources" >"$work/d/etc/apt/sources.list"
plan() { local status=0 file; file="$(lv_plan_source_packages "$work/$1" "$work/$1.new")" || status=$?; echo "$status ${file#"$work"}"; }
check "sources: deb822 plan" "$(plan a)" "0 /a/etc/apt/sources.list.d/debian.sources"
check "sources: deb822 change" "$(diff "$work/a/etc/apt/sources.list.d/debian.sources" "$work/a.new" | grep -c '^> Types: deb deb-src$')" 2
check "sources: list plan" "$(plan b)" "0 /b/etc/apt/sources.list"
check "sources: list change" "$(tail -1 "$work/b.new")" "deb-src http://deb.debian.org/debian bookworm main"
check "sources: already there" "$(plan c)" "1 "
check "sources: unknown" "$(plan d)" "2 "
check "sources: nothing written in place" "$(cat "$work/a/etc/apt/sources.list.d/debian.sources")" "$deb822"
exit "$bad"
