#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Glyphfall needs.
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

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
