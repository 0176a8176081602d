# Shared set-up of build.sh and test.sh: installs the Debian packages the build
# needs (only those missing) and configures a build folder.
# Usage (sourced): xeb_install_dependencies [more packages...]; xeb_configure <build-dir> [cmake args...]

XEB_PACKAGES=(
  g++ cmake ninja-build pkg-config binutils
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-qpa-plugins libgl-dev
  fonts-dejavu-core
  # The windows' face (Liberation Sans, and its narrow cut): the layouts are
  # measured for its widths, and the tests check that every caption fits in it.
  fonts-liberation
)

# Only the tests need these: the printed report's PDF is checked with pdfinfo
# (its page count) and pdftotext (its text and where each word stands).
XEB_TEST_PACKAGES=(
  poppler-utils
)

xeb_install_dependencies() {
  local missing=()
  local package
  for package in "${XEB_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}. Run this as root, or install sudo, to install them." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

xeb_configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@"
}
