#!/usr/bin/env bash
# Installs what Tresoria needs to build and run on Debian, only what is
# missing, then configures and builds it in ./build. Safe to run again: when
# everything is there it only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libbenchmark-dev fonts-dejavu-core qt6-translations-l10n
  poppler-utils xvfb xdotool
)

# CI asks for the list, to bring these packages to their newest versions
# before it builds (see .ci/run); a user's machine is never upgraded here.
if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  # A compiler cache, when the machine has one, makes rebuilds of other
  # checkouts of the same tree quick; the build does not need it.
  LAUNCHER=()
  if command -v ccache >/dev/null 2>&1; then
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # Extra configuration options (CI: -DTRESORIA_WERROR=ON) come from
  # TRESORIA_CMAKE_ARGS.
  read -r -a EXTRA <<< "${TRESORIA_CMAKE_ARGS:-}"
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" "${EXTRA[@]}"
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
