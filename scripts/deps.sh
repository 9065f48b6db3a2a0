#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need,
# skipping those already present. Sourced by run.sh and test.sh.
set -euo pipefail

ferrano_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  clang-format
  fonts-liberation2
  dpkg-dev appstream desktop-file-utils shared-mime-info libxml2-utils
)

ferrano_install_missing() {
  local missing=()
  local package
  for package in "${ferrano_packages[@]}" "$@"; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
