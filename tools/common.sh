# Shared by ./play and ./check: install what is missing, then configure and build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

cafe_packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei)

cafe_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && ${cmd[*]}" >&2
    exit 1
  fi
}

cafe_build() {
  local preset="$1"
  cmake --preset "$preset" -S "$here" >/dev/null
  cmake --build --preset "$preset"
}
