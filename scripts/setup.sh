#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, when it is missing.
# With --sanitizers also the compiler of the sanitized build and the fuzzers;
# with --janelas a virtual display and a driver of it, to try the windows.
set -euo pipefail
pkgs=(cmake g++ make pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev
      libpq-dev libssl-dev postgresql-15 postgresql-client-15
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core fonts-liberation2 poppler-utils util-linux
      qt6-translations-l10n)
if [ "${1:-}" = --sanitizers ]; then
  pkgs+=(clang-14 libclang-rt-14-dev)
fi
if [ "${1:-}" = --janelas ]; then
  pkgs+=(xvfb xdotool x11-apps netpbm)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
