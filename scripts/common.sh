# SPDX-License-Identifier: MIT
# Shared by the project's scripts: sourced, not run.

# Installs the Debian packages among "$@" that are missing, when running as root; as another user
# it names them and fails.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing Debian packages: ${missing[*]} (install them, or run this as root)" >&2
    return 1
  fi
  echo "installing ${missing[*]}" >&2
  if ! apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; then
    apt-get update >/dev/null
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# The packages every build of the project needs.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config binutils libgtest-dev libgmock-dev)
# The Debian package test: CPack's DEB generator runs dpkg-shlibdeps on what `file` calls ELF.
BUILD_PACKAGES+=(dpkg-dev file)
# The benchmark, the system-call count test and the instruction counts of docs/performance.md.
BUILD_PACKAGES+=(libbenchmark-dev strace valgrind)
# The simulator's command line.
BUILD_PACKAGES+=(libcli11-dev)

# The number of parallel jobs for builds and tests.
parallel_jobs() { nproc 2>/dev/null || echo 2; }

# Runs the build command "$@" with its output added to the file $BUILD_LOG. In a terminal, the build's
# progress (ninja's "[done/all]") shows on one line of standard error meanwhile; elsewhere the
# build is silent. On failure the end of the log is shown. Returns the build's status.
build_quietly() {
  local status=0
  if [ -t 2 ]; then
    "$@" 2>&1 | while IFS= read -r line; do
      printf '%s\n' "$line" >>"$BUILD_LOG"
      if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        printf '\r\033[Kbuilding: %s of %s steps' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
      fi
    done || status=$?
    printf '\r\033[K' >&2
  else
    "$@" >>"$BUILD_LOG" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$BUILD_LOG" >&2
    echo "the build failed: the whole log is $BUILD_LOG" >&2
  fi
  return "$status"
}
