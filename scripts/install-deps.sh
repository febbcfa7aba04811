#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Glyphfall needs.
# Usage: scripts/install-deps.sh [arm64|armhf]...
# With an architecture it also installs that cross compiler and qemu-user, and lays the target's
# libraries (the same -dev packages, Mesa and the JDK's libjvm) into a sysroot,
# /opt/glyphfall-sysroot/<arch> (GLYPHFALL_SYSROOT_BASE moves it), which the arm64 and armhf
# presets build against and run under qemu-user. The sysroot is unpacked from the target's
# packages rather than installed through dpkg's multiarch: a Multi-Arch: same package must have the
# same version in every architecture, so installing the archive's arm64 libc6 would upgrade the
# host's, and the host's packages are never upgraded here.
# Idempotent: packages already present are skipped, and apt is not touched when nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev libsfml-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libcurl4-openssl-dev libssl-dev openssl libzip-dev zlib1g-dev libjsoncpp-dev libpugixml-dev libfontconfig-dev
  libcli11-dev
  fontconfig fonts-dejavu-core fonts-wqy-microhei
  openjdk-17-jdk-headless
  libcairo2-dev python3 python3-cairo python3-numpy lame libjpeg-turbo-progs zip unzip
  xvfb xauth valgrind
)
# What the target's build links and its tests load, besides the compiler's own C library.
target_packages=(
  libc6-dev libstdc++-12-dev libgtest-dev libgmock-dev libcli11-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libcurl4-openssl-dev libssl-dev libzip-dev zlib1g-dev libjsoncpp-dev libpugixml-dev libfontconfig-dev
  fontconfig-config fonts-dejavu-core fonts-wqy-microhei
  libcairo2-dev openjdk-17-jre-headless
)

arches=()
for a in "$@"; do
  case "$a" in
    arm64) packages+=(g++-aarch64-linux-gnu qemu-user) ;;
    armhf) packages+=(g++-arm-linux-gnueabihf qemu-user) ;;
    dev | asan) continue ;;
    *) echo "install-deps: unknown architecture $a (arm64 or armhf)" >&2; exit 2 ;;
  esac
  arches+=("$a")
done

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# sysroot ARCH: unpacks the target's packages into $base/ARCH unless the same list is there.
sysroot() {
  local arch=$1 base=${GLYPHFALL_SYSROOT_BASE:-/opt/glyphfall-sysroot}
  local root=$base/$arch want
  want=$(printf '%s\n' "${target_packages[@]}")
  [ -f "$root/.glyphfall-packages" ] && [ "$(cat "$root/.glyphfall-packages")" = "$want" ] && return 0
  echo "install-deps: laying the $arch sysroot into $root"
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
    $sudo apt-get update -q
  elif ! apt-cache show "libc6:$arch" >/dev/null 2>&1; then
    $sudo apt-get update -q
  fi
  $sudo mkdir -p "$base"
  local work
  work=$($sudo mktemp -d "$base/.$arch.XXXXXX")
  $sudo mkdir -p "$work/debs/partial" "$work/state" "$work/root"
  $sudo touch "$work/state/status"
  # An empty package state: apt resolves the whole closure for the target alone and only downloads.
  $sudo apt-get install -y -q --download-only --no-install-recommends \
    -o Dir::State::status="$work/state/status" -o Debug::NoLocking=1 \
    -o APT::Architecture="$arch" -o APT::Architectures="$arch" -o Dir::Cache::archives="$work/debs" \
    "${target_packages[@]/%/:$arch}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
  for d in "$work"/debs/*.deb; do $sudo dpkg-deb -x "$d" "$work/root"; done
  # Links to absolute paths would leave the sysroot: point them inside it.
  $sudo find "$work/root" -type l -lname '/*' -print0 | while IFS= read -r -d '' l; do
    t=$(readlink "$l")
    $sudo ln -sfn "$(realpath -m --relative-to="$(dirname "$l")" "$work/root$t")" "$l"
  done
  printf '%s\n' "$want" | $sudo tee "$work/root/.glyphfall-packages" >/dev/null
  $sudo rm -rf "$root"
  $sudo mv "$work/root" "$root"
  $sudo rm -rf "$work"
}
for a in "${arches[@]}"; do sysroot "$a"; done
