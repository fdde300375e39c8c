#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, when it is missing.
set -euo pipefail
pkgs=(cmake g++ make pkg-config
      qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libgl-dev
      libpq-dev postgresql-15 postgresql-client-15
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core poppler-utils util-linux
      qt6-translations-l10n)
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
