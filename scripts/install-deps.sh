#!/usr/bin/env bash
# Installs the Debian packages Vamplet needs to build, run and test; nothing when all are there.
# usage: scripts/install-deps.sh [run|test|package]
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  qt6-base-dev librtmidi-dev libfluidsynth-dev fluid-soundfont-gm nlohmann-json3-dev
  libjack-jackd2-dev libasound2-dev libzip-dev fonts-liberation fonts-dejavu-core
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  jackd2
  xvfb xauth python3 python3-mido
  poppler-utils
)
# Building the Debian package and checking it; debootstrap makes the Debian 12 root that
# scripts/check-package-install.sh installs it into.
package_packages=(
  dpkg-dev file fakeroot lintian appstream desktop-file-utils debootstrap
)

wanted=("${build_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) wanted+=("${test_packages[@]}") ;;
  package) wanted+=("${package_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [run|test|package]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing: ${missing[*]}. Run this command as root (or install them with sudo apt-get install)." >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks whether to enable real-time priority; the tests need none.
echo "jackd2 jackd/tweak_rt_limits boolean false" | debconf-set-selections
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
