#!/bin/sh
# Installs the Debian packages the build and the tests need; skips those present.
# With the argument "fuzz", also clang and its run-time libraries (libFuzzer
# and the sanitizers), which tools/fuzz.sh builds the fuzz targets with.
set -e
pkgs="cmake ninja-build g++ bison libgtest-dev nlohmann-json3-dev libssl-dev zlib1g-dev libsqlite3-dev python3 ccache sg3-utils hdparm smp-utils nvme-cli"
if [ "${1:-}" = "fuzz" ]; then
  pkgs="$pkgs clang-14 libclang-rt-14-dev"
fi
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
